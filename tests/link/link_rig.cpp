#include "tests/link/link_rig.h"

#include "platform/eventloop.h"
#include "platform/socket_notify.h"

namespace linktest {

wuq::WuqVariant quick(wuq::WuqVariant v, const platform::MsClock* clock) {
  v.agent_wait_ms = 150;
  v.reply_wait_ms = 300;
  v.clock = clock;
  return v;
}

void RecordingWindow::yvt_work_request(const std::string& as_agentip, std::int16_t ai_termno, std::int16_t ai_sequ,
                                       const std::string& as_data) {
  requests.push_back({as_agentip, ai_termno, ai_sequ, as_data});
}

void RecordingWindow::on_posted_event(const std::string& name) {
  if (name == wuq::kAgentListChanged) ++list_changed;
}

Pending pending(const wuq::n_cst_wuqmanager& m, std::int32_t pkid) {
  const platform::RowStore& t = *m.ids_pollbuffer;
  for (long r = 1; r <= t.row_count(); ++r) {
    if (t.get_number(r, "pkid").value != pkid) continue;
    return {true, t.get_text(r, "flag").value.value_or("<null>"), t.get_text(r, "rc").value.value_or("<null>")};
  }
  return {};
}

void ProgramWindow::on_message(std::uint32_t msg, std::uintptr_t, std::intptr_t) {
  if (msg != sock_.iui_messagenum) return;
  std::string ip;
  std::uint16_t port = 0;
  const std::string text = sock_.of_recv(ip, port);
  log.push_back(text);
  mgr_.yvt_process(ip, port, text);
}

void use_socket_notifications() { platform::install_socket_notifications(); }

void pump(std::uint32_t ms) { platform::wait_until([] { return false; }, ms, platform::steady_clock()); }

bool pump_until(const std::function<bool()>& done, std::uint32_t ms) {
  return platform::wait_until(done, ms, platform::steady_clock());
}

}  // namespace linktest
