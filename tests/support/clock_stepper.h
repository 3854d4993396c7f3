#pragma once
// A hand-set clock that moves on by a fixed step at every turn of the event
// loop: waits on it then count turns of the loop, not real time, so that
// their lengths can be checked exactly whatever the machine's load.
#include <cstdint>
#include <memory>

#include "platform/clock.h"

namespace wuqtest {

class ClockStepper {
 public:
  // `clock` is the caller's and must outlive the stepper.
  ClockStepper(platform::ManualClock& clock, std::uint32_t step_ms);
  ~ClockStepper();
  ClockStepper(const ClockStepper&) = delete;
  ClockStepper& operator=(const ClockStepper&) = delete;

 private:
  void post();
  platform::ManualClock& clock_;
  const std::uint32_t step_ms_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wuqtest
