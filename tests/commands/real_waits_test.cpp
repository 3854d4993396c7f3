// The waits at their real lengths: a command never gives up before its time.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/commands/rig.h"

namespace commandstest {
namespace {

// `at_least_ms` adds the limits that silence forces: the 1500 ms switch wait plus a reply wait of
// 3500 ms in the menu program or 1500 ms in the settings program.
struct RealWait {
  const char* label;
  bool menu;
  std::int16_t term;
  std::int16_t result;
  std::uint32_t at_least_ms;
};

// These are the real variants on the steady clock. Only the lower bound is checked, because
// scheduling can stretch a wait but must never shorten it.
TEST(RealWaits, SilenceRunsTheFullWaits) {
  const RealWait cases[] = {
      {"menu, one terminal: switch wait then reply wait", true, 5, -2, 1500 + 3500},
      {"menu, every terminal: reply wait alone", true, 0, 0, 3500},
      {"settings, one terminal: switch wait then the shorter reply wait", false, 5, -2, 1500 + 1500},
  };
  // No acknowledgement, response or configuration answer is sent, so every wait runs to its limit.
  wuqtest::Script silent;
  silent.ack = false;
  silent.respond = false;
  silent.conf_answer = false;
  for (const RealWait& c : cases) {
    SCOPED_TRACE(c.label);
    Rig rig(c.menu ? wuq::WuqVariant::wuqmenu() : wuq::WuqVariant::wuqset(), silent);
    const auto& clk = platform::steady_clock();
    const std::uint32_t start = clk.now_ms();
    EXPECT_EQ(rig.mgr.of_alarm(kSwitchIp, kPort, c.term), c.result);
    EXPECT_GE(platform::elapsed_ms(start, clk.now_ms()), c.at_least_ms);
  }
}

}  // namespace
}  // namespace commandstest
