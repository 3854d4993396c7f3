// The socket library over real loopback sockets, with no notifier installed
// (the library must work on its own).
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sockhub/sockhub.h"
#include "tests/sockhub/c_api.h"
#include "tests/support/raw_udp.h"

using wuqtest::RawUdp;
using wuqtest::readable;

namespace {

// A library socket on a free port, closed at the end of the test.
struct LibSocket {
  // The library's handle from UdpSrvStartup, negative when startup failed; the destructor cleans
  // up only a non-negative handle.
  std::int32_t s;
  std::uint16_t port;
  // Port 0 takes any free port; local_port reads the bound port back through getsockname and gives
  // 0 if that fails.
  explicit LibSocket(std::int32_t hwnd = 0) : s(UdpSrvStartup(0, hwnd, 1024)), port(wuqtest::local_port(s)) {}
  ~LibSocket() {
    if (s >= 0) UdpSrvCleanup(s);
  }
};

// One UdpRecvFrom into a buffer of exactly the promised size, so that a write
// past it is caught.
struct Received {
  std::int32_t rc;
  std::string text;  // up to the terminator, or the untouched fill
  std::int32_t count;
};

// The buffer is filled with '#' and count set to -77 first, so a failed call that writes nothing
// leaves both as they were. The text stops at the first NUL, or with none spans the whole buffer.
// For example, a failed receive yields rc -1, count -77 and SOCKHUB_TEXT_BYTES '#' characters.
Received receive(std::int32_t s) {
  std::vector<char> buf(SOCKHUB_TEXT_BYTES, '#');
  std::int32_t count = -77;
  const std::int32_t rc = UdpRecvFrom(s, 0, buf.data(), &count);
  const auto end = std::find(buf.begin(), buf.end(), '\0');
  return {rc, std::string(buf.begin(), end), count};
}

// Counts the entries of /proc/self/fd, including "." and "..". Only the difference between two
// counts is used, so those extras cancel out. Returns 0 if the directory cannot be opened.
int open_descriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

}  // namespace

TEST(SockhubLibrary, ExportsExactlyTheElevenFunctions) {
  // Lists the dynamic symbols defined in the built library. Each nm line is address, type letter,
  // then name, and only lines with all three fields are kept.
  const std::string cmd = std::string("nm -D --defined-only ") + SOCKHUB_FILE;
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::set<std::string> names;
  char line[512];
  while (fgets(line, sizeof line, p)) {
    std::istringstream in(line);
    std::string addr, type, name;
    if (in >> addr >> type >> name) names.insert(name);
  }
  // A nonzero pclose means nm failed or could not run, so an empty set is not mistaken for a
  // library that exports nothing.
  ASSERT_EQ(pclose(p), 0);
  EXPECT_EQ(names, (std::set<std::string>{"LibMain", "WSStartup", "WSCleanup", "GetLocal", "GetHostIP", "GetHostName",
                                          "UdpSrvStartup", "UdpSrvCleanup", "UdpSendTo", "UdpBroadcast",
                                          "UdpRecvFrom"}));
}

TEST(SockhubLibrary, UsableFromPlainC) { EXPECT_EQ(sockhub_c_self_loop("htbt"), 0); }

TEST(SockhubLibrary, SocketLayerCountsStartsAndCleanUps) {
  // Cleanup before any startup fails. Two startups need two cleanups and a third cleanup fails, so
  // the layer keeps a count rather than a flag.
  EXPECT_EQ(WSCleanup(), -1);
  EXPECT_EQ(WSStartup(), 0);
  EXPECT_EQ(WSStartup(), 0);
  EXPECT_EQ(WSCleanup(), 0);
  EXPECT_EQ(WSCleanup(), 0);
  EXPECT_EQ(WSCleanup(), -1);
}

TEST(SockhubLibrary, ReceivedTextBracketsSenderAndKeepsByteCount) {
  struct Case {
    const char* what;
    std::string datagram;
    std::string shown;  // the contents as they appear in the text, before the cut
  };
  RawUdp sw("127.0.0.2");
  const std::string head = "[127.0.0.2:" + std::to_string(sw.port()) + "] ";
  // The text holds SOCKHUB_TEXT_BYTES - 1 bytes plus its terminator. Taking away the head and one
  // byte for the trailing blank leaves `fits` content bytes, so the blank is exactly the last byte
  // kept. With fits + 1 bytes the content fills the text and the blank is cut.
  const std::size_t fits = SOCKHUB_TEXT_BYTES - 1 - head.size() - 1;  // contents that leave room for the blank
  const std::string forty(40, 'w');
  const std::string chinese = "\xC4\xE3\xBA\xC3";  // two GBK characters
  const std::vector<Case> cases = {
      {"the final blank is the last byte kept", std::string(fits, 'f'), std::string(fits, 'f')},
      {"the final blank is the first byte cut", std::string(fits + 1, 'g'), std::string(fits + 1, 'g')},
      {"forty bytes", forty, forty},
      {"empty", "", ""},
      {"GBK bytes", chinese, chinese},
      {"inner NUL ends the text", std::string("work\0tail", 9), "work"},
      {"cut at 1023 bytes", std::string(2000, 'c'), std::string(2000, 'c')},
      {"largest datagram read whole", std::string(SOCKHUB_AREA_BYTES, 'm'), std::string(SOCKHUB_AREA_BYTES, 'm')},
  };
  LibSocket lib(77);  // a window handle, though nothing is installed to notify it
  ASSERT_GE(lib.s, 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(sw.send_to("127.0.0.1", lib.port, c.datagram));
    // Waits up to 5000 ms for delivery, so the receive below does not race the datagram.
    ASSERT_TRUE(readable(lib.s, 5000));
    // The expected text is the sender in brackets, a space, the contents and a final blank, cut to
    // SOCKHUB_TEXT_BYTES - 1 bytes. The inner-NUL case shows "work" because receive reads only up
    // to the first NUL.
    const std::string full = head + c.shown + " ";
    const Received r = receive(lib.s);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.text, full.substr(0, SOCKHUB_TEXT_BYTES - 1));
    // The count is the datagram's full length even when the text was cut or stopped early: 2000
    // for the 2000-byte case and 9 for "work\0tail".
    EXPECT_EQ(r.count, static_cast<std::int32_t>(c.datagram.size()));
  }
}

TEST(SockhubLibrary, OversizeDatagramIsLostAndEmptyQueueFailsAtOnceWritingNothing) {
  LibSocket lib;
  RawUdp sw("127.0.0.2");
  ASSERT_TRUE(sw.send_to("127.0.0.1", lib.port, std::string(SOCKHUB_AREA_BYTES + 1, 'x')));
  ASSERT_TRUE(sw.send_to("127.0.0.1", lib.port, "next"));
  ASSERT_TRUE(readable(lib.s, 5000));

  // The datagram one byte over SOCKHUB_AREA_BYTES must fail without touching the buffer or the
  // count. The next call must then deliver "next", so the oversize datagram was dropped rather
  // than left queued.
  Received r = receive(lib.s);
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.count, -77);
  EXPECT_EQ(r.text, std::string(SOCKHUB_TEXT_BYTES, '#'));

  ASSERT_TRUE(readable(lib.s, 5000));
  r = receive(lib.s);  // the oversize one is gone, not left at the head
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.text, "[127.0.0.2:" + std::to_string(sw.port()) + "] next ");

  // The queue is now empty and there is no readable() wait, so the call must return -1 at once and
  // write nothing.
  r = receive(lib.s);
  EXPECT_EQ(r.rc, -1);
  EXPECT_EQ(r.count, -77);
  EXPECT_EQ(r.text, std::string(SOCKHUB_TEXT_BYTES, '#'));
}

TEST(SockhubLibrary, SendsExactlyTheBytesAskedForAndRefusesWhatItCannotSend) {
  LibSocket lib;
  // Bound to the any-address and sharing nothing, so it would hear the
  // refused sends whether they went out to the address or as a broadcast.
  RawUdp far("0.0.0.0", 0, true);
  const std::uint16_t port = far.port();
  // SOCKHUB_AREA_BYTES bytes is refused even with nlength 10, so the limit applies to the whole
  // text and not just nlength. One byte fewer is the longest text that is sent.
  const std::string too_long(SOCKHUB_AREA_BYTES, 'L');
  const std::string longest(SOCKHUB_AREA_BYTES - 1, 'k');
  const std::string long_host(300, '1');

  struct Refused {
    const char* what;
    std::int32_t s;
    const char* host;
    const char* text;
    std::int32_t nlength;
  };
  const std::vector<Refused> refused = {
      {"host name", lib.s, "localhost", "abc", 3},
      {"short form", lib.s, "127.1", "abc", 3},
      {"leading zero", lib.s, "127.0.0.01", "abc", 3},
      {"five numbers", lib.s, "127.0.0.1.5", "abc", 3},
      {"trailing blank", lib.s, "127.0.0.1 ", "abc", 3},
      {"empty host", lib.s, "", "abc", 3},
      {"host over 254 bytes", lib.s, long_host.c_str(), "abc", 3},
      {"length past the text", lib.s, "127.0.0.1", "abc", 4},
      {"negative length", lib.s, "127.0.0.1", "abc", -1},
      {"text of 32800 bytes", lib.s, "127.0.0.1", too_long.c_str(), 10},
      {"null text", lib.s, "127.0.0.1", nullptr, 0},
      {"no socket", -1, "127.0.0.1", "abc", 3},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    // Every refused call returns -1. `far` would hear any that went out, so the silence at the end
    // also proves nothing was sent.
    EXPECT_EQ(UdpSendTo(r.s, r.host, port, r.text, r.nlength), -1);
  }
  EXPECT_EQ(UdpBroadcast(lib.s, port, too_long.c_str(), 10), -1);

  EXPECT_EQ(UdpSendTo(lib.s, "127.0.0.1", port, "", 0), 0);
  EXPECT_EQ(UdpSendTo(lib.s, "127.0.0.1", port, "hello", 5), 0);
  // nlength 3 sends only "hel", and an empty text of length 0 goes out as an empty datagram. far
  // receives them in call order.
  EXPECT_EQ(UdpSendTo(lib.s, "127.0.0.1", port, "hello", 3), 0);
  EXPECT_EQ(UdpSendTo(lib.s, "127.0.0.1", port, longest.c_str(), static_cast<std::int32_t>(longest.size())), 0);
  EXPECT_EQ(far.receive(5000), std::optional<std::string>(""));
  EXPECT_EQ(far.receive(5000), std::optional<std::string>("hello"));
  EXPECT_EQ(far.receive(5000), std::optional<std::string>("hel"));
  EXPECT_EQ(far.receive(5000), std::optional<std::string>(longest));
  // A final 200 ms of silence shows that no further datagram arrived.
  EXPECT_EQ(far.receive(200), std::nullopt);
}

TEST(SockhubLibrary, BroadcastReachesListenerOnTheAnyAddress) {
  LibSocket lib;
  RawUdp listener("0.0.0.0", 0, true);
  const std::string text = "Start Listen......";
  ASSERT_EQ(UdpBroadcast(lib.s, listener.port(), text.c_str(), static_cast<std::int32_t>(text.size())), 0);
  EXPECT_EQ(listener.receive(5000), std::optional<std::string>(text));
}

TEST(SockhubLibrary, StartupRefusesHeldPortWithoutLeakingItsSocket) {
  // The holder binds without reuse and `other` holds a library socket, so both ports are taken.
  // Equal descriptor counts show the failed startups closed the sockets they opened.
  RawUdp holder("0.0.0.0");
  LibSocket other;
  const int before = open_descriptors();
  EXPECT_EQ(UdpSrvStartup(holder.port(), 0, 1024), -1);
  EXPECT_EQ(UdpSrvStartup(other.port, 0, 1024), -1);
  EXPECT_EQ(open_descriptors(), before);
}

TEST(SockhubLibrary, CleanupClosesOnceAndNeverTouchesOtherDescriptors) {
  const std::int32_t s = UdpSrvStartup(0, 0, 1024);
  ASSERT_GE(s, 0);
  EXPECT_EQ(UdpSrvCleanup(s), 0);
  // The second cleanup of the same handle fails, so the library tracks its own handles. The pipe
  // case shows it refuses a descriptor it did not open and leaves that descriptor open.
  EXPECT_EQ(UdpSrvCleanup(s), -1);
  EXPECT_EQ(UdpSrvCleanup(-1), -1);

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  EXPECT_EQ(UdpSrvCleanup(pipe_fds[0]), -1);
  EXPECT_NE(fcntl(pipe_fds[0], F_GETFD), -1);  // still open
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(SockhubLibrary, LooksUpNamesAndAddressesWithinTheBuffers) {
  std::vector<char> out(SOCKHUB_NAME_BYTES, '#');
  auto text = [&] { return std::string(out.data()); };

  char expected_local[256] = {};
  // Passing sizeof - 1 keeps the zeroed last byte as a terminator even if the name fills the
  // length given.
  ASSERT_EQ(gethostname(expected_local, sizeof expected_local - 1), 0);
  ASSERT_EQ(GetLocal(out.data()), 0);
  EXPECT_EQ(text(), expected_local);

  ASSERT_EQ(GetHostIP("localhost", out.data()), 0);
  EXPECT_EQ(text(), "127.0.0.1");
  // A dotted address comes back unchanged, without a name lookup being needed.
  ASSERT_EQ(GetHostIP("127.0.0.5", out.data()), 0);
  EXPECT_EQ(text(), "127.0.0.5");
  ASSERT_EQ(GetHostName("127.0.0.1", out.data()), 0);
  EXPECT_EQ(text(), "localhost");

  const std::string long_name(300, 'n');
  std::fill(out.begin(), out.end(), '#');
  EXPECT_EQ(GetHostIP(long_name.c_str(), out.data()), -1);
  EXPECT_EQ(GetHostName("localhost", out.data()), -1);  // not a dotted address
  EXPECT_EQ(GetHostName(long_name.c_str(), out.data()), -1);
  // Every failed lookup must leave the whole '#' buffer untouched.
  EXPECT_EQ(out, std::vector<char>(SOCKHUB_NAME_BYTES, '#'));
}
