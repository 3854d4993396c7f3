// The waits at their full lengths: a silent switch makes a command run every
// wait to its limit, and no further. Driven on an injected clock that gains
// one step at every turn of the event loop; each wait's one check against
// the real clock is in tests/link/waits_test.cpp.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/commands/rig.h"
#include "tests/support/clock_stepper.h"

namespace commandstest {
namespace {

constexpr std::uint32_t kStep = 100;

struct FullWait {
  const char* label;
  bool menu;
  std::int16_t term;
  std::int16_t result;
  std::uint32_t waits_ms;  // the limits of the waits the command runs
};

TEST(FullWaits, SilenceRunsEveryWaitToItsLimit) {
  const FullWait cases[] = {
      {"menu, one terminal: switch wait then reply wait", true, 5, -2, 1500 + 3500},
      {"menu, every terminal: reply wait alone", true, 0, 0, 3500},
      {"settings, one terminal: switch wait then the shorter reply wait", false, 5, -2, 1500 + 1500},
  };
  wuqtest::Script silent;
  silent.ack = false;
  silent.respond = false;
  silent.conf_answer = false;
  for (const FullWait& c : cases) {
    SCOPED_TRACE(c.label);
    platform::ManualClock clock;
    wuq::WuqVariant v = c.menu ? wuq::WuqVariant::wuqmenu() : wuq::WuqVariant::wuqset();
    v.clock = &clock;
    Rig rig(v, silent);
    wuqtest::ClockStepper stepper(clock, kStep);
    const std::uint32_t start = clock.now_ms();
    EXPECT_EQ(rig.mgr.of_alarm(kSwitchIp, kPort, c.term), c.result);
    // A wait ends at the first look past its limit: at most one step late.
    const std::uint32_t took = platform::elapsed_ms(start, clock.now_ms());
    EXPECT_GT(took, c.waits_ms);
    EXPECT_LE(took, c.waits_ms + 2 * kStep);
  }
}

}  // namespace
}  // namespace commandstest
