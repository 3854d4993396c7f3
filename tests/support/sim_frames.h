#pragma once
// The wire texts a switch sends, and the switch's reading of the frames a PC
// sends it. Everything is plain byte text: no terminator, no escaping, the
// datagram's length ends the frame. Tests use the builders directly when they
// send from a plain socket.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wuqtest {

inline constexpr std::uint16_t kSwitchPort = 16100;
inline constexpr std::uint16_t kPcPort = 16200;
inline constexpr char kListenAnnouncement[] = "Start Listen......";

// ---- texts a switch sends --------------------------------------------------

// "htbt" + version (exactly as given; a switch's version is 8 characters) +
// address + TAB + port text.
std::string heartbeat_text(std::string_view version, std::string_view ip,
                           std::string_view port_text = "16100");

// "conf" "U" + function digit + sequence + 3 unread characters + reply text.
std::string conf_reply_text(std::string_view func, std::string_view seq, std::string_view text,
                            std::string_view filler = "000");

// "work" + terminal field + function character + sequence + 3 characters +
// text. The function character is "^" (switch acknowledgement), "!"
// (terminal response) or "?" (terminal request).
std::string work_frame_text(std::string_view term, std::string_view func, std::string_view seq,
                            std::string_view text, std::string_view filler = "000");
std::string work_ack_text(std::string_view term, std::string_view seq, std::string_view text = "ok");
std::string work_response_text(std::string_view term, std::string_view seq,
                               std::string_view text = "1");
// A terminal's own request; its 3-character field is the data's byte length.
std::string work_request_text(std::string_view term, std::string_view seq, std::string_view data);

// "wk" + 3-digit terminal + function character + sequence + FOUR unread
// characters + text: the reply text of a wk frame starts at byte 14.
std::string wk_frame_text(std::string_view term3, std::string_view func, std::string_view seq,
                          std::string_view text, std::string_view filler = "0000");

// Bytes made readable for a person: printable ASCII as is, backslash, TAB,
// LF and CR as \\ \t \n \r, every other byte as \xHH.
std::string escape_bytes(std::string_view bytes);

// ---- frames a switch receives ----------------------------------------------

enum class Via { Unicast, Broadcast };

enum class FrameKind {
  Conf,    // "conf" + direction + function digit + sequence + length + data
  Work,    // "work" + terminal char + function char + sequence + length + data
  Wk,      // "wk" + 3-digit terminal + function char + sequence + length + data
  Listen,  // exactly "Start Listen......"
  Raw,     // anything else, or a frame too short or malformed to take apart
};

// One received datagram. `raw` always holds the exact bytes; the parsed
// fields are filled only for Conf, Work and Wk and are empty otherwise.
struct Frame {
  std::size_t index = 0;  // 1-based arrival order at this switch
  Via via = Via::Unicast;
  std::string from_ip;
  std::uint16_t from_port = 0;
  std::string raw;

  FrameKind kind = FrameKind::Raw;
  std::string head;  // "conf", "work" or "wk"
  std::string term;  // conf: the direction ("D"); work: 1 char; wk: 3 digits
  std::string func;  // conf: function digit; work/wk: "?", "!", "^"
  std::string seq;   // 3 digits
  std::string len;   // 3 digits, as sent (not checked against the data)
  std::string data;  // everything after the 12-byte header

  // Terminal 0 addresses every terminal of the switch.
  bool to_all_terminals() const;
};

// Takes a PC frame apart. A frame shorter than its 12-byte header, or whose
// sequence, length or wk terminal are not decimal digits, stays Raw.
Frame parse_pc_frame(std::string_view bytes);

}  // namespace wuqtest
