/*
 * Answers each work command that arrives on the switch port of a loopback address, from a
 * background thread, with an acknowledgement and then a response sent back to the sender. The
 * constructor binds the socket and opens an eventfd before it starts the thread. run polls both
 * descriptors. The destructor writes to the eventfd so that run returns, then joins the thread and
 * closes both descriptors.
 */
#include "bench/instant_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace wuqbench {

namespace {

constexpr std::uint16_t kSwitchPort = 16100;
constexpr std::size_t kHeader = 12;  // head, terminal, function, sequence, length

}  // namespace

InstantPeer::InstantPeer(const std::string& ip) {
  sockaddr_in own{};
  own.sin_family = AF_INET;
  own.sin_port = htons(kSwitchPort);
  // Only 127.x.x.x addresses pass: the top octet of the host-order address must be 127.
  if (inet_pton(AF_INET, ip.c_str(), &own.sin_addr) != 1 || (ntohl(own.sin_addr.s_addr) >> 24) != 127)
    throw std::runtime_error("instant peer: not a loopback address: " + ip);
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  wake_ = eventfd(0, EFD_CLOEXEC);
  if (fd_ < 0 || wake_ < 0 || bind(fd_, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0) {
    if (fd_ >= 0) close(fd_);
    if (wake_ >= 0) close(wake_);
    throw std::runtime_error("instant peer: cannot bind " + ip);
  }
  thread_ = std::thread([this] { run(); });
}

InstantPeer::~InstantPeer() {
  const std::uint64_t one = 1;
  if (write(wake_, &one, sizeof one) != sizeof one) {
    // The thread would never return; nothing sensible is left to do.
  }
  thread_.join();
  close(fd_);
  close(wake_);
}

void InstantPeer::run() {
  char in[2048];
  for (;;) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_, POLLIN, 0}};
    // A failed poll, such as one cut short by a signal, is simply tried again.
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents) return;
    sockaddr_in from{};
    socklen_t from_len = sizeof from;
    const ssize_t n = recvfrom(fd_, in, sizeof in, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &from_len);
    if (n < static_cast<ssize_t>(kHeader) || std::memcmp(in, "work", 4) != 0 || in[5] != '?') continue;
    // Same terminal field and sequence number as the command; the length
    // field of an answer is not read by the PC.
    char ack[] = "work0^000000ok";
    char response[] = "work0!0000001";
    // Example: a command starting "work5?001" yields "work5^001000ok" and then "work5!0010001".
    for (char* out : {ack, response}) {
      out[4] = in[4];
      std::memcpy(out + 6, in + 6, 3);
    }
    // The "sizeof - 1" length leaves out each string's terminating zero.
    sendto(fd_, ack, sizeof ack - 1, 0, reinterpret_cast<const sockaddr*>(&from), from_len);
    sendto(fd_, response, sizeof response - 1, 0, reinterpret_cast<const sockaddr*>(&from), from_len);
  }
}

}  // namespace wuqbench
