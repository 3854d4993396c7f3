/*
 * Wires a window's socket message to the messenger and the terminal manager, and gives tests short
 * reply waits and event pumping on the steady clock. on_message acts only on the socket's own
 * message number: it reads one datagram, logs it, runs the optional hook, then hands the text and
 * its sender to the manager.
 */
#include "tests/support/program_window.h"

#include "platform/eventloop.h"

namespace wuqtest {

void ProgramWindow::on_message(std::uint32_t msg, std::uintptr_t, std::intptr_t) {
  if (msg != sock_.iui_messagenum) return;
  std::string ip;
  std::uint16_t port = 0;
  const std::string text = sock_.of_recv(ip, port);
  log.push_back(text);
  if (before_dispatch) before_dispatch();
  mgr_.yvt_process(ip, port, text);
}

wuq::WuqVariant short_waits(wuq::WuqVariant v, const platform::MsClock* clock) {
  v.agent_wait_ms = 150;
  v.reply_wait_ms = 300;
  v.clock = clock;
  return v;
}

// The condition never holds, so the wait always runs the full `ms`.
void pump(std::uint32_t ms) { platform::wait_until([] { return false; }, ms, platform::steady_clock()); }

bool pump_until(const std::function<bool()>& done, std::uint32_t ms) {
  return platform::wait_until(done, ms, platform::steady_clock());
}

}  // namespace wuqtest
