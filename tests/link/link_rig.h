#pragma once
// Shared pieces of the engine-core tests: quick variants, a business window
// that records what reaches it, a program-like window that feeds received
// datagrams to the manager, and reads of pending rows by key.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/business_window.h"
#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace linktest {

// A variant with short waits (150 ms for the switch, 300 ms for the answer)
// and, when given, a hand-moved clock.
wuq::WuqVariant quick(wuq::WuqVariant v, const platform::MsClock* clock = nullptr);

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

// What the programs' main windows do with a socket notification: read one
// datagram, log its text, hand it to the manager.
class ProgramWindow : public platform::Window {
 public:
  ProgramWindow(wuq::n_cst_sockhub& sock, wuq::n_cst_wuqmanager& mgr) : sock_(sock), mgr_(mgr) {}
  void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) override;

  std::vector<std::string> log;

 private:
  wuq::n_cst_sockhub& sock_;
  wuq::n_cst_wuqmanager& mgr_;
};

// Turns on socket notifications for this test program (once).
void use_socket_notifications();

// Dispatches events for `ms` real milliseconds.
void pump(std::uint32_t ms);

// Waits, dispatching events, until `done` holds or `ms` real milliseconds pass.
bool pump_until(const std::function<bool()>& done, std::uint32_t ms);

}  // namespace linktest
