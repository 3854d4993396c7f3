// The messenger over real sockets, and whole datagrams through a window that
// does what the programs' main windows do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "link/sockhub_library.h"
#include "platform/codec.h"
#include "platform/eventloop.h"
#include "tests/link/link_rig.h"
#include "tests/support/raw_udp.h"
#include "tests/support/simswitch.h"

namespace {

using linktest::pending;
using linktest::ProgramWindow;
using linktest::pump_until;
using linktest::QuietManager;
using wuq::n_cst_sockhub;
using wuq::WuqVariant;

constexpr std::uint16_t kPcPort = n_cst_sockhub::sockhub_port;
constexpr const char* kSwitchIp = "127.0.0.2";

wuqtest::SimSwitchOptions switch_at(const char* ip) {
  wuqtest::SimSwitchOptions o;
  o.ip = ip;
  return o;
}

// Counts notifications and leaves the reading to the test.
struct CountingWindow : platform::Window {
  int notes = 0;
  void on_message(std::uint32_t msg, std::uintptr_t, std::intptr_t) override {
    if (msg == n_cst_sockhub::sockhub_msgid) ++notes;
  }
};

class Messenger : public ::testing::Test {
 protected:
  void SetUp() override {
    linktest::use_socket_notifications();
    ASSERT_TRUE(sock.library_ready());
  }
  CountingWindow win;
  n_cst_sockhub sock;
};

TEST_F(Messenger, SplitsEachReceivedText) {
  ASSERT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, kPcPort));
  wuqtest::SimSwitch sw(switch_at(kSwitchIp));

  const struct {
    std::string sent, got;
  } cases[] = {
      {"abcdef", " abcdef "},
      {"a]b:c [1.2.3.4:5]", " a]b:c [1.2.3.4:5] "},  // only the bracket's "]" and ":" count
      {"", "  "},
  };
  for (const auto& c : cases) {
    const int before = win.notes;
    sw.send_raw(c.sent);
    ASSERT_TRUE(pump_until([&] { return win.notes > before; }, 2000));
    std::string ip = "x";
    std::uint16_t port = 1;
    EXPECT_EQ(sock.of_recv(ip, port), c.got);
    EXPECT_EQ(ip, kSwitchIp);
    EXPECT_EQ(port, 16100);
  }

  // A sender port above 32767 comes through whole.
  wuqtest::RawUdp high(kSwitchIp, 40001);
  const int before = win.notes;
  high.send_to("127.0.0.1", kPcPort, "x");
  ASSERT_TRUE(pump_until([&] { return win.notes > before; }, 2000));
  std::string ip;
  std::uint16_t port = 0;
  EXPECT_EQ(sock.of_recv(ip, port), " x ");
  EXPECT_EQ(port, 40001);

  // Nothing waiting.
  ip = "x";
  port = 1;
  EXPECT_EQ(sock.of_recv(ip, port), "");
  EXPECT_EQ(ip, "");
  EXPECT_EQ(port, 0);
}

TEST_F(Messenger, StartupAndCleanupTransitions) {
  // Not the default port, so that the port in use is seen to be the one asked for.
  ASSERT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, 16232));
  EXPECT_NE(sock.iui_socket, n_cst_sockhub::invalid_socket);
  EXPECT_EQ(sock.iui_portno, 16232);
  // Again: the first socket is closed and the port bound anew.
  EXPECT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, 16232));

  // The port is held now, so a second messenger cannot bind it.
  n_cst_sockhub other;
  EXPECT_FALSE(other.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, 16232));
  EXPECT_EQ(other.iui_socket, n_cst_sockhub::invalid_socket);
  EXPECT_FALSE(other.of_cleanup());

  EXPECT_TRUE(sock.of_cleanup());
  EXPECT_EQ(sock.iui_socket, n_cst_sockhub::invalid_socket);
  EXPECT_FALSE(sock.of_cleanup());
  EXPECT_EQ(sock.iui_socket, n_cst_sockhub::invalid_socket);
  EXPECT_TRUE(other.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, 16232));
}

TEST_F(Messenger, DestructionClosesAStillOpenSocket) {
  {
    n_cst_sockhub first;
    ASSERT_TRUE(first.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, kPcPort));
  }
  EXPECT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, kPcPort));
}

TEST_F(Messenger, SendsAndBroadcastsTheTextsBytes) {
  ASSERT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, kPcPort));
  wuqtest::SimSwitch sw(switch_at(kSwitchIp));
  const std::string gbk = "A" + platform::codec::utf8_to_gbk("房间") + "\t";
  ASSERT_EQ(gbk.size(), 6u);
  EXPECT_TRUE(sock.of_send(kSwitchIp, 16100, gbk));
  const auto f = sw.wait_for_frame(1, 2000);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->raw, gbk);
  EXPECT_EQ(f->from_port, kPcPort);

  wuqtest::RawUdp hears_all("0.0.0.0", wuq::n_cst_wuqmanager::wuq_port, true);
  EXPECT_TRUE(sock.of_broadcast(wuq::n_cst_wuqmanager::wuq_port, "Start Listen......"));
  EXPECT_EQ(hears_all.receive(2000), "Start Listen......");
}

// Datagrams through a program-like window: answers end the waits, a
// heartbeat fills the registry and, with the clock set, is answered with a
// time-sync frame to the address and port that it names.
TEST(MessengerWithManager, RealDatagramsReachTheDispatcher) {
  linktest::use_socket_notifications();
  QuietManager mgr(linktest::short_waits(WuqVariant::wuqmenu()));
  n_cst_sockhub sock;
  ProgramWindow win(sock, mgr);
  ASSERT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, kPcPort));
  mgr.of_registerudp(&sock);
  wuqtest::SimSwitch sw(switch_at(kSwitchIp));

  const std::string sequ = mgr.of_getsequ();
  const auto key = mgr.of_pushmsg(kSwitchIp, "work", "5", "?", sequ, "0053\tabc");
  sock.of_send(kSwitchIp, 16100, "work5?" + sequ + "0053\tabc");
  std::string rc;
  EXPECT_EQ(mgr.of_popuprc_agent(key, rc), 1);
  EXPECT_EQ(rc, "ok ");
  EXPECT_EQ(mgr.of_popuprc(key, rc), 1);
  EXPECT_EQ(rc, "1 ");
  ASSERT_GE(win.log.size(), 2u);
  EXPECT_EQ(win.log[0], " work5^" + sequ + "000ok ");

  mgr.of_settime(platform::DateTime(platform::Date(2024, 1, 2), platform::Time(3, 4, 5)));
  // A heartbeat naming another host than its sender is not answered.
  wuqtest::SimSwitch named(switch_at("127.0.0.3"));
  sw.send_raw(wuqtest::heartbeat_text("V1.02.03", "127.0.0.3", "16100"));
  sw.send_heartbeat();
  ASSERT_TRUE(pump_until([&] { return !mgr.istru_agentlist.empty(); }, 2000));
  ASSERT_EQ(mgr.istru_agentlist.size(), 1u);
  EXPECT_EQ(mgr.istru_agentlist[0].agentip, kSwitchIp);
  EXPECT_EQ(mgr.istru_agentlist[0].ver, "V1.02.03");
  const auto sync = sw.wait_for([](const wuqtest::Frame& f) { return f.kind == wuqtest::FrameKind::Work; }, 2000, 1);
  ASSERT_TRUE(sync.has_value());
  EXPECT_EQ(sync->term, "0");
  EXPECT_EQ(sync->func, "?");
  EXPECT_EQ(sync->len, "021");
  EXPECT_EQ(sync->data, "0\t2024,01,02,03,04,05");
  EXPECT_EQ(mgr.ids_pollbuffer->row_count(), 0);  // a time sync waits for nothing
  EXPECT_EQ(named.frame_count(), 0u);
}

TEST(MessengerWithManager, NoTimeSyncWhileTheClockIsUnset) {
  linktest::use_socket_notifications();
  QuietManager mgr(WuqVariant::wuqset());
  n_cst_sockhub sock;
  ProgramWindow win(sock, mgr);
  ASSERT_TRUE(sock.of_startup(win.handle(), n_cst_sockhub::sockhub_msgid, kPcPort));
  mgr.of_registerudp(&sock);
  wuqtest::SimSwitchOptions o = switch_at(kSwitchIp);
  o.port_text = "16100";
  wuqtest::SimSwitch sw(o);
  sw.send_heartbeat();
  ASSERT_TRUE(pump_until([&] { return !mgr.istru_agentlist.empty(); }, 2000));
  EXPECT_EQ(mgr.istru_agentlist[0].heartbeat, 11);
  linktest::pump(200);
  EXPECT_EQ(sw.frame_count(), 0u);
}

}  // namespace

namespace {

std::string program_folder() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  std::string s(path, n > 0 ? static_cast<std::size_t>(n) : 0);
  return s.substr(0, s.rfind('/') + 1);
}

}  // namespace

// A library that is missing, or that lacks the exports, is a failed start-up
// with a message, and every later call fails softly instead of crashing.
TEST(MessengerLibrary, MissingLibraryOrExportFailsStartupSoftly) {
  struct Case {
    std::string path;
    std::string error_part;
  };
  const std::vector<Case> cases = {
      {"/nonexistent/libsockhub.so", "cannot load"},
      // A real shared library that is not the socket library.
      {program_folder() + "libwuqnotify.so", "has no export LibMain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    wuq::SockhubLibrary lib(c.path);
    EXPECT_FALSE(lib.ready());
    EXPECT_NE(lib.error().find(c.error_part), std::string::npos) << lib.error();

    n_cst_sockhub messenger(c.path);
    EXPECT_FALSE(messenger.library_ready());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(messenger.of_startup(1, n_cst_sockhub::sockhub_msgid, 16299));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot listen"), std::string::npos);
    EXPECT_EQ(messenger.iui_socket, n_cst_sockhub::invalid_socket);
    EXPECT_FALSE(messenger.of_send("127.0.0.2", 16100, "x"));
    EXPECT_FALSE(messenger.of_broadcast(16100, "x"));
    std::string ip = "unchanged";
    std::uint16_t port = 7;
    EXPECT_EQ(messenger.of_recv(ip, port), "");
    EXPECT_EQ(ip, "");
    EXPECT_EQ(port, 0);
    EXPECT_FALSE(messenger.of_cleanup());
  }
}
