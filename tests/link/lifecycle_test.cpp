// The manager's life: its timer, its bindings and the message box hook.
#include <gtest/gtest.h>

#include <memory>

#include "link/n_cst_sockhub.h"
#include "platform/window.h"
#include "tests/link/link_rig.h"

namespace {

using linktest::QuietManager;
using linktest::short_waits;
using wuq::WuqVariant;

constexpr const char* kIp = "10.0.0.1";

TEST(Lifecycle, TimerRunsTheCountdownFromConstruction) {
  wuq::n_cst_wuqmanager m(WuqVariant::wuqset());
  EXPECT_EQ(m.inv_sockhub.get(), nullptr);
  m.of_pushagent("htbtV1.02.0310.0.0.1\t16100 ", "10.0.0.1");
  // Ten ticks of 0.1 s make one countdown step.
  EXPECT_TRUE(linktest::pump_until([&] { return m.istru_agentlist[0].heartbeat < 11; }, 3000));
  EXPECT_EQ(m.ii_heartbeattimer, 0);
}

TEST(Lifecycle, BindingsReplaceEarlierOnes) {
  linktest::QuietManager m(WuqVariant::wuqmenu());
  wuq::n_cst_sockhub a, b;
  EXPECT_EQ(m.of_registerudp(&a), 0);
  EXPECT_EQ(m.of_registerudp(&b), 0);
  EXPECT_EQ(m.inv_sockhub.get(), &b);
  linktest::RecordingWindow w1, w2;
  EXPECT_EQ(m.of_setbusswin(&w1), 0);
  EXPECT_EQ(m.of_setbusswin(&w2), 0);
  EXPECT_EQ(m.iw_busswin, w2.handle());
}

// The window that owns the messenger can close while a command waits; later
// sends, broadcasts and resends then go nowhere, as without a socket.
TEST(Lifecycle, MessengerDestroyedDuringAWaitIsNeverUsedAgain) {
  QuietManager m(short_waits(WuqVariant::wuqmenu()));
  auto sock = std::make_unique<wuq::n_cst_sockhub>();
  m.of_registerudp(sock.get());
  platform::post_call([&] { sock.reset(); });
  EXPECT_EQ(m.of_clearmenu(kIp, 16100, 0), 0);
  EXPECT_EQ(m.inv_sockhub.get(), nullptr);

  EXPECT_EQ(m.of_downmenu(kIp, 16100, 5, "x"), -2);
  EXPECT_EQ(m.of_setmac("00-11-22-33-44-55"), -1);  // a broadcast
  m.of_pushdownbuffer(0, kIp, 3, "f", 7, "abc");
  m.yvt_retrysend();
  EXPECT_EQ(m.ids_downbuffer->get_number(1, "timecnt").value, 1);
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
}

// A handler run inside a wait may destroy the manager that waits (its
// window closing): every wait on the stack ends and touches it no more.
TEST(Lifecycle, ManagerDestroyedInsideItsOwnWaits) {
  auto m = std::make_unique<QuietManager>(short_waits(WuqVariant::wuqmenu()));
  wuq::n_cst_wuqmanager* const raw = m.get();
  std::int16_t inner = 99;
  std::string room = "untouched";
  platform::post_call([&] {
    platform::post_call([&] { m.reset(); });
    inner = raw->of_checkwuq(kIp, 16100, 6, room);
  });
  EXPECT_EQ(raw->of_downmenu(kIp, 16100, 5, "x"), -1);
  EXPECT_EQ(inner, -1);
  EXPECT_EQ(room, "untouched");
  EXPECT_EQ(m, nullptr);

  // The same inside the resend pass, with rows still to visit.
  m = std::make_unique<QuietManager>(short_waits(WuqVariant::wuqmenu()));
  m->of_pushdownbuffer(0, kIp, 3, "f", 7, "abc");
  m->of_pushdownbuffer(1, kIp, 4, "f", 8, "hurry");
  platform::post_call([&] { m.reset(); });
  m->yvt_retrysend();
  EXPECT_EQ(m, nullptr);
}

TEST(Lifecycle, TimingWithoutAManagerDoesNothing) {
  QuietManager m(WuqVariant::wuqmenu());
  m.of_pushdownbuffer(2, kIp, 3, "f", 7, "abc");  // a kind no pass can send: an attempt without a wait
  wuq::n_cst_wuq_timing t;
  t.of_setpassobject(&m);
  t.timer();  // bound: one tick of the countdown and a resend pass
  EXPECT_EQ(m.ii_heartbeattimer, 1);
  EXPECT_EQ(m.ids_downbuffer->get_number(1, "timecnt").value, 1);

  // Unbound again, its ticks (running and by hand) reach no manager.
  t.of_setpassobject(nullptr);
  t.start(10);
  linktest::pump(50);
  t.timer();
  EXPECT_EQ(m.ii_heartbeattimer, 1);
  EXPECT_EQ(m.ids_downbuffer->get_number(1, "timecnt").value, 1);
}

TEST(Lifecycle, MessageBoxGoesThroughTheHook) {
  linktest::QuietManager m(WuqVariant::wuqmenu());
  EXPECT_EQ(m.of_messagebox("", "t", "plain", wuq::MessageIcon::StopSign, wuq::MessageButtons::Ok, 1), 1);
  std::string seen;
  const auto old = wuq::n_base::set_messagebox_hook(
      [&](const std::string& title, const std::string& text, wuq::MessageIcon, wuq::MessageButtons, std::int16_t) {
        seen = title + "|" + text;
        return std::int16_t{2};
      });
  EXPECT_EQ(m.of_messagebox("id", "title", "text", wuq::MessageIcon::Question, wuq::MessageButtons::YesNo, 2), 2);
  EXPECT_EQ(seen, "title|text");
  wuq::n_base::set_messagebox_hook(old);
}

}  // namespace
