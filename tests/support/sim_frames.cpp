/*
 * Builds the byte texts a simulated switch sends and takes apart the frames a PC sends it. Each
 * builder joins its fields with no separator except the heartbeat's TAB. Ack, response and request
 * are work frames with a fixed function character. A request fills its 3-character field with the
 * data's byte length through zero_pad. parse_pc_frame always keeps the input in raw and fills the
 * parsed fields only when the 12-byte header checks out; escape_bytes renders bytes for messages.
 */
#include "tests/support/sim_frames.h"

#include <cstdio>
#include <initializer_list>

#include "platform/text.h"

namespace wuqtest {

namespace {

// 0-based layout: head plus terminal in bytes 0-4, function byte 5, sequence 6-8, length 9-11, and
// the data from byte 12.
constexpr std::size_t kHeaderBytes = 12;

// An empty field does not count as digits, so a blank sequence or length leaves the frame Raw.
bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (auto p : parts) out.append(p);
  return out;
}

}  // namespace

std::string heartbeat_text(std::string_view version, std::string_view ip,
                           std::string_view port_text) {
  return cat({"htbt", version, ip, "\t", port_text});
}

std::string conf_reply_text(std::string_view func, std::string_view seq, std::string_view text,
                            std::string_view filler) {
  return cat({"confU", func, seq, filler, text});
}

std::string work_frame_text(std::string_view term, std::string_view func, std::string_view seq,
                            std::string_view text, std::string_view filler) {
  return cat({"work", term, func, seq, filler, text});
}

std::string work_ack_text(std::string_view term, std::string_view seq, std::string_view text) {
  // The function character goes before the sequence: term "1", seq "001" and the defaults give
  // "work1^001000ok".
  return work_frame_text(term, "^", seq, text);
}

std::string work_response_text(std::string_view term, std::string_view seq,
                               std::string_view text) {
  return work_frame_text(term, "!", seq, text);
}

std::string work_request_text(std::string_view term, std::string_view seq, std::string_view data) {
  const std::string len = platform::text::zero_pad(static_cast<long long>(data.size()), 3);
  return work_frame_text(term, "?", seq, data, len);
}

std::string wk_frame_text(std::string_view term3, std::string_view func, std::string_view seq,
                          std::string_view text, std::string_view filler) {
  return cat({"wk", term3, func, seq, filler, text});
}

std::string escape_bytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    switch (b) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // Printable ASCII 0x20 to 0x7E is kept as is. Any other byte, such as 0x01, becomes
        // "\x01"; hex[5] holds exactly those four characters and the terminator.
        if (b >= 0x20 && b < 0x7f) {
          out += ch;
        } else {
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(b));
          out += hex;
        }
    }
  }
  return out;
}

// Only the work form "0" and the wk form "000" count; a conf frame is never addressed to all
// terminals.
bool Frame::to_all_terminals() const {
  return (kind == FrameKind::Work && term == "0") || (kind == FrameKind::Wk && term == "000");
}

Frame parse_pc_frame(std::string_view bytes) {
  Frame f;
  f.raw.assign(bytes);
  // This is checked first because the announcement's text matches no frame head, so it would
  // otherwise come back Raw.
  if (bytes == kListenAnnouncement) {
    f.kind = FrameKind::Listen;
    return f;
  }
  // A frame this short keeps kind Raw, with only raw filled.
  if (bytes.size() < kHeaderBytes) return f;

  // Header layout: head, terminal (or direction), function, sequence 7-9,
  // length 10-12; only the head and the terminal width differ between kinds.
  FrameKind kind;
  std::size_t head_len;
  if (bytes.substr(0, 4) == "conf") {
    kind = FrameKind::Conf;
    head_len = 4;
  } else if (bytes.substr(0, 4) == "work") {
    kind = FrameKind::Work;
    head_len = 4;
  } else if (bytes.substr(0, 2) == "wk") {
    kind = FrameKind::Wk;
    head_len = 2;
  } else {
    return f;
  }
  // The terminal width is 5 minus the head length: 1 byte after "work" or "conf", 3 after "wk".
  // For example, "wk007?..." gives term "007".
  const std::string_view term = bytes.substr(head_len, 5 - head_len);
  const std::string_view seq = bytes.substr(6, 3);
  const std::string_view len = bytes.substr(9, 3);
  // Only the wk terminal must be digits; the single work terminal byte and the conf direction are
  // taken as they are.
  if (!all_digits(seq) || !all_digits(len)) return f;
  if (kind == FrameKind::Wk && !all_digits(term)) return f;

  f.kind = kind;
  // Fields are constructed, not assign()ed into: GCC 12 at -O3 reports a
  // false overlapping copy (-Wrestrict) for assign() from a string_view.
  f.head = std::string(bytes.substr(0, head_len));
  f.term = std::string(term);
  f.func = std::string(bytes.substr(5, 1));
  f.seq = std::string(seq);
  f.len = std::string(len);
  f.data = std::string(bytes.substr(kHeaderBytes));
  return f;
}

}  // namespace wuqtest
