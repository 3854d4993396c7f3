#include "wuqset/settings_form.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "services/n_cst_string.h"

namespace wuqset {

namespace {

template <std::size_t N>
std::string joined(const std::array<std::string, N>& parts, char separator) {
  std::string out = parts[0];
  for (std::size_t k = 1; k < N; ++k) {
    out += separator;
    out += parts[k];
  }
  return out;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool all_digits(std::string_view s) { return std::all_of(s.begin(), s.end(), is_digit); }

// The value of a text of 1 to `width` decimal digits.
std::optional<unsigned long> decimal(std::string_view s, std::size_t width) {
  if (s.empty() || s.size() > width || !all_digits(s)) return std::nullopt;
  unsigned long value = 0;
  for (const char c : s) value = value * 10 + static_cast<unsigned long>(c - '0');
  return value;
}

// The k-th piece of `text` split at `delimiter` into the boxes `parts`; a box
// without its piece is emptied, pieces beyond the boxes are not read.
template <std::size_t N>
void fill_parts(const std::string& text, const char* delimiter, std::array<std::string, N>& parts) {
  services::string_array pieces;
  const auto count = services::n_cst_string().of_parsetoarray(text, std::string(delimiter), pieces);
  const std::size_t n = count && *count > 0 ? static_cast<std::size_t>(*count) : 0;
  for (std::size_t k = 0; k < N; ++k) {
    const bool present = k < n && k < pieces.size() && pieces[k].has_value();
    parts[k] = present ? *pieces[k] : std::string();
  }
}

// Every received text ends with one blank, which the reply's last field
// holds: the last one the engine filled, as every field starts empty. When
// the type is that field, its one character took the blank's place.
void drop_received_blank(ReadBack& reply) {
  std::string* const fields[] = {&reply.mac,       &reply.ip,          &reply.gateway, &reply.netmask,
                                 &reply.server_ip, &reply.server_port, nullptr,        &reply.baud,
                                 &reply.poll_flag};
  for (auto k = std::size(fields); k-- > 0;) {
    std::string* field = fields[k];
    if (field == nullptr) {
      if (reply.comm_type != '\0') return;
      continue;
    }
    if (field->empty()) continue;
    if (field->back() == ' ') field->pop_back();
    return;
  }
}

}  // namespace

std::string dotted(const Octets& parts) { return joined(parts, '.'); }

std::string mac_text(const MacParts& parts) { return joined(parts, '-'); }

std::string poll_flag(const std::array<bool, 15>& polled) {
  std::string flag;
  for (const bool p : polled) flag += p ? '1' : '0';
  return flag;
}

char comm_type(bool wired) { return wired ? '0' : '1'; }

bool complete_address(const Octets& parts) {
  return std::all_of(parts.begin(), parts.end(), [](const std::string& p) {
    const auto v = decimal(p, 3);
    return v && *v <= 255;
  });
}

bool complete_mac(const MacParts& parts) {
  return std::all_of(parts.begin(), parts.end(),
                     [](const std::string& p) { return p.size() == 2 && is_hex(p[0]) && is_hex(p[1]); });
}

std::optional<std::uint16_t> port_number(std::string_view text) {
  const auto v = decimal(text, 5);
  if (!v || *v == 0 || *v > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*v);
}

void apply_read_back(ReadBack reply, SettingsForm& form) {
  drop_received_blank(reply);
  fill_parts(reply.mac, "-", form.mac);
  fill_parts(reply.server_ip, ".", form.server_ip);
  form.server_port = reply.server_port;
  fill_parts(reply.ip, ".", form.ip);
  fill_parts(reply.gateway, ".", form.gateway);
  fill_parts(reply.netmask, ".", form.netmask);
  form.wired = reply.comm_type == '0';
  form.baud = reply.baud;
  for (std::size_t i = 0; i < form.polled.size(); ++i)
    form.polled[i] = i < reply.poll_flag.size() && reply.poll_flag[i] == '1';
}

}  // namespace wuqset
