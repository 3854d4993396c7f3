// The skeleton every work command shares: build the frame, record it, send
// it, then wait for the switch's acknowledgement and the final answer and
// turn both into one result code.
#include <optional>
#include <string>
#include <string_view>

#include "link/n_cst_wuqmanager.h"
#include "platform/text.h"

namespace wuq {

namespace {

// Work codes "B" to "G" came with the commands only the menu program has.
bool newer_code(std::string_view data) { return !data.empty() && data[0] >= 'B' && data[0] <= 'G'; }

// A terminal's answer counts as done when it begins "1" or "ok" (exact case).
bool answer_accepts(const std::string& rc) { return rc.starts_with('1') || rc.starts_with("ok"); }

}  // namespace

std::int16_t n_cst_wuqmanager::run_work(const std::string& as_agentip, std::uint16_t ai_portno,
                                        std::int16_t ai_termno, const WorkFrame& frame) {
  if (frame.menu_program_only && !variant_.newer_commands) return failure;
  // A terminal number or a length the fixed-width fields cannot hold would
  // shift every field after it and reach the wrong terminal: refuse it before
  // anything is numbered, recorded or sent.
  std::optional<std::string> ls_termno;
  if (frame.head == pack_wkh) {
    if (ai_termno >= 0 && ai_termno <= 999) ls_termno = platform::text::zero_pad(ai_termno, 3);
  } else {
    ls_termno = terminal_field(ai_termno);
  }
  if (!ls_termno || frame.data.size() > max_frame_data) return failure;

  const WireFrame out{
      .head = frame.head,
      .way = *ls_termno,
      .func = work_request,
      .sequ = of_getsequ(),
      .length = frame.length_field != nullptr ? std::string(frame.length_field) : length_field(frame.data.size()),
      .data = frame.data,
  };
  if (!frame.awaits_answer) {
    send_frame(as_agentip, ai_portno, out);
    return no_action;
  }
  const std::int32_t ll_pkid = record_and_send(as_agentip, ai_portno, out);

  bool step1 = false;
  switch (frame.switch_wait) {
    case SwitchWait::WhenSingleTerminal: step1 = ai_termno != comm_broadcast; break;
    case SwitchWait::WhenAllTerminals: step1 = ai_termno == comm_broadcast; break;
    case SwitchWait::Never: break;
  }

  // A handler inside a wait may destroy this manager; the command then ends
  // with -1 and touches it no more.
  const auto life = lifeline_.watch();
  std::string ll_rc;
  std::int16_t li_rc = no_action;
  if (step1) {
    if (of_popuprc_agent(ll_pkid, ll_rc) == failure) {
      li_rc = comm_failure;
    } else {
      li_rc = ll_rc.starts_with("ok") ? success : request_failure;
    }
    if (life.expired()) return failure;
  }

  const std::int16_t answered = of_popuprc(ll_pkid, ll_rc);
  if (life.expired()) return failure;
  if (answered != failure) {
    if (frame.rule == ReplyRule::AnyAnswer) {
      if (frame.reply_out != nullptr) *frame.reply_out = ll_rc;
      return success;
    }
    return answer_accepts(ll_rc) ? success : failure;
  }
  return li_rc == success ? wuqcomm_failure : li_rc;
}

std::int16_t n_cst_wuqmanager::download(const char* code, const std::string& as_agentip, std::uint16_t ai_portno,
                                        std::int16_t ai_termno, const std::string& text) {
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk, .data = std::string(code) + '\t' + text, .menu_program_only = newer_code(code)});
}

std::int16_t n_cst_wuqmanager::clear(const char* data, const std::string& as_agentip, std::uint16_t ai_portno,
                                     std::int16_t ai_termno) {
  // The switches expect the literal length "001" on every clear and on the
  // save, whatever the data holds.
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk, .data = data, .length_field = "001", .menu_program_only = newer_code(data)});
}

}  // namespace wuq
