#pragma once
// The terminal manager's timing object: on every tick it raises the heartbeat
// countdown and then the resend of queued replies on its manager.
#include <cstdint>

#include "platform/timing.h"

namespace wuq {

class n_cst_wuqmanager;

class n_cst_wuq_timing {
 public:
  n_cst_wuq_timing();
  std::int16_t of_setpassobject(n_cst_wuqmanager* apo_wuq);
  void start(std::uint32_t interval_ms);
  void stop();
  void timer();  // the tick

  // Not owned. The manager owns this timing object and so outlives it.
  n_cst_wuqmanager* inv_wuq = nullptr;

 private:
  platform::Timing timing_;
};

}  // namespace wuq
