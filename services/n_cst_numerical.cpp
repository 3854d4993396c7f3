#include "services/n_cst_numerical.h"

#include "platform/text.h"

namespace services {
namespace {

using platform::Nullable;

// One table serves both digit sets: the 16-digit set is its first 16 entries.
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

// Digit value of one byte (already in capitals) in a set of `base` digits;
// -1 for a byte outside the set.
int digit_value(char c, std::uint32_t base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  else if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
  return (v >= 0 && static_cast<std::uint32_t>(v) < base) ? v : -1;
}

// Most significant digit first, no leading zeros; 0 is "0".
std::string write_in_base(std::uint32_t value, std::uint32_t base) {
  std::string out;
  do {
    out.insert(out.begin(), kDigits[value % base]);
    value /= base;
  } while (value != 0);
  return out;
}

// Reads digits until the first byte outside the set; the value so far is the
// result, wrapping modulo 2^32 as unsigned arithmetic does.
std::uint32_t read_in_base(const std::string& text, std::uint32_t base) {
  std::uint32_t value = 0;
  for (char c : text) {
    const int d = digit_value(c, base);
    if (d < 0) break;
    value = value * base + static_cast<std::uint32_t>(d);
  }
  return value;
}

bool missing_or_empty(const Nullable<std::string>& s) { return !s || s->empty(); }

}  // namespace

Nullable<std::string> n_cst_numerical::of_hex(Nullable<std::uint32_t> aul_decimal) const {
  if (!aul_decimal) return platform::null;
  return write_in_base(*aul_decimal, static_cast<std::uint32_t>(digits_));
}

Nullable<std::string> n_cst_numerical::of_hex(const Nullable<std::string>& as_binary) const {
  if (missing_or_empty(as_binary)) return platform::null;
  return of_hex(of_decimalb(as_binary));
}

Nullable<std::string> n_cst_numerical::of_binary(Nullable<std::uint32_t> aul_decimal) const {
  if (!aul_decimal) return platform::null;
  return write_in_base(*aul_decimal, 2);
}

Nullable<std::string> n_cst_numerical::of_binary(const Nullable<std::string>& as_hex) const {
  if (missing_or_empty(as_hex)) return platform::null;
  return of_binary(of_decimal(as_hex, std::int16_t{1}));
}

Nullable<std::uint32_t> n_cst_numerical::of_bitwiseand(Nullable<std::uint32_t> aul_value1,
                                                       Nullable<std::uint32_t> aul_value2) const {
  if (!aul_value1 || !aul_value2) return platform::null;
  return *aul_value1 & *aul_value2;
}

Nullable<std::uint32_t> n_cst_numerical::of_bitwisenot(Nullable<std::uint32_t> aul_value) const {
  if (!aul_value) return platform::null;
  return ~*aul_value;
}

Nullable<std::uint32_t> n_cst_numerical::of_bitwiseor(Nullable<std::uint32_t> aul_value1,
                                                      Nullable<std::uint32_t> aul_value2) const {
  if (!aul_value1 || !aul_value2) return platform::null;
  return *aul_value1 | *aul_value2;
}

Nullable<std::uint32_t> n_cst_numerical::of_bitwisexor(Nullable<std::uint32_t> aul_value1,
                                                       Nullable<std::uint32_t> aul_value2) const {
  if (!aul_value1 || !aul_value2) return platform::null;
  return *aul_value1 ^ *aul_value2;
}

Nullable<std::uint32_t> n_cst_numerical::of_decimal(const Nullable<std::string>& as_data,
                                                    Nullable<std::int16_t> ai_datatype) const {
  if (missing_or_empty(as_data) || !ai_datatype) return platform::null;
  switch (*ai_datatype) {
    case 0:
      return of_decimalb(as_data);
    case 1:
      // Lower-case letters count as their capitals; nothing is trimmed, so a
      // leading blank reads as 0.
      return read_in_base(platform::text::upper_ascii(*as_data), static_cast<std::uint32_t>(digits_));
    default:
      return platform::null;
  }
}

Nullable<std::uint32_t> n_cst_numerical::of_decimalb(const Nullable<std::string>& as_binary) const {
  if (missing_or_empty(as_binary)) return platform::null;
  return read_in_base(*as_binary, 2);
}

}  // namespace services
