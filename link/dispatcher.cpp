// The receive dispatcher: every received datagram passes through here and is
// routed by its head. A frame is taken apart only once its whole header is
// there: a frame cut short inside it answers nothing and reaches no window.
#include <algorithm>
#include <string_view>

#include "link/n_cst_wuqmanager.h"
#include "platform/text.h"

namespace wuq {

namespace {

std::int16_t as_int16(long long v) { return static_cast<std::int16_t>(v); }

// Header lengths: work and conf frames carry their reply text from byte 13,
// wk frames from byte 14.
constexpr std::size_t kWorkHeader = 12;
constexpr std::size_t kWkHeader = 13;

// Whether the frame holds at least `header` bytes of its own. The messenger
// ends every received text with one blank of its own, which is no part of
// the header.
bool header_complete(std::string_view frame, std::size_t header) {
  const std::size_t own = frame.ends_with(' ') ? frame.size() - 1 : frame.size();
  return own >= header;
}

// `count` bytes from 1-based `start`, clipped to the frame. The frame is
// taken apart in views of the received text (every datagram passes here);
// only the fields handed on are copied.
std::string_view part(std::string_view s, std::size_t start, std::size_t count = std::string_view::npos) {
  return start == 0 || start > s.size() ? std::string_view() : s.substr(start - 1, count);
}

}  // namespace

void n_cst_wuqmanager::yvt_process(const std::string& as_agentip, std::uint16_t, const std::string& as_msg) {
  // Leading blanks (code 32 only) are no part of the frame.
  std::string_view ls_msg = as_msg;
  ls_msg.remove_prefix(std::min(ls_msg.find_first_not_of(' '), ls_msg.size()));
  const std::string_view ls_type = ls_msg.substr(0, 4);

  if (ls_type == pack_ht) {
    of_pushagent(std::string(ls_msg), as_agentip);
    return;
  }

  if (ls_type == pack_cf) {
    if (!header_complete(ls_msg, kWorkHeader) || part(ls_msg, 5, 1) != "U") return;
    const std::string ls_func(part(ls_msg, 6, 1));
    // Functions 0 and 1 go out by broadcast; their rows carry no address.
    const std::string ls_agent = (ls_func == "0" || ls_func == "1") ? broadcast_agent : as_agentip;
    of_pushrc(ls_agent, pack_cf, "D", ls_func, std::string(part(ls_msg, 7, 3)), std::string(part(ls_msg, 13)));
    return;
  }

  const char* ls_head = nullptr;
  std::string_view ls_termno, ls_rc;
  if (ls_type == pack_wk) {
    if (!header_complete(ls_msg, kWorkHeader)) return;
    ls_head = pack_wk;
    ls_termno = part(ls_msg, 5, 1);
    ls_rc = part(ls_msg, 13);
  } else if (variant_.wk_frames && ls_msg.substr(0, 2) == pack_wkh) {
    if (!header_complete(ls_msg, kWkHeader)) return;
    ls_head = pack_wkh;
    ls_termno = part(ls_msg, 3, 3);
    ls_rc = part(ls_msg, 14);
  } else {
    return;
  }
  const std::string_view ls_func = part(ls_msg, 6, 1);
  const std::string_view ls_sequ = part(ls_msg, 7, 3);

  if (ls_func == work_request) {
    // Only a request's fields are read as numbers; answers pass them as text.
    const std::int16_t li_termno =
        ls_head == pack_wk
            ? as_int16(inv_numerical.of_decimal(std::string(ls_termno), std::int16_t{1}).value_or(0))
            : as_int16(platform::text::to_number(ls_termno, 0));
    const std::int16_t li_sequ = as_int16(platform::text::to_number(ls_sequ, 0));
    deliver_request({as_agentip, li_termno, li_sequ, std::string(ls_rc)});
    return;
  }
  if (ls_func == work_agentmsg || ls_func == work_response)
    of_pushrc(as_agentip, ls_head, std::string(ls_termno), std::string(ls_func), std::string(ls_sequ),
              std::string(ls_rc));
}

namespace {

BusinessWindow* business_window(platform::Hwnd hwnd) {
  return dynamic_cast<BusinessWindow*>(platform::find_window(hwnd));
}

}  // namespace

void n_cst_wuqmanager::deliver_request(TerminalRequest request) {
  if (business_window(iw_busswin) == nullptr) return;
  // A window that answers each request waits inside its handler, where the
  // next request is dispatched: a flood would nest one wait per request
  // until the stack ran out. Beyond a fixed depth requests wait their turn.
  if (request_depth_ >= max_request_depth) {
    if (deferred_requests_.size() < max_deferred_requests) deferred_requests_.push_back(std::move(request));
    return;
  }
  const auto life = lifeline_.watch();
  for (;;) {
    if (BusinessWindow* win = business_window(iw_busswin)) {
      ++request_depth_;
      win->yvt_work_request(request.agentip, request.termno, request.sequ, request.data);
      if (life.expired()) return;
      --request_depth_;
    }
    // The inner waits have returned: this level delivers what piled up.
    if (deferred_requests_.empty()) return;
    request = std::move(deferred_requests_.front());
    deferred_requests_.pop_front();
  }
}

}  // namespace wuq
