#pragma once
// The PC side as the programs wire it, for tests and benchmarks: a window
// whose socket message reads one datagram through the messenger and hands it
// to the terminal manager; short reply waits; and event pumping.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace wuqtest {

class ProgramWindow : public platform::Window {
 public:
  ProgramWindow(wuq::n_cst_sockhub& sock, wuq::n_cst_wuqmanager& mgr) : sock_(sock), mgr_(mgr) {}
  void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) override;

  std::vector<std::string> log;           // every text read, as the main windows log it
  std::function<void()> before_dispatch;  // runs after each read, before the manager sees the text

 private:
  wuq::n_cst_sockhub& sock_;
  wuq::n_cst_wuqmanager& mgr_;
};

// The variant with short waits (150 ms for the switch, 300 ms for the
// answer), so that silence costs little time; and, when given, a clock.
wuq::WuqVariant short_waits(wuq::WuqVariant v, const platform::MsClock* clock = nullptr);

// Dispatches events for `ms` real milliseconds.
void pump(std::uint32_t ms);

// Waits, dispatching events, until `done` holds or `ms` real milliseconds pass.
bool pump_until(const std::function<bool()>& done, std::uint32_t ms);

}  // namespace wuqtest
