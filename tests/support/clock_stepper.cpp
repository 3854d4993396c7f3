#include "tests/support/clock_stepper.h"

#include "platform/window.h"

namespace wuqtest {

ClockStepper::ClockStepper(platform::ManualClock& clock, std::uint32_t step_ms) : clock_(clock), step_ms_(step_ms) {
  post();
}

// A step already queued finds the stepper gone and does nothing.
ClockStepper::~ClockStepper() { *alive_ = false; }

void ClockStepper::post() {
  platform::post_call([this, alive = alive_] {
    if (!*alive) return;
    clock_.advance(step_ms_);
    post();
  });
}

}  // namespace wuqtest
