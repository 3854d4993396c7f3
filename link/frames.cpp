// Frames on their way out: sequence numbers and pending keys (one counter
// of each per manager), the length and terminal fields, and the one place
// where a frame is recorded and sent.
#include <limits>

#include "link/n_cst_wuqmanager.h"
#include "link/n_cst_sockhub.h"
#include "platform/text.h"

namespace wuq {

std::string n_cst_wuqmanager::of_getsequ() {
  // The field has three digits and "000" is never sent: 001 ... 255, 001 ...
  ++ii_sequ;
  if (ii_sequ > 255) ii_sequ = 1;
  return platform::text::zero_pad(ii_sequ, 3);
}

std::int32_t n_cst_wuqmanager::of_getkey() {
  // Keys stay positive: after the largest one the count starts again at 1.
  // From then on a key may still be held by a row that waits (nested waits
  // keep rows for as long as they last), and two rows with one key would
  // take each other's answers: such keys are skipped. The table never holds
  // anything like 2^31 rows, so a free key comes soon.
  const auto next = [this] {
    if (il_key >= std::numeric_limits<std::int32_t>::max() || il_key < 0) {
      il_key = 1;
      keys_wrapped_ = true;
    } else {
      ++il_key;
    }
  };
  next();
  while (keys_wrapped_ && find_pending(il_key) != 0) next();
  return il_key;
}

std::string n_cst_wuqmanager::length_field(std::size_t bytes) {
  return platform::text::zero_pad(static_cast<long long>(bytes), 3);
}

std::optional<std::string> n_cst_wuqmanager::terminal_field(std::int16_t ai_termno) const {
  if (ai_termno < 0 || ai_termno >= static_cast<int>(variant_.digits)) return std::nullopt;
  const auto field = inv_numerical.of_hex(static_cast<std::uint32_t>(ai_termno));
  if (!field || field->size() != 1) return std::nullopt;
  return *field;
}

void n_cst_wuqmanager::send_frame(const std::string& as_agentip, std::uint16_t ai_portno, const WireFrame& frame,
                                  Route route) {
  // A send that fails shows only as missing answers, which the waits report.
  // A messenger that has gone (its window closed) sends nothing, as a
  // messenger without a socket would.
  n_cst_sockhub* messenger = inv_sockhub.get();
  if (messenger == nullptr) return;
  if (route == Route::Broadcast) {
    messenger->of_broadcast(wuq_port, frame.text());
  } else {
    messenger->of_send(as_agentip, ai_portno, frame.text());
  }
}

std::int32_t n_cst_wuqmanager::record_and_send(const std::string& as_agentip, std::uint16_t ai_portno,
                                               const WireFrame& frame, Route route) {
  // The row must exist before the frame leaves: the answer can be dispatched
  // inside the very first wait. A broadcast's answer may come from any
  // address, so its row carries none.
  const std::int32_t ll_pkid = of_pushmsg(route == Route::Broadcast ? std::string(broadcast_agent) : as_agentip,
                                          frame.head, frame.way, frame.func, frame.sequ, frame.length + frame.data);
  send_frame(as_agentip, ai_portno, frame, route);
  return ll_pkid;
}

}  // namespace wuq
