// The numeric texts that come off the wire: terminal digits in both digit
// sets, binary text, and the decimal reader behind sequence numbers, wk
// terminal numbers and heartbeat ports.
// Properties: numbers survive a trip through their text; a text reads as its
// longest valid prefix, modulo 2^32; the bitwise helpers agree with the
// machine's; the decimal reader either reads the whole text exactly or gives
// its fallback, never a wrapped value.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "services/n_cst_numerical.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz::check;

// Digit value in a set of `base` digits ("0"-"9", then letters either case);
// -1 outside the set.
int digit(char c, unsigned base) {
  int v = -1;
  if (c >= '0' && c <= '9') v = c - '0';
  if (c >= 'A' && c <= 'Z') v = c - 'A' + 10;
  if (c >= 'a' && c <= 'z') v = c - 'a' + 10;
  return v >= 0 && static_cast<unsigned>(v) < base ? v : -1;
}

void check_digit_set(services::TerminalDigits set, std::uint32_t n, const std::string& text) {
  const services::n_cst_numerical num(set);
  const unsigned base = set == services::TerminalDigits::Base32 ? 32 : 16;

  const auto hex = num.of_hex(n);
  check(hex && !hex->empty() && (hex->size() == 1 || (*hex)[0] != '0'), "written form has no leading zero");
  check(num.of_decimal(*hex, std::int16_t{1}) == n, "of_decimal reads of_hex back");
  check(num.of_decimalb(*num.of_binary(n)) == n, "binary text reads back");
  check(num.of_hex(*num.of_binary(n)) == hex, "binary text rewritten in terminal digits");

  const auto read = num.of_decimal(text, std::int16_t{1});
  if (text.empty()) {
    check(!read, "empty text reads as null");
    return;
  }
  std::uint32_t expect = 0;
  for (char c : text) {
    const int d = digit(c, base);
    if (d < 0) break;
    expect = expect * base + static_cast<std::uint32_t>(d);
  }
  check(read == expect, "text reads as its valid prefix, modulo 2^32");
  check(num.of_decimal(text, std::int16_t{2}) == platform::null, "unknown kind gives null");
}

void check_bitwise(std::uint32_t a, std::uint32_t b) {
  const services::n_cst_numerical num;
  check(num.of_bitwiseand(a, b) == (a & b), "and");
  check(num.of_bitwiseor(a, b) == (a | b), "or");
  check(num.of_bitwisexor(a, b) == (a ^ b), "xor");
  check(num.of_bitwisenot(a) == static_cast<std::uint32_t>(~a), "not");
}

// Blanks, an optional sign, 1 to `max_digits` digits, blanks.
bool plain_number(std::string_view s, std::size_t max_digits) {
  std::size_t i = s.find_first_not_of(' ');
  const std::size_t end = s.find_last_not_of(' ');
  if (i == std::string_view::npos) return false;
  if (s[i] == '+' || s[i] == '-') ++i;
  if (i > end) return false;
  const std::string_view digits = s.substr(i, end + 1 - i);
  return digits.size() <= max_digits && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

void check_decimal_reader(const std::string& text) {
  // Two fallbacks tell a real read from a refusal.
  const long long a = platform::text::to_number(text, -7), b = platform::text::to_number(text, -8);
  const bool refused = a == -7 && b == -8;
  check(refused || a == b, "a read does not depend on the fallback");
  if (plain_number(text, 18)) {
    check(!refused && a == std::stoll(text), "a plain number of up to 18 digits reads exactly");
    return;
  }
  if (refused) return;
  // Anything read must be the text's number exactly: no wrap past 64 bits.
  std::string digits = text.substr(text.find_first_not_of(" +-"));
  digits.erase(digits.find_last_not_of(' ') + 1);
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
  std::string shown = std::to_string(a < 0 ? -a : a);
  check(plain_number(text, std::string_view::npos) && shown == digits, "a read value is the text's number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto n = in.ConsumeIntegral<std::uint32_t>();
  const auto m = in.ConsumeIntegral<std::uint32_t>();
  const std::string text = in.ConsumeRemainingBytesAsString();
  check_digit_set(services::TerminalDigits::Base32, n, text);
  check_digit_set(services::TerminalDigits::Base16, n, text);
  check_bitwise(n, m);
  check_decimal_reader(text);
  return 0;
}
