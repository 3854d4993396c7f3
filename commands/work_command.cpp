// The skeleton every work command shares: build the frame, record it, send
// it, then wait for the switch's acknowledgement and the final answer and
// turn both into one result code.
#include <string>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/text.h"

namespace wuq {

namespace {

bool starts_with(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// A terminal's answer counts as done when it begins "1" or "ok" (exact case).
bool answer_accepts(const std::string& rc) { return starts_with(rc, "1") || starts_with(rc, "ok"); }

}  // namespace

bool n_cst_wuqmanager::terminal_fits(std::int16_t ai_termno) const {
  return ai_termno >= 0 && ai_termno < static_cast<int>(variant_.digits);
}

void n_cst_wuqmanager::send_frame(const std::string& as_agentip, std::uint16_t ai_portno,
                                  const std::string& as_frame) {
  // A send that fails shows only as missing answers, which the waits report.
  // A messenger that has gone (its window closed) sends nothing, as a
  // messenger without a socket would.
  if (n_cst_sockhub* messenger = inv_sockhub.get()) messenger->of_send(as_agentip, ai_portno, as_frame);
}

std::int16_t n_cst_wuqmanager::run_work(const std::string& as_agentip, std::uint16_t ai_portno,
                                        std::int16_t ai_termno, const WorkFrame& frame) {
  // A terminal number or a length the fixed-width fields cannot hold would
  // shift every field after it and reach the wrong terminal: refuse it before
  // anything is numbered, recorded or sent.
  std::string ls_termno;
  if (frame.head == pack_wkh) {
    if (ai_termno < 0 || ai_termno > 999) return failure;
    ls_termno = platform::text::zero_pad(ai_termno, 3);
  } else {
    if (!terminal_fits(ai_termno)) return failure;
    const auto field = inv_numerical.of_hex(static_cast<std::uint32_t>(ai_termno));
    if (!field || field->size() != 1) return failure;
    ls_termno = *field;
  }
  if (frame.data.size() > max_frame_data) return failure;

  const std::string ls_sequ = of_getsequ();
  const std::string ls_len = frame.length_field != nullptr
                                 ? std::string(frame.length_field)
                                 : platform::text::zero_pad(static_cast<long long>(frame.data.size()), 3);
  const std::string ls_frame = frame.head + ls_termno + work_request + ls_sequ + ls_len + frame.data;

  if (!frame.awaits_answer) {
    send_frame(as_agentip, ai_portno, ls_frame);
    return no_action;
  }

  // The row must exist before the frame leaves: the answer can be dispatched
  // inside the very first wait.
  const std::int32_t ll_pkid = of_pushmsg(as_agentip, frame.head, ls_termno, work_request, ls_sequ, ls_len + frame.data);
  send_frame(as_agentip, ai_portno, ls_frame);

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
      li_rc = starts_with(ll_rc, "ok") ? success : request_failure;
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
  WorkFrame f;
  f.head = pack_wk;
  f.data = std::string(code) + '\t' + text;
  return run_work(as_agentip, ai_portno, ai_termno, f);
}

std::int16_t n_cst_wuqmanager::clear(const char* data, const std::string& as_agentip, std::uint16_t ai_portno,
                                     std::int16_t ai_termno) {
  // The switches expect the literal length "001" on every clear and on the
  // save, whatever the data holds.
  WorkFrame f;
  f.head = pack_wk;
  f.data = data;
  f.length_field = "001";
  return run_work(as_agentip, ai_portno, ai_termno, f);
}

}  // namespace wuq
