// The socket library's received-datagram text, over a real loopback socket
// inside the private network. Properties: every datagram up to the area's
// size is read with its true byte count and written as "[ip:port] contents "
// (contents up to the first NUL), cut to the text limit and always
// terminated; a longer datagram is refused and nothing is written; the
// caller's buffer of exactly the text limit is never overrun.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <memory>
#include <string>

#include "sockhub/sockhub.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/raw_udp.h"

namespace {

using fuzz::check;

struct Rig {
  std::int32_t sock = UdpSrvStartup(0, 0, 1024);
  std::uint16_t port = wuqtest::local_port(sock);
  wuqtest::RawUdp peer{"127.0.0.2"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Rig rig;
  check(rig.sock >= 0, "socket opens");
  FuzzedDataProvider in(data, size);
  // One selector byte stretches the datagram around the area's size, which
  // inputs of the fuzzer's usual length would never reach.
  const auto stretch = in.ConsumeIntegral<std::uint8_t>();
  std::string payload = in.ConsumeRemainingBytesAsString();
  if (stretch >= 0xF0 && !payload.empty()) {
    const std::size_t want = SOCKHUB_AREA_BYTES - 8 + (stretch - 0xF0);
    while (payload.size() < want) payload += payload.substr(0, want - payload.size());
  }
  check(rig.peer.send_to("127.0.0.1", rig.port, payload), "datagram sent");
  check(wuqtest::readable(rig.sock, 1000), "datagram arrives");

  const auto buf = std::make_unique<char[]>(SOCKHUB_TEXT_BYTES);
  std::memset(buf.get(), 'Z', SOCKHUB_TEXT_BYTES);
  std::int32_t len = -5;
  const std::int32_t rc = UdpRecvFrom(rig.sock, 0, buf.get(), &len);
  if (payload.size() > SOCKHUB_AREA_BYTES) {
    check(rc == -1 && len == -5 && buf[0] == 'Z', "an over-long datagram is refused untouched");
    return 0;
  }
  check(rc == 0, "read succeeds");
  check(len == static_cast<std::int32_t>(payload.size()), "byte count is every byte received");
  std::string expect = "[127.0.0.2:" + std::to_string(rig.peer.port()) + "] ";
  expect += payload.substr(0, payload.find('\0'));
  expect += ' ';
  if (expect.size() > SOCKHUB_TEXT_BYTES - 1) expect.resize(SOCKHUB_TEXT_BYTES - 1);
  check(std::memchr(buf.get(), '\0', SOCKHUB_TEXT_BYTES) != nullptr, "text is terminated");
  check(std::string(buf.get()) == expect, "text is [ip:port] contents, cut at the limit");
  check(UdpRecvFrom(rig.sock, 0, buf.get(), &len) == -1, "nothing left to read");
  return 0;
}
