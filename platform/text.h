#pragma once
// Byte-wise text helpers. The engine's text is std::string holding 8-bit GBK
// bytes; every length and position counts bytes and positions are 1-based.
// Case folding touches ASCII letters only: a GBK trail byte can look like an
// ASCII letter, and locale case functions would corrupt double-byte text.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

// Position (1-based) of `needle` in `hay` at or after `start`; 0 when absent
// or when `start` lies outside the text. An empty needle is never found.
std::size_t pos(std::string_view hay, std::string_view needle, std::size_t start = 1);

// As pos, but ASCII letters match regardless of case.
std::size_t pos_nocase(std::string_view hay, std::string_view needle, std::size_t start = 1);

// True when both texts are equal with ASCII letters matched regardless of case.
bool equal_nocase(std::string_view a, std::string_view b);

// `count` bytes from 1-based `start`; clipped to the text, empty when start
// lies past its end or is 0.
std::string mid(std::string_view s, std::size_t start, std::size_t count = std::string_view::npos);
std::string left(std::string_view s, std::size_t count);
std::string right(std::string_view s, std::size_t count);

// Removes leading blanks (code 32 only; TABs stay).
std::string ltrim_blanks(std::string_view s);

// True when the text is empty or holds only blanks (code 32).
bool is_blank(std::string_view s);

// ASCII-only case mapping.
std::string upper_ascii(std::string_view s);
std::string lower_ascii(std::string_view s);

// Decimal number with at least `width` digits, leading zeros ("000" picture).
std::string zero_pad(long long value, int width = 3);

// Reads a decimal number the way the runtime's conversion does: leading and
// trailing blanks skipped, an optional sign, then digits; anything else, or
// nothing to read, gives `fallback`.
long long to_number(std::string_view s, long long fallback = 0);

}  // namespace platform::text
