// The terminal manager's life: its tables, its timing object and its bindings
// to the messenger and the business window.
#include "link/n_cst_wuqmanager.h"

#include "link/dw_downbuffer.h"
#include "link/dw_messagebuffer.h"
#include "link/n_cst_sockhub.h"

namespace wuq {

n_cst_wuqmanager::n_cst_wuqmanager(const WuqVariant& variant)
    : inv_numerical(variant.digits), variant_(variant) {
  ids_pollbuffer = std::make_unique<platform::RowStore>(dw_messagebuffer());
  ids_downbuffer = std::make_unique<platform::RowStore>(dw_downbuffer());
  inv_wuq_timing = std::make_unique<n_cst_wuq_timing>();
  inv_wuq_timing->of_setpassobject(this);
  // The timer runs from here on, with or without a messenger.
  inv_wuq_timing->start(variant_.timer_interval_ms);
}

n_cst_wuqmanager::~n_cst_wuqmanager() {
  // The timer goes first, so that no tick reaches the tables being destroyed.
  inv_wuq_timing.reset();
  ids_downbuffer.reset();
  ids_pollbuffer.reset();
}

std::int16_t n_cst_wuqmanager::of_registerudp(n_cst_sockhub* apo_udp) {
  inv_sockhub = Watched<n_cst_sockhub>(apo_udp);
  return 0;
}

std::int16_t n_cst_wuqmanager::of_setbusswin(platform::Window* aw_win) {
  iw_busswin = aw_win ? aw_win->handle() : 0;
  return 0;
}

void n_cst_wuqmanager::yvt_startudp(std::uint16_t) {}

const platform::MsClock& n_cst_wuqmanager::clock() const {
  return variant_.clock ? *variant_.clock : platform::steady_clock();
}

}  // namespace wuq
