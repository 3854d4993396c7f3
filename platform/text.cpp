/*
 * Implements the byte-wise helpers over std::string_view: the searches convert between the
 * interface's 1-based positions and 0-based offsets, the case-insensitive comparisons fold through
 * upper1, which changes only a to z, and the numeric helpers format and parse decimal text without
 * locale or streams.
 */
#include "platform/text.h"

#include <algorithm>
#include <charconv>

namespace platform::text {
namespace {

char upper1(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower1(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Naive scan behind pos_nocase; it keeps pos's rules (0 for an empty needle, a start of 0 or past
// the end) and returns i + 1 to turn the 0-based hit into a position.
template <class Eq>
std::size_t find_from(std::string_view hay, std::string_view needle, std::size_t start, Eq eq) {
  if (needle.empty() || start == 0 || start > hay.size()) return 0;
  if (needle.size() > hay.size()) return 0;
  for (std::size_t i = start - 1; i + needle.size() <= hay.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && eq(hay[i + k], needle[k])) ++k;
    if (k == needle.size()) return i + 1;
  }
  return 0;
}

}  // namespace

// Searches from offset start - 1: pos("abcabc", "c", 4) starts at offset 3 and returns 6.
std::size_t pos(std::string_view hay, std::string_view needle, std::size_t start) {
  if (needle.empty() || start == 0 || start > hay.size()) return 0;
  const std::size_t i = hay.find(needle, start - 1);
  return i == std::string_view::npos ? 0 : i + 1;
}

std::size_t pos_nocase(std::string_view hay, std::string_view needle, std::size_t start) {
  return find_from(hay, needle, start, [](char a, char b) { return upper1(a) == upper1(b); });
}

bool equal_nocase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return upper1(x) == upper1(y); });
}

std::string mid(std::string_view s, std::size_t start, std::size_t count) {
  if (start == 0 || start > s.size()) return {};
  return std::string(s.substr(start - 1, count));
}

std::string left(std::string_view s, std::size_t count) { return std::string(s.substr(0, count)); }

// A count at or beyond the size gives the whole text, which also keeps size() - count from
// wrapping below zero.
std::string right(std::string_view s, std::size_t count) {
  if (count >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - count));
}

std::string ltrim_blanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

bool is_blank(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}

std::string upper_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = upper1(c);
  return out;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = lower1(c);
  return out;
}

std::string zero_pad(long long value, int width) {
  // Every frame's sequence and length fields pass here: no formatted output.
  // As printf's "%0*lld": the sign counts in the width, zeros follow it.
  const bool negative = value < 0;
  // Negated in unsigned arithmetic so the most negative long long still gives its magnitude.
  const unsigned long long magnitude =
      negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  // count includes the sign, so zero_pad(-5, 3) gives "-05", and zero_pad(1234, 3) stays "1234"
  // because width only adds zeros.
  const auto count = static_cast<int>(end - digits) + (negative ? 1 : 0);
  std::string out;
  if (negative) out += '-';
  if (width > count) out.append(static_cast<std::size_t>(width - count), '0');
  out.append(digits, end);
  return out;
}

long long to_number(std::string_view s, long long fallback) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  if (i == n) return fallback;
  bool negative = false;
  if (s[i] == '+' || s[i] == '-') {
    negative = s[i] == '-';
    ++i;
  }
  if (i == n) return fallback;
  // Refused before the step that would pass the limit, so no digit can wrap
  // the value back into range.
  constexpr unsigned long long limit = 1ull << 62;
  unsigned long long value = 0;
  for (; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return fallback;
    const auto digit = static_cast<unsigned>(s[i] - '0');
    // The digit is taken only if value * 10 + digit stays at or below the limit, so magnitudes up
    // to 2^62 are read and larger ones give fallback.
    if (value > (limit - digit) / 10u) return fallback;
    value = value * 10u + digit;
  }
  return negative ? -static_cast<long long>(value) : static_cast<long long>(value);
}

}  // namespace platform::text
