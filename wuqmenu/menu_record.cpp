#include "wuqmenu/menu_record.h"

#include "services/n_cst_numerical.h"

namespace wuqmenu {

namespace {

// Bytes of the GBK character starting at `i`: two for a lead byte followed
// by a trail byte, else one.
std::size_t gbk_char_size(std::string_view s, std::size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  if (lead < 0x81 || lead == 0xFF || i + 1 >= s.size()) return 1;
  const auto trail = static_cast<unsigned char>(s[i + 1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

std::string terminal_flow(std::string_view progdata) {
  // One left-to-right walk does all four replacements: none of them can make
  // or break an occurrence of another, and "$" is never a GBK trail byte.
  std::string out;
  out.reserve(progdata.size());
  std::size_t i = 0;
  if (!progdata.empty() && progdata.front() == '$') i = 1;
  while (i < progdata.size()) {
    const std::size_t n = gbk_char_size(progdata, i);
    const char c = progdata[i];
    if (n == 1 && c == '\\' && i + 1 < progdata.size() && (progdata[i + 1] == 'a' || progdata[i + 1] == 'n')) {
      out += progdata[i + 1] == 'a' ? '\x07' : '\x0A';
      i += 2;
    } else if (n == 1 && c == '$') {
      out += '\t';
      i += 1;
    } else {
      out.append(progdata.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::string menu_record(long row, const MenuItem& item) {
  std::string record = std::to_string(row - 1);
  record += '\t';
  record += item.fn1.value_or("");
  record += item.fn2.value_or("");
  record += '\t';
  record += item.menuitem.value_or("");
  record += '\t';
  record += terminal_flow(item.progdata.value_or(""));
  return record;
}

RoomEntry read_room_entry(std::string_view entry) {
  RoomEntry e;
  const auto colon = entry.find(':');
  e.room = std::string(trim_blanks(colon == std::string_view::npos ? entry : entry.substr(colon + 1)));
  if (colon == std::string_view::npos || colon == 0) return e;

  static const services::n_cst_numerical numerical(services::TerminalDigits::Base32);
  const auto value = numerical.of_decimal(std::string(entry.substr(0, colon)), std::int16_t{1});
  if (!value) return e;
  if (*value == 0) {
    e.terminal = RoomEntry::everyone;
  } else if (*value < static_cast<std::uint32_t>(numerical.digits())) {
    e.terminal = RoomEntry::usable;
    e.termno = static_cast<std::int16_t>(*value);
  }
  return e;
}

}  // namespace wuqmenu
