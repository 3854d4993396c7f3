// The manager's life: its timer, its bindings and the message box hook.
#include <gtest/gtest.h>

#include "link/n_cst_sockhub.h"
#include "tests/link/link_rig.h"

namespace {

using wuq::WuqVariant;

TEST(Lifecycle, TimerRunsTheCountdownFromConstruction) {
  wuq::n_cst_wuqmanager m(WuqVariant::wuqset());
  EXPECT_EQ(m.inv_sockhub, nullptr);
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
  EXPECT_EQ(m.inv_sockhub, &b);
  linktest::RecordingWindow w1, w2;
  EXPECT_EQ(m.of_setbusswin(&w1), 0);
  EXPECT_EQ(m.of_setbusswin(&w2), 0);
  EXPECT_EQ(m.iw_busswin, w2.handle());
}

TEST(Lifecycle, TimingWithoutAManagerDoesNothing) {
  wuq::n_cst_wuq_timing t;
  t.start(10);
  linktest::pump(50);
  t.timer();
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
