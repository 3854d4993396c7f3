/*
 * Forwards each platform timer tick to the manager given by of_setpassobject: first the heartbeat
 * countdown, then the resend pass of queued replies.
 */
#include "link/n_cst_wuq_timing.h"

#include "link/n_cst_wuqmanager.h"

namespace wuq {

n_cst_wuq_timing::n_cst_wuq_timing() : timing_([this] { timer(); }) {}

std::int16_t n_cst_wuq_timing::of_setpassobject(n_cst_wuqmanager* apo_wuq) {
  inv_wuq = apo_wuq;
  return 0;
}

void n_cst_wuq_timing::start(std::uint32_t interval_ms) { timing_.start(interval_ms); }

void n_cst_wuq_timing::stop() { timing_.stop(); }

void n_cst_wuq_timing::timer() {
  // A tick before of_setpassobject, or after it was given null, does nothing.
  if (inv_wuq == nullptr) return;
  inv_wuq->yvt_agentcounter();
  inv_wuq->yvt_retrysend();
}

}  // namespace wuq
