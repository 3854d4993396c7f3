#include "link/business_window.h"

namespace wuq {

// A window that does not override the event has not declared it: the request
// is dropped.
void BusinessWindow::yvt_work_request(const std::string&, std::int16_t, std::int16_t, const std::string&) {}

}  // namespace wuq
