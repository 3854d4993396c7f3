// Replies owed to terminal-started requests: answering one at once, queueing
// one, and the resend pass that the timing object runs on every tick.
#include <string>

#include "link/dw_downbuffer.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/beep.h"
#include "platform/text.h"
#include "sockhub/sockhub.h"

namespace wuq {

namespace {

constexpr std::size_t kHeaderBytes = 12;

}  // namespace

std::int16_t n_cst_wuqmanager::of_pushdownbuffer(std::int16_t ai_ptype, const std::string& as_agentip,
                                                 std::int16_t ai_termno, const std::string& as_funcid,
                                                 std::int16_t ai_sequ, const std::string& as_rcdata) {
  platform::RowStore& rows = *ids_downbuffer;
  const DownBufferColumns& c = downbuffer_columns();
  const long row = rows.insert_row();
  rows.set(row, c.ptype, ai_ptype);
  rows.set(row, c.agentip, as_agentip);
  rows.set(row, c.termno, ai_termno);
  rows.set(row, c.funcid, as_funcid);
  rows.set(row, c.sequ, ai_sequ);
  rows.set(row, c.rcdata, as_rcdata);
  return 0;
}

std::int16_t n_cst_wuqmanager::of_workresponse(const std::string& as_agentip, std::int16_t ai_termno,
                                               std::int16_t ai_sequ, const std::string& as_rc) {
  // Fields the fixed-width header cannot hold would address the wrong
  // terminal or request: refuse them before anything is recorded or sent.
  const auto ls_termno = terminal_field(ai_termno);
  if (!ls_termno || ai_sequ < 0 || ai_sequ > 999) return failure;

  // The menu program's switches read at most 255 bytes of an answer's length
  // and take the data whole behind it, so the data is bounded only by what
  // the socket library sends as one datagram (a text shorter than its area).
  // Without that cap the field must count the data truly.
  const std::size_t len = as_rc.size();
  if (variant_.answer_length_cap ? kHeaderBytes + len >= SOCKHUB_AREA_BYTES : len > max_frame_data) return failure;
  const WireFrame out{
      .head = pack_wk,
      .way = *ls_termno,
      .func = work_response,
      .sequ = platform::text::zero_pad(ai_sequ, 3),
      .length = length_field(variant_.answer_length_cap && len > 255 ? 255 : len),
      .data = as_rc,
  };
  const std::int32_t ll_pkid = record_and_send(as_agentip, wuq_port, out);

  std::string ls_reply;
  if (of_popuprc(ll_pkid, ls_reply) == failure) return failure;
  if (ls_reply.starts_with("ok")) return success;
  if (platform::text::lower_ascii(platform::text::left(ls_reply, 6)) == "isbusy") return no_action;
  return failure;
}

void n_cst_wuqmanager::yvt_retrysend() {
  // Ticks keep coming while a send of this pass waits; they must not start a
  // second pass over the same rows.
  if (ib_isretry) return;
  ib_isretry = true;

  platform::RowStore& rows = *ids_downbuffer;
  const DownBufferColumns& c = downbuffer_columns();
  const long n = rows.row_count();
  // Each send waits, and a handler inside the wait may destroy this manager.
  const auto life = lifeline_.watch();
  if (n > 0 && variant_.retry_beeps) platform::beep(5);

  // Last to first: deleting a row moves only rows already visited (or rows
  // queued during this pass, which wait for the next one).
  for (long r = n; r >= 1; --r) {
    const auto agentip = rows.get(r, c.agentip).value;
    const auto rcdata = rows.get(r, c.rcdata).value;
    const auto termno = rows.get(r, c.termno).value;
    const auto sequ = rows.get(r, c.sequ).value;
    const auto ptype = rows.get(r, c.ptype).value;
    const auto timecnt = rows.get(r, c.timecnt).value;

    // A row of a kind this program cannot send is a failed attempt, never a
    // confirmation.
    std::int16_t rc = failure;
    if (agentip && termno && ptype) {
      const auto term = static_cast<std::int16_t>(*termno);
      const std::string text = rcdata.value_or("");
      if (*ptype == 0 && sequ) {
        rc = of_workresponse(*agentip, term, static_cast<std::int16_t>(*sequ), text);
      } else if (*ptype == 1 && variant_.retry_knows_hurry) {
        rc = of_hurry(*agentip, wuq_port, term, text);
      }
    }

    if (life.expired()) return;

    if (rc == success) {
      rows.delete_row(r);
    } else if (timecnt && *timecnt < variant_.retry_attempt_limit) {
      rows.set(r, c.timecnt, *timecnt + 1);
    } else {
      rows.delete_row(r);
    }
  }

  ib_isretry = false;
}

}  // namespace wuq
