// Read notifications: the library's socket announces each waiting datagram
// to a window as one posted message, on the UI thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/eventloop.h"
#include "platform/socket_notify.h"
#include "platform/window.h"
#include "sockhub/sockhub.h"
#include "tests/support/cpu_time.h"
#include "tests/support/raw_udp.h"

using wuqtest::RawUdp;

namespace {

constexpr std::uint32_t kMsg = 1024;

// Reads one datagram per notification, as the main windows do.
struct Receiver : platform::Window {
  std::int32_t sock = -1;
  bool reads = true;
  int messages = 0;
  int wrong_params = 0;
  int failed_reads = 0;
  int depth = 0;
  int max_depth = 0;
  std::vector<std::string> contents;
  std::function<void()> on_first;  // runs inside the first notification

  void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) override {
    if (msg != kMsg || wparam != static_cast<std::uintptr_t>(sock) || lparam != 1) ++wrong_params;
    ++messages;
    max_depth = std::max(max_depth, ++depth);
    if (reads) read_one();
    if (messages == 1 && on_first) on_first();
    --depth;
  }

  void read_one() {
    char buf[SOCKHUB_TEXT_BYTES];
    std::int32_t n = 0;
    if (UdpRecvFrom(sock, 0, buf, &n) != 0) {
      ++failed_reads;
      return;
    }
    std::string text(buf);
    contents.push_back(text.substr(text.find("] ") + 2));
  }
};

class SocketNotify : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::install_socket_notifications();
    w.sock = UdpSrvStartup(0, static_cast<std::int32_t>(w.handle()), kMsg);
    ASSERT_GE(w.sock, 0);
    port = wuqtest::local_port(w.sock);
  }
  void TearDown() override {
    if (w.sock >= 0) UdpSrvCleanup(w.sock);
    platform::uninstall_socket_notifications();
  }

  // Built by appending: `"d" + std::string&&` trips a false GCC 12 -Wrestrict at -O3.
  static std::string datagram(int i) {
    std::string s = "d";
    s += std::to_string(i);
    return s;
  }
  void send(int first, int count) {
    for (int i = first; i < first + count; ++i) ASSERT_TRUE(sw.send_to("127.0.0.1", port, datagram(i)));
  }
  bool wait_for(const std::function<bool()>& done) { return platform::wait_until(done, 5000, platform::steady_clock()); }
  // Lets the event loop run a while, so a stray notification would show.
  static void settle() { platform::wait_until([] { return false; }, 200, platform::steady_clock()); }

  static std::vector<std::string> names(int first, int count) {
    std::vector<std::string> v;
    for (int i = first; i < first + count; ++i) v.push_back(datagram(i) + " ");
    return v;
  }
  // Once the loop has settled: `messages` notifications came, and datagrams
  // 0 to `read` - 1 were each read once, in order, without a failed read.
  void expect_settled(int messages, int read) {
    settle();
    EXPECT_EQ(w.messages, messages);
    EXPECT_EQ(w.contents, names(0, read));
    EXPECT_EQ(w.failed_reads, 0);
  }

  Receiver w;
  RawUdp sw{"127.0.0.2"};
  std::uint16_t port = 0;
};

}  // namespace

TEST_F(SocketNotify, EachWaitingDatagramIsAnnouncedOnceAlsoAfterAnIdleSpell) {
  send(0, 5);
  ASSERT_TRUE(wait_for([&] { return w.contents.size() == 5; }));
  expect_settled(5, 5);

  send(5, 2);  // the notifier was re-armed when the queue ran dry
  ASSERT_TRUE(wait_for([&] { return w.contents.size() == 7; }));
  expect_settled(7, 7);
  EXPECT_EQ(w.wrong_params, 0);
}

TEST_F(SocketNotify, NestedWaitInsideTheHandlerReceivesTheRest) {
  bool all_arrived = false;
  w.on_first = [&] { all_arrived = wait_for([&] { return w.contents.size() == 4; }); };
  send(0, 4);
  ASSERT_TRUE(wait_for([&] { return w.messages > 0 && w.depth == 0; }));
  expect_settled(4, 4);
  EXPECT_TRUE(all_arrived);
  EXPECT_EQ(w.max_depth, 2);
}

TEST_F(SocketNotify, DatagramsWaitingTogetherLetTheLoopsOtherEventsRun) {
  // A wait has datagrams that wait together announced one after another
  // without turns of the loop between them, but only a few: a call posted
  // at the first message runs long before the fortieth is read.
  int read_when_call_ran = -1;
  w.on_first = [&] { platform::post_call([&] { read_when_call_ran = static_cast<int>(w.contents.size()); }); };
  send(0, 40);
  ASSERT_TRUE(wait_for([&] { return w.contents.size() == 40; }));
  EXPECT_GE(read_when_call_ran, 1);
  EXPECT_LT(read_when_call_ran, 20);
  expect_settled(40, 40);
}

TEST_F(SocketNotify, UnreadNotificationIsNotRepeatedAndAReadResumesThem) {
  w.reads = false;
  send(0, 3);
  ASSERT_TRUE(wait_for([&] { return w.messages == 1; }));
  const double cpu0 = wuqtest::process_cpu_seconds();
  settle();
  EXPECT_EQ(w.messages, 1);  // never a second one queued while the first is unread
  // The waiting datagrams must not keep the event loop turning meanwhile.
  EXPECT_LT(wuqtest::process_cpu_seconds() - cpu0, 0.1);

  // Reads outside any notification still announce the rest, but two in a
  // row queue only one message between them.
  w.reads = true;
  w.read_one();
  w.read_one();
  send(3, 1);
  ASSERT_TRUE(wait_for([&] { return w.contents.size() == 4; }));
  expect_settled(3, 4);
}

TEST_F(SocketNotify, ClosingTheSocketEndsItsNotifications) {
  w.reads = false;
  w.on_first = [&] {
    EXPECT_EQ(UdpSrvCleanup(w.sock), 0);
    w.sock = -1;
  };
  send(0, 3);
  ASSERT_TRUE(wait_for([&] { return w.messages == 1; }));
  settle();
  EXPECT_EQ(w.messages, 1);
}

TEST_F(SocketNotify, ClosedSocketLeavesNothingBehindForTheNextOneWithItsNumber) {
  ASSERT_EQ(UdpSrvCleanup(w.sock), 0);
  w.sock = -1;
  // Opened without a window; it usually gets the number just freed.
  const std::int32_t other = UdpSrvStartup(0, 0, kMsg);
  ASSERT_GE(other, 0);
  ASSERT_TRUE(sw.send_to("127.0.0.1", wuqtest::local_port(other), "x"));
  ASSERT_TRUE(wuqtest::readable(other, 5000));
  settle();
  EXPECT_EQ(w.messages, 0);
  EXPECT_EQ(UdpSrvCleanup(other), 0);
}
