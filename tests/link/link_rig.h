#pragma once
// Shared pieces of the engine-core tests: a business window that records
// what reaches it, and reads of pending rows by key.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/business_window.h"
#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/clock.h"
#include "platform/window.h"
#include "tests/support/program_window.h"

namespace linktest {

// A manager whose timer is stopped, so only the test drives its countdown.
struct QuietManager : wuq::n_cst_wuqmanager {
  explicit QuietManager(const wuq::WuqVariant& v) : wuq::n_cst_wuqmanager(v) { inv_wuq_timing->stop(); }
};

struct Request {
  std::string agentip;
  std::int16_t termno;
  std::int16_t sequ;
  std::string data;
  bool operator==(const Request&) const = default;
};

class RecordingWindow : public wuq::BusinessWindow {
 public:
  void yvt_work_request(const std::string& as_agentip, std::int16_t ai_termno, std::int16_t ai_sequ,
                        const std::string& as_data) override;
  void on_posted_event(const std::string& name) override;

  std::vector<Request> requests;
  int list_changed = 0;
};

// The pending row of a key: its flag and reply text; `found` false once gone.
struct Pending {
  bool found = false;
  std::string flag, rc;
};
Pending pending(const wuq::n_cst_wuqmanager& m, std::int32_t pkid);

// Turns on socket notifications for this test program (once).
void use_socket_notifications();

using wuqtest::ProgramWindow;
using wuqtest::pump;
using wuqtest::pump_until;
using wuqtest::short_waits;

}  // namespace linktest
