/*
 * Test helpers: a window that logs each work request it receives and counts list-change events,
 * and a scan of the pending table by key.
 */
#include "tests/link/link_rig.h"

#include "platform/socket_notify.h"

namespace linktest {

void RecordingWindow::yvt_work_request(const std::string& as_agentip, std::int16_t ai_termno, std::int16_t ai_sequ,
                                       const std::string& as_data) {
  requests.push_back({as_agentip, ai_termno, ai_sequ, as_data});
}

void RecordingWindow::on_posted_event(const std::string& name) {
  if (name == wuq::kAgentListChanged) ++list_changed;
}

Pending pending(const wuq::n_cst_wuqmanager& m, std::int32_t pkid) {
  const platform::RowStore& t = *m.ids_pollbuffer;
  // Rows are numbered from 1 through row_count.
  for (long r = 1; r <= t.row_count(); ++r) {
    if (t.get_number(r, "pkid").value != pkid) continue;
    // The first row with this key wins; a null flag or rc reads as "<null>", so it stays distinct
    // from an empty mark.
    return {true, t.get_text(r, "flag").value.value_or("<null>"), t.get_text(r, "rc").value.value_or("<null>")};
  }
  return {};
}

void use_socket_notifications() { platform::install_socket_notifications(); }

}  // namespace linktest
