#include "platform/socket_notify.h"

#include <sys/ioctl.h>

#include <QEvent>
#include <QSocketNotifier>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/eventloop.h"
#include "platform/notify/wuqnotify.h"
#include "platform/window.h"

namespace platform {
namespace {

// The notifier is level-triggered and stays enabled: while a datagram waits,
// the event loop reports the socket on every turn. A report while no message
// is outstanding delivers the window's message at once, from the event loop,
// as a queued message would be delivered; the receiver's read ends the
// outstanding message and the next turn reports what is left. Switching the
// notifier off and on costs the loop a wake-up each time, so that happens
// only off the common path: when a report comes while a message is still
// unread, or while the window has gone (the socket is parked until a read).
// The socket may be closed from inside its own report, while Qt is still
// delivering the notifier's event: the event loop deletes the notifier
// afterwards.
void report(int fd, std::uint64_t id);

// The notifier's event is handled here directly rather than through its
// signal: the signal's connection machinery costs about as much as the rest
// of the message's delivery.
class ReadNotifier final : public QSocketNotifier {
 public:
  ReadNotifier(int fd, std::uint64_t id) : QSocketNotifier(static_cast<qintptr>(fd), Read), fd_(fd), id_(id) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::SockAct) return QSocketNotifier::event(e);
    report(fd_, id_);  // may delete this later, never now
    return true;
  }

 private:
  const int fd_;
  const std::uint64_t id_;
};

struct DeleteLater {
  void operator()(QSocketNotifier* n) const {
    n->setEnabled(false);
    n->deleteLater();
  }
};

struct Watch {
  std::uint64_t id = 0;  // tells a re-opened socket with the same number apart
  Hwnd hwnd = 0;
  std::uint32_t msg = 0;
  bool outstanding = false;  // delivered, not read yet
  bool read_since_probe = false;  // another datagram may wait behind the one read
  std::unique_ptr<QSocketNotifier, DeleteLater> notifier;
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

void report(int fd, std::uint64_t id) {
  Watch* w = find_watch(fd, id);
  if (!w) return;
  Window* window = find_window(w->hwnd);
  if (w->outstanding || !window) {
    w->notifier->setEnabled(false);
    return;
  }
  w->outstanding = true;
  // The handler may close the socket or wait nested: `w` is not used again.
  window->on_message(w->msg, static_cast<std::uintptr_t>(fd), 1);
}

// Whether a datagram waits: one cheap call instead of a turn of the loop. (A
// waiting empty datagram reads as none; the next turn announces it.)
bool datagram_waiting(int fd) {
  int bytes = 0;
  return ioctl(fd, FIONREAD, &bytes) == 0 && bytes > 0;
}

// Datagrams often come together (an acknowledgement and its answer): after a
// read, a wait that is not yet done looks once whether the next one is
// already there and has it announced at once, without a turn of the loop.
bool announce_next_waiting() {
  int fd = -1;
  std::uint64_t id = 0;
  for (auto& [watched_fd, w] : watches().by_fd) {
    if (!w.read_since_probe) continue;
    w.read_since_probe = false;
    if (w.outstanding || !find_window(w.hwnd) || !datagram_waiting(watched_fd)) continue;
    fd = watched_fd;
    id = w.id;
    break;
  }
  if (fd < 0) return false;
  report(fd, id);
  return true;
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
  w.notifier.reset(new ReadNotifier(fd, w.id));
  return 0;
}

void cancel(void*, int fd) { watches().by_fd.erase(fd); }

void read_done(void*, int fd) {
  auto& map = watches().by_fd;
  auto it = map.find(fd);
  if (it == map.end()) return;
  Watch& w = it->second;
  w.outstanding = false;
  w.read_since_probe = true;
  if (!w.notifier->isEnabled()) w.notifier->setEnabled(true);
}

}  // namespace

void install_socket_notifications() {
  const wuq_notify_ops ops{nullptr, &select_read, &cancel, &read_done};
  wuq_notify_install(&ops);
  set_ready_source(&announce_next_waiting);
}

void uninstall_socket_notifications() {
  wuq_notify_install(nullptr);
  set_ready_source(nullptr);
  watches().by_fd.clear();
}

}  // namespace platform
