/*
 * Runs a simulated switch. The constructor checks that both addresses are on loopback, claims the
 * switch address through an abstract local socket, binds the UDP sockets and starts one worker
 * thread. State::run is the worker loop: it sends heartbeats and replies that have fallen due,
 * then polls until the next due event. It then reads every waiting datagram, orders the datagrams
 * from both sockets by kernel receive time and hands each to receive. receive logs the parsed
 * frame, wakes any waiters and queues the handler's or the script's replies in the time-ordered
 * due map. State::mu guards the script, handler, log, sent list and due map, which the worker
 * shares with the public methods, while send_mu keeps sends from the worker and from callers
 * apart.
 */
#include "tests/support/simswitch.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace wuqtest {

namespace {

using Clock = std::chrono::steady_clock;

// True when `a` is assigned to a loopback device of this network namespace
// (the lab network gives the programs' default addresses to loopback).
bool on_loopback_device(in_addr a) {
  ifaddrs* list = nullptr;
  // If getifaddrs fails, the address counts as not on loopback, so the caller rejects it.
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
    // Only IPv4 entries on interfaces flagged as loopback count; an address on any other device is
    // refused.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !(i->ifa_flags & IFF_LOOPBACK)) continue;
    found = reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == a.s_addr;
  }
  freeifaddrs(list);
  return found;
}

// Only loopback peers: whatever the switch is told, nothing it sends can
// leave the machine.
in_addr loopback_address(const std::string& text, bool switch_side) {
  in_addr a{};
  if (inet_pton(AF_INET, text.c_str(), &a) != 1)
    throw std::runtime_error("simulated switch: not an IPv4 address: " + text);
  const std::uint32_t h = ntohl(a.s_addr);
  if ((h >> 24) != 127) {
    if (on_loopback_device(a)) return a;
    throw std::runtime_error("simulated switch: address neither in 127.0.0.0/8 nor on loopback: " + text);
  }
  // 127.0.0.1 is the PC's; a switch takes 127.0.0.2 and up.
  if (switch_side && (h <= 0x7F000001u || h == 0x7FFFFFFFu))
    throw std::runtime_error("simulated switch: a switch needs 127.0.0.2 or above: " + text);
  return a;
}

// Must be called straight after the failing call, before anything else can change errno.
std::string sys_error(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// The socket is non-blocking so that drain can read until EAGAIN. SO_TIMESTAMPNS gives each
// datagram its kernel receive time, which run uses to merge the two sockets.
int bound_socket(in_addr addr, bool broadcast) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(sys_error("simulated switch: socket"));
  const int on = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  setsockopt(fd, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on);
  if (broadcast) setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(kSwitchPort);
  sa.sin_addr = addr;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &addr, text, sizeof text);
    // The message is built before close, because close could change errno.
    const std::string msg = sys_error("simulated switch: bind " + std::string(text) + ":16100");
    close(fd);
    throw std::runtime_error(msg);
  }
  return fd;
}

// SO_REUSEADDR would let two switches in one network bind the same address
// without a word, each then seeing a random share of the other's datagrams.
// An abstract local socket (scoped to the network namespace) named after the
// address makes a second switch on that address wait until the first is gone.
int claim_address(const std::string& ip) {
  // Bounds how long a second switch waits for the first to go.
  constexpr auto kClaimLimit = std::chrono::seconds(60);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error(sys_error("simulated switch: socket"));
  // The leading NUL byte puts the name in the abstract namespace, so no file is created and the
  // name disappears when its descriptor closes.
  const std::string name = std::string(1, '\0') + "wuq-simswitch-" + ip;
  sockaddr_un sa{};
  sa.sun_family = AF_UNIX;
  std::memcpy(sa.sun_path, name.data(), name.size());
  // The length counts exactly the name's bytes; an abstract name has no terminator, so any extra
  // byte would become part of it.
  const auto len = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
  const auto give_up = Clock::now() + kClaimLimit;
  // Retries every 20 ms while the name is in use. Any other errno, or EADDRINUSE past kClaimLimit,
  // throws. The claim lasts as long as the returned descriptor stays open.
  while (bind(fd, reinterpret_cast<const sockaddr*>(&sa), len) != 0) {
    if (errno != EADDRINUSE || Clock::now() > give_up) {
      const std::string msg = sys_error("simulated switch: address " + ip + " stays taken");
      close(fd);
      throw std::runtime_error(msg);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return fd;
}

std::string peer_text(const sockaddr_in& sa) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &sa.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(sa.sin_port));
}

}  // namespace

std::string default_settings(std::string_view ip, std::string_view pc_ip, std::uint16_t pc_port) {
  std::string s = "00-1A-2B-3C-4D-5E\t";
  s.append(ip);
  s += "\t127.0.0.1\t255.0.0.0\t";
  s.append(pc_ip);
  s += "\t" + std::to_string(pc_port) + "\t0\t9600\t111111111111111";
  return s;
}

// Owned through s_. The worker thread uses this state, so the SimSwitch destructor joins the
// thread before s_ is freed.
struct SimSwitch::State {
  SimSwitchOptions opt;
  sockaddr_in pc{};
  int ufd = -1;  // ip:16100, also the socket everything is sent from
  int bfd = -1;  // 0.0.0.0:16100, broadcasts
  int wake = -1;
  // Kept open only to hold the claim taken by claim_address.
  int claim = -1;

  mutable std::mutex mu;
  mutable std::condition_variable arrived;
  Script script;
  ReplyHandler handler;
  std::vector<Frame> log;
  std::vector<std::string> sent;
  std::multimap<Clock::time_point, std::string> due;  // equal times keep their order

  // Serializes sendto and the record in sent across the worker and the send_* callers, so sent
  // follows the order of transmission.
  std::mutex send_mu;
  std::atomic<bool> stop{false};
  std::thread thread;

  // Runs also when the constructor throws partway, closing whatever was already opened.
  ~State() {
    for (int fd : {ufd, bfd, wake, claim})
      if (fd >= 0) close(fd);
  }

  // The text is recorded in sent even when sendto fails; only the monitor hears of the error.
  void send(const std::string& text) {
    std::lock_guard send_lock(send_mu);
    std::string error;
    if (sendto(ufd, text.data(), text.size(), 0, reinterpret_cast<const sockaddr*>(&pc),
               sizeof pc) < 0)
      error = sys_error("sendto");
    {
      std::lock_guard lock(mu);
      sent.push_back(text);
    }
    if (opt.monitor) opt.monitor(Traffic{true, Via::Unicast, peer_text(pc), text, error});
  }

  struct Datagram {
    std::int64_t stamp_ns = 0;  // kernel receive time: orders the two sockets
    Via via = Via::Unicast;
    sockaddr_in from{};
    std::string bytes;
  };

  // Reads every datagram waiting on fd.
  static void drain(int fd, Via via, std::vector<char>& buf, std::vector<Datagram>& out) {
    for (;;) {
      Datagram d;
      d.via = via;
      iovec iov{buf.data(), buf.size()};
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(timespec))];
      msghdr msg{};
      msg.msg_name = &d.from;
      msg.msg_namelen = sizeof d.from;
      msg.msg_iov = &iov;
      msg.msg_iovlen = 1;
      msg.msg_control = control;
      msg.msg_controllen = sizeof control;
      const ssize_t n = recvmsg(fd, &msg, 0);
      // EAGAIN means the socket is empty, which ends the drain normally.
      if (n < 0) {
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
          // A pending socket error would keep poll() waking; reading it clears it.
          int err = 0;
          socklen_t len = sizeof err;
          getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        }
        return;
      }
      // If no timestamp arrives, stamp_ns stays 0 and the datagram sorts ahead of timestamped
      // ones.
      for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_TIMESTAMPNS) {
          timespec ts{};
          std::memcpy(&ts, CMSG_DATA(c), sizeof ts);
          d.stamp_ns = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        }
      }
      d.bytes.assign(buf.data(), static_cast<std::size_t>(n));
      out.push_back(std::move(d));
    }
  }

  void receive(const Datagram& d, SimSwitch& owner) {
    // Reply delays count from when the worker handles the frame, not from the kernel's timestamp.
    const auto arrival = Clock::now();
    Frame f = parse_pc_frame(d.bytes);
    f.via = d.via;
    char ip_text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &d.from.sin_addr, ip_text, sizeof ip_text);
    f.from_ip = ip_text;
    f.from_port = ntohs(d.from.sin_port);

    ReplyHandler h;
    {
      std::lock_guard lock(mu);
      // The index is the frame's 1-based position in log, which wait_for_frame and the after
      // argument of wait_for rely on.
      f.index = log.size() + 1;
      log.push_back(f);
      // The handler is copied under the lock and called after releasing it. A handler may call
      // default_replies, which takes mu through script(), so calling it under mu would deadlock.
      h = handler;
    }
    arrived.notify_all();
    if (opt.monitor) opt.monitor(Traffic{false, d.via, peer_text(d.from), f.raw, {}});

    const std::vector<Reply> replies = h ? h(f) : owner.default_replies(f);
    auto at = arrival;
    std::lock_guard lock(mu);
    for (const Reply& r : replies) {
      // Delays accumulate: delays of 0, 50 and 30 ms fall due at arrival, +50 ms and +80 ms. A
      // negative delay counts as 0.
      at += std::chrono::milliseconds(r.delay_ms > 0 ? r.delay_ms : 0);
      // The multimap places an equal key after the existing ones, so replies due at the same
      // moment go out in queue order.
      due.emplace(at, r.text);
    }
  }

  void run(SimSwitch& owner) {
    std::vector<char> buf(65536);
    const auto period = std::chrono::milliseconds(opt.heartbeat_ms);
    // With a period set, the first heartbeat goes out on the first pass.
    auto next_heartbeat = Clock::now();
    while (!stop.load()) {
      const auto now = Clock::now();
      if (opt.heartbeat_ms > 0 && now >= next_heartbeat) {
        owner.send_heartbeat();
        next_heartbeat = now + period;
      }
      for (;;) {
        std::string text;
        {
          std::lock_guard lock(mu);
          // Each text is taken out under mu but sent after mu is released, since send locks mu
          // itself.
          if (due.empty() || due.begin()->first > Clock::now()) break;
          text = std::move(due.begin()->second);
          due.erase(due.begin());
        }
        send(text);
      }

      // The wait is capped at one second and shortened to the next heartbeat or due reply, so stop
      // is noticed within a second.
      auto until = Clock::now() + std::chrono::seconds(1);
      if (opt.heartbeat_ms > 0 && next_heartbeat < until) until = next_heartbeat;
      {
        std::lock_guard lock(mu);
        if (!due.empty() && due.begin()->first < until) until = due.begin()->first;
      }
      // Rounding up avoids waking a fraction of a millisecond early with a zero timeout. A
      // deadline already passed gives 0, so poll returns at once.
      const auto wait = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
      // wake is polled but never read; once the destructor writes to it, poll returns and the loop
      // ends on stop.
      pollfd fds[3] = {{wake, POLLIN, 0}, {ufd, POLLIN, 0}, {bfd, POLLIN, 0}};
      const nfds_t count = bfd >= 0 ? 3 : 2;
      if (poll(fds, count, wait.count() > 0 ? static_cast<int>(wait.count()) : 0) <= 0) continue;
      std::vector<Datagram> got;
      if (fds[1].revents) drain(ufd, Via::Unicast, buf, got);
      if (count == 3 && fds[2].revents) drain(bfd, Via::Broadcast, buf, got);
      // Merging by kernel timestamp restores the arrival order across the unicast and broadcast
      // sockets; stable_sort keeps each socket's read order when stamps are equal.
      std::stable_sort(got.begin(), got.end(), [](const Datagram& a, const Datagram& b) {
        return a.stamp_ns < b.stamp_ns;
      });
      for (const Datagram& d : got) receive(d, owner);
    }
  }
};

// Both addresses are validated before anything is opened. The claim is taken before the UDP bind,
// so a second switch waits instead of sharing the port. The thread starts last, once every
// descriptor is set.
SimSwitch::SimSwitch(SimSwitchOptions options) : s_(std::make_unique<State>()) {
  State& s = *s_;
  s.opt = std::move(options);
  s.script = s.opt.script;
  const in_addr own = loopback_address(s.opt.ip, true);
  s.pc.sin_family = AF_INET;
  s.pc.sin_port = htons(s.opt.pc_port);
  s.pc.sin_addr = loopback_address(s.opt.pc_ip, false);

  char canonical[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &own, canonical, sizeof canonical);
  s.claim = claim_address(canonical);
  s.ufd = bound_socket(own, false);
  if (s.opt.listen_broadcast) s.bfd = bound_socket(in_addr{htonl(INADDR_ANY)}, true);
  s.wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (s.wake < 0) throw std::runtime_error(sys_error("simulated switch: eventfd"));
  s.thread = std::thread([this] { s_->run(*this); });
}

// stop is set before the wake write, so the woken thread sees it; the join finishes before s_ is
// destroyed.
SimSwitch::~SimSwitch() {
  s_->stop.store(true);
  const std::uint64_t one = 1;
  if (write(s_->wake, &one, sizeof one) < 0) {
    // The thread still sees the flag within its one-second poll limit.
  }
  s_->thread.join();
}

const std::string& SimSwitch::ip() const { return s_->opt.ip; }

Script SimSwitch::script() const {
  std::lock_guard lock(s_->mu);
  return s_->script;
}

void SimSwitch::set_script(Script script) {
  std::lock_guard lock(s_->mu);
  s_->script = std::move(script);
}

void SimSwitch::set_handler(ReplyHandler handler) {
  std::lock_guard lock(s_->mu);
  s_->handler = std::move(handler);
}

std::vector<Reply> SimSwitch::default_replies(const Frame& f) const {
  // Copies the script under mu, so replies are built without holding the lock and a handler can
  // call this.
  const Script sc = script();
  std::vector<Reply> out;
  if (f.kind == FrameKind::Conf) {
    // Conf frames are answered only for term "D" with conf_answer set: function "5" gets rooms,
    // "6" gets settings (or default_settings when unset), and any other function gets conf_reply.
    if (f.term != "D" || !sc.conf_answer) return out;
    std::string text = sc.conf_reply;
    if (f.func == "5") text = sc.rooms;
    if (f.func == "6")
      text = sc.settings ? *sc.settings
                         : default_settings(s_->opt.ip, s_->opt.pc_ip, s_->opt.pc_port);
    out.push_back({conf_reply_text(f.func, f.seq, text), sc.conf_delay_ms});
    return out;
  }
  // Only work and wk frames get command replies; every other kind gets none.
  if (f.kind != FrameKind::Work && f.kind != FrameKind::Wk) return out;

  auto build = [&](std::string_view func, std::string_view text) {
    return f.kind == FrameKind::Work ? work_frame_text(f.term, func, f.seq, text)
                                     : wk_frame_text(f.term, func, f.seq, text);
  };
  if (f.func == "?") {
    std::optional<Reply> ack;
    std::optional<Reply> response;
    if (sc.ack) ack = Reply{build("^", sc.ack_text), sc.ack_delay_ms};
    if (sc.respond && (!f.to_all_terminals() || sc.respond_to_all))
      response = Reply{build("!", sc.response_text), sc.response_delay_ms};
    // Swapping the two optionals reverses their send order, and the delays then accumulate in the
    // new order.
    if (sc.response_first) std::swap(ack, response);
    for (auto* r : {&ack, &response})
      if (*r) out.push_back(std::move(**r));
  } else if (f.func == "!" && sc.answer_ack) {
    // A "!" from the PC is confirmed with "^"; any other function gets no reply.
    out.push_back({build("^", sc.answer_ack_text), sc.answer_ack_delay_ms});
  }
  return out;
}

void SimSwitch::send_heartbeat() {
  s_->send(heartbeat_text(s_->opt.version, s_->opt.ip, s_->opt.port_text));
}

void SimSwitch::send_request(std::string_view term, std::string_view seq, std::string_view data) {
  s_->send(work_request_text(term, seq, data));
}

void SimSwitch::send_raw(std::string_view text) { s_->send(std::string(text)); }

std::vector<Frame> SimSwitch::frames() const {
  std::lock_guard lock(s_->mu);
  return s_->log;
}

std::size_t SimSwitch::frame_count() const {
  std::lock_guard lock(s_->mu);
  return s_->log.size();
}

std::optional<Frame> SimSwitch::wait_for_frame(std::size_t k, int timeout_ms) const {
  // Once k frames are logged, returns log[k - 1], even if more have arrived since.
  if (k == 0) return std::nullopt;
  std::unique_lock lock(s_->mu);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  if (!s_->arrived.wait_until(lock, deadline, [&] { return s_->log.size() >= k; }))
    return std::nullopt;
  return s_->log[k - 1];
}

std::optional<Frame> SimSwitch::wait_for(const std::function<bool(const Frame&)>& match,
                                         int timeout_ms, std::size_t after) const {
  std::unique_lock lock(s_->mu);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  // checked carries over between wake-ups, so each frame is tested once. For example, after = 3
  // starts at log[3], the frame with index 4.
  std::size_t checked = after;
  std::optional<Frame> found;
  s_->arrived.wait_until(lock, deadline, [&] {
    for (; checked < s_->log.size(); ++checked) {
      if (match(s_->log[checked])) {
        found = s_->log[checked];
        return true;
      }
    }
    return false;
  });
  return found;
}

std::vector<std::string> SimSwitch::sent() const {
  std::lock_guard lock(s_->mu);
  return s_->sent;
}

}  // namespace wuqtest
