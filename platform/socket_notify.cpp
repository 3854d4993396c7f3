#include "platform/socket_notify.h"

#include <poll.h>

#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/eventloop.h"
#include "platform/notify/wuqnotify.h"
#include "platform/window.h"

namespace platform {
namespace {

// One watched socket. Either its notifier is enabled (waiting for the next
// datagram) or a message is queued for it (the notifier stays off until the
// receiver's read), or it is dormant because its window has gone.
struct Watch {
  std::uint64_t id = 0;  // tells a re-opened socket with the same number apart
  Hwnd hwnd = 0;
  std::uint32_t msg = 0;
  bool queued = false;
  std::unique_ptr<QSocketNotifier> notifier;
};

struct Watches {
  std::unordered_map<int, Watch> by_fd;
  std::uint64_t next_id = 1;
};

Watches& watches() {
  static Watches w;
  return w;
}

Watch* find_watch(int fd, std::uint64_t id) {
  auto& map = watches().by_fd;
  auto it = map.find(fd);
  return it != map.end() && it->second.id == id ? &it->second : nullptr;
}

bool datagram_waiting(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

void post_notification(int fd, Watch& w) {
  w.notifier->setEnabled(false);
  if (!find_window(w.hwnd)) return;  // dormant: nobody left to read it
  w.queued = true;
  // Queued just ahead of the message, so the flag is clear by the time the
  // receiver reads and tells us about it, even when it reads nested.
  const std::uint64_t id = w.id;
  post_call([fd, id] {
    if (Watch* x = find_watch(fd, id)) x->queued = false;
  });
  post_message(w.hwnd, w.msg, static_cast<std::uintptr_t>(fd), 1);
}

int select_read(void*, int fd, std::int32_t hwnd, std::uint16_t msg) {
  if (fd < 0 || !find_window(static_cast<Hwnd>(hwnd))) return -1;
  ensure_event_loop();
  auto& all = watches();
  Watch& w = all.by_fd[fd];
  w = Watch{};
  w.id = all.next_id++;
  w.hwnd = static_cast<Hwnd>(hwnd);
  w.msg = msg;
  w.notifier = std::make_unique<QSocketNotifier>(static_cast<qintptr>(fd), QSocketNotifier::Read);
  const std::uint64_t id = w.id;
  QObject::connect(w.notifier.get(), &QSocketNotifier::activated, [fd, id] {
    if (Watch* x = find_watch(fd, id)) post_notification(fd, *x);
  });
  return 0;
}

void cancel(void*, int fd) { watches().by_fd.erase(fd); }

void read_done(void*, int fd) {
  auto& map = watches().by_fd;
  auto it = map.find(fd);
  if (it == map.end() || it->second.queued) return;  // a queued message will lead to the next read
  if (datagram_waiting(fd)) {
    post_notification(fd, it->second);
  } else {
    it->second.notifier->setEnabled(true);
  }
}

}  // namespace

void install_socket_notifications() {
  const wuq_notify_ops ops{nullptr, &select_read, &cancel, &read_done};
  wuq_notify_install(&ops);
}

void uninstall_socket_notifications() {
  wuq_notify_install(nullptr);
  watches().by_fd.clear();
}

}  // namespace platform
