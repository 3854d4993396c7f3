// The pending-message table: one row per sent frame until its wait ends, and
// the two waits that watch a row's mark.
#include "link/dw_messagebuffer.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/eventloop.h"

namespace wuq {

namespace {

bool text_is(const platform::Nullable<std::string_view>& cell, std::string_view value) {
  return cell.has_value() && *cell == value;
}

}  // namespace

std::int32_t n_cst_wuqmanager::of_pushmsg(const std::string& as_agentip, const std::string& as_msghead,
                                          const std::string& as_dev_way, const std::string& as_func,
                                          const std::string& as_sequ, const std::string& as_msgdata) {
  platform::RowStore& t = *ids_pollbuffer;
  const MessageBufferColumns& c = messagebuffer_columns();
  const long ll_row = t.insert_row();
  t.set(ll_row, c.agentip, as_agentip);
  t.set(ll_row, c.msghead, as_msghead);
  t.set(ll_row, c.dev_way, as_dev_way);
  t.set(ll_row, c.func, as_func);
  t.set(ll_row, c.sequ, as_sequ);
  t.set(ll_row, c.msgdata, as_msgdata);
  const std::int32_t ll_pkid = of_getkey();
  t.set(ll_row, c.pkid, ll_pkid);
  return ll_pkid;
}

std::int16_t n_cst_wuqmanager::of_pushrc(const std::string& as_agentip, const std::string& as_msghead,
                                         const std::string& as_dev_way, const std::string& as_func,
                                         const std::string& as_sequ, const std::string& as_rc) {
  platform::RowStore& t = *ids_pollbuffer;
  const MessageBufferColumns& c = messagebuffer_columns();
  // An acknowledgement or a response answers a "?" command; a conf reply
  // carries the function digit of the frame it answers. Rows of the PC's own
  // answers ("!") are confirmed by either.
  const std::string ls_look = (as_func == work_agentmsg || as_func == work_response) ? work_request : as_func;
  const long ll_row = t.find(
      [&](const platform::RowStore::Row& r) {
        const auto func = r.text(c.func);
        return text_is(r.text(c.agentip), as_agentip) && text_is(r.text(c.msghead), as_msghead) &&
               text_is(r.text(c.dev_way), as_dev_way) && (text_is(func, ls_look) || text_is(func, work_response)) &&
               text_is(r.text(c.sequ), as_sequ);
      },
      1, t.row_count());
  if (ll_row <= 0) return failure;

  const bool ack_only = as_func == work_agentmsg && as_dev_way != "0" &&
                        !text_is(t.view(ll_row, c.func), work_response);
  // The acknowledgement and the answer are kept apart, whichever comes
  // first: both can be dispatched before the command looks, and neither may
  // erase the other.
  // The row's wait may be anywhere on the stack below, behind waits nested
  // in it since: it is woken wherever it is.
  platform::wake_waits();
  if (ack_only) {
    t.set(ll_row, c.ackrc, as_rc);
    if (text_is(t.view(ll_row, c.flag), "1")) return success;
  }
  t.set(ll_row, c.flag, ack_only ? "2" : "1");
  t.set(ll_row, c.rc, as_rc);
  return success;
}

long n_cst_wuqmanager::find_pending(std::int32_t al_pkid) const {
  const platform::RowStore& t = *ids_pollbuffer;
  const platform::NumberColumn pkid = messagebuffer_columns().pkid;
  const long ll_row = t.find(
      [&](const platform::RowStore::Row& r) {
        const auto key = r.number(pkid);
        return key.has_value() && *key == al_pkid;
      },
      1, t.row_count());
  return ll_row > 0 ? ll_row : 0;
}

std::int16_t n_cst_wuqmanager::wait_for_mark(std::int32_t al_pkid, Mark mark, std::uint32_t limit_ms, bool remove,
                                             std::string& as_rc) {
  const platform::MsClock& clk = clock();
  const std::uint32_t start = clk.now_ms();
  if (find_pending(al_pkid) == 0) return failure;

  // Handlers that run inside the wait (replies, ticks, further commands with
  // waits of their own) may add and remove rows, so the row is looked up by
  // its key at every poll and never remembered by number.
  // A handler may even destroy this manager: the wait then ends at once and
  // touches nothing of it again.
  const auto life = lifeline_.watch();
  bool gone = false;
  std::string ls_rc;
  const auto answered = [&] {
    if (life.expired()) return true;
    const long ll_row = find_pending(al_pkid);
    if (ll_row == 0) {
      gone = true;
      return true;
    }
    const MessageBufferColumns& c = messagebuffer_columns();
    if (mark == Mark::Acknowledged) {
      const auto ack = ids_pollbuffer->view(ll_row, c.ackrc);
      if (!ack) return false;
      ls_rc = *ack;
      return true;
    }
    if (!text_is(ids_pollbuffer->view(ll_row, c.flag), "1")) return false;
    ls_rc = ids_pollbuffer->view(ll_row, c.rc).value_or(std::string_view());
    return true;
  };

  // No dispatch step before the first look: an answer already stored ends
  // the wait as it would after one, and otherwise the wait's first turn of
  // the event loop is that step, without a wasted poll of the sockets.
  const bool done = platform::wait_until(answered, limit_ms, clk, start);
  if (life.expired() || gone) return failure;
  if (remove) ids_pollbuffer->delete_row(find_pending(al_pkid));
  if (!done) return failure;
  as_rc = ls_rc;
  return success;
}

std::int16_t n_cst_wuqmanager::of_popuprc_agent(std::int32_t al_pkid, std::string& as_rc) {
  // The row stays: the final wait on the same key follows.
  return wait_for_mark(al_pkid, Mark::Acknowledged, variant_.agent_wait_ms, false, as_rc);
}

std::int16_t n_cst_wuqmanager::of_popuprc(std::int32_t al_pkid, std::string& as_rc) {
  return wait_for_mark(al_pkid, Mark::Answered, variant_.reply_wait_ms, true, as_rc);
}

}  // namespace wuq
