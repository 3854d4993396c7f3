#pragma once
// Plain UDP sockets for the far end of the tests: a switch that sends from
// its own 127.0.0.x address, a listener that also hears broadcasts, or a
// socket in the PC's place.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace wuqtest {

inline std::uint16_t local_port(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return 0;
  return ntohs(a.sin_port);
}

inline bool readable(int fd, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, timeout_ms) > 0 && (p.revents & POLLIN);
}

class RawUdp {
 public:
  // Bound to `ip`:`port` (0: any free port); `reuse` lets it share a port.
  explicit RawUdp(const char* ip, std::uint16_t port = 0, bool reuse = false) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    if (reuse) setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      if (fd_ >= 0) close(fd_);
      throw std::runtime_error("cannot bind test socket");
    }
  }
  ~RawUdp() { close(fd_); }
  RawUdp(const RawUdp&) = delete;
  RawUdp& operator=(const RawUdp&) = delete;

  int fd() const { return fd_; }
  std::uint16_t port() const { return local_port(fd_); }

  // Lets it send to 255.255.255.255 (inside the private namespace only).
  void allow_broadcast() const {
    const int on = 1;
    setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  }

  bool send_to(const char* ip, std::uint16_t port, const std::string& bytes) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    return sendto(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           static_cast<ssize_t>(bytes.size());
  }

  struct Datagram {
    std::string text;
    std::string sender;  // "ip:port"
  };

  // The next datagram and its sender, or nothing within `timeout_ms`.
  std::optional<Datagram> receive_from(int timeout_ms) const {
    if (!readable(fd_, timeout_ms)) return std::nullopt;
    std::vector<char> buf(70000);
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n =
        recvfrom(fd_, buf.data(), buf.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0) return std::nullopt;
    char ip[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
    return Datagram{std::string(buf.data(), static_cast<std::size_t>(n)),
                    std::string(ip) + ":" + std::to_string(ntohs(from.sin_port))};
  }

  // The next datagram, or nothing within `timeout_ms`.
  std::optional<std::string> receive(int timeout_ms) const {
    auto d = receive_from(timeout_ms);
    if (!d) return std::nullopt;
    return std::move(d->text);
  }

 private:
  int fd_ = -1;
};

}  // namespace wuqtest
