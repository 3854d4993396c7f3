// Switch configuration: one conf frame per function digit, answered by one
// conf reply.
#include <string>

#include "link/n_cst_wuqmanager.h"

namespace wuq {

// Numbering, recording and sending happen only after the length check passes, so a refused call
// consumes no sequence number. The reply is written only when of_popuprc finds an answer for this
// frame's pending key; on failure the caller's string keeps its old value.
std::int16_t n_cst_wuqmanager::run_conf(const std::string& as_agentip, std::uint16_t ai_portno, char func,
                                        const std::string& data, std::string& reply) {
  // A length the three-digit field cannot hold would shift the data into the
  // header: refuse it before anything is numbered, recorded or sent.
  if (data.size() > max_frame_data) return failure;

  // Functions 0 and 1 reach a switch whose address may not be known yet, so
  // they go to everyone.
  const Route route = func == '0' || func == '1' ? Route::Broadcast : Route::ToSwitch;
  // The way field is always "D" for a conf frame. The dispatcher accepts only conf frames marked
  // "U" and files them under "D", so the answer can find this row.
  const WireFrame out{
      .head = pack_cf,
      .way = "D",
      .func = std::string(1, func),
      .sequ = of_getsequ(),
      .length = length_field(data.size()),
      .data = data,
  };
  // For functions 0 and 1 the row carries broadcast_agent rather than the given address. The
  // dispatcher files conf answers for those functions under the same value, so an answer from any
  // address still matches.
  const std::int32_t ll_pkid = record_and_send(as_agentip, ai_portno, out, route);

  std::string ls_rc;
  if (of_popuprc(ll_pkid, ls_rc) == failure) return failure;
  reply = ls_rc;
  return success;
}

// Succeeds only when the conf answer begins with "ok", in exactly that case. An answer such as
// "OK" or "1" counts as failure even though the exchange itself completed.
std::int16_t n_cst_wuqmanager::set_conf(const std::string& as_agentip, std::uint16_t ai_portno, char func,
                                        const std::string& data) {
  std::string ls_rc;
  if (run_conf(as_agentip, ai_portno, func, data, ls_rc) != success) return failure;
  return ls_rc.starts_with("ok") ? success : failure;
}

std::int16_t n_cst_wuqmanager::of_setmac(const std::string& as_mac) { return set_conf("", wuq_port, '0', as_mac); }

std::int16_t n_cst_wuqmanager::of_setnet(const std::string& as_ip, const std::string& as_netway,
                                         const std::string& as_submask) {
  // The three values are joined with tabs, for example "a", "b" and "c" become "a\tb\tc". Function
  // 1 is broadcast, so no switch address or port is needed.
  return set_conf("", wuq_port, '1', as_ip + '\t' + as_netway + '\t' + as_submask);
}

std::int16_t n_cst_wuqmanager::of_setserver(const std::string& as_agentip, std::uint16_t ai_portno,
                                            const std::string& as_serverip, std::uint16_t ai_port) {
  // The port travels as decimal text after a tab, for example 8000 becomes "\t8000".
  return set_conf(as_agentip, ai_portno, '2', as_serverip + '\t' + std::to_string(ai_port));
}

std::int16_t n_cst_wuqmanager::of_setcommtype(const std::string& as_agentip, std::uint16_t as_portno, char ac_type,
                                              const std::string& as_baudrate) {
  // The type is sent as one character before a tab, for example '1' and "9600" give "1\t9600".
  return set_conf(as_agentip, as_portno, '3', std::string(1, ac_type) + '\t' + as_baudrate);
}

std::int16_t n_cst_wuqmanager::of_setwuqflag(const std::string& as_agentip, std::uint16_t ai_portno,
                                             const std::string& as_wuqflag) {
  return set_conf(as_agentip, ai_portno, '4', as_wuqflag);
}

std::int16_t n_cst_wuqmanager::of_getwuqflag_room(const std::string& as_agentip, std::uint16_t ai_portno,
                                                  std::string& as_flag_room) {
  // With empty data the length field is "000". The switch's whole answer is handed back unparsed.
  return run_conf(as_agentip, ai_portno, '5', "", as_flag_room);
}

std::int16_t n_cst_wuqmanager::of_handshaking(const std::string& as_agentip, std::uint16_t ai_portno,
                                              std::string& as_mac, std::string& as_agentip1, std::string& as_gateway,
                                              std::string& as_subnetmask, std::string& as_serverip,
                                              std::string& as_serverport, char& ac_commtype,
                                              std::string& as_baudrate, std::string& as_pollflag) {
  std::string ls_rc;
  if (run_conf(as_agentip, ai_portno, '6', "", ls_rc) != success) return failure;

  // A short reply fills the leading fields and leaves the rest as the caller
  // had them.
  services::string_array pieces;
  const auto count = inv_string.of_parsetoarray(ls_rc, std::string("\t"), pieces);
  // A missing or non-positive count makes n zero, so no output is overwritten.
  const std::size_t n = count && *count > 0 ? static_cast<std::size_t>(*count) : 0;
  auto piece = [&](std::size_t k) -> const platform::Nullable<std::string>* {
    // k is 1-based. A field counts only if it lies within both the parsed count and the array, and
    // is not null.
    return k <= n && k <= pieces.size() && pieces[k - 1] ? &pieces[k - 1] : nullptr;
  };
  // The seventh field is the communication type, a char, so it has no string slot here.
  std::string* const text_fields[] = {&as_mac,      &as_agentip1,   &as_gateway, &as_subnetmask,
                                      &as_serverip, &as_serverport, nullptr,     &as_baudrate,
                                      &as_pollflag};
  for (std::size_t k = 1; k <= 9; ++k) {
    const auto* p = piece(k);
    if (p == nullptr) continue;
    if (k == 7) {
      // Only the first character is kept, for example "2x" gives '2'. An empty field gives '\0'.
      ac_commtype = (*p)->empty() ? '\0' : (**p)[0];
    } else {
      *text_fields[k - 1] = **p;
    }
  }
  // The call succeeds even when the answer yields no fields at all.
  return success;
}

}  // namespace wuq
