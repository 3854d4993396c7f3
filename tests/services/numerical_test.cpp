/*
 * Tests n_cst_numerical's conversions between unsigned 32-bit numbers and text in a terminal digit
 * set (base 32 with digits 0-9A-V, or base 16 with digits 0-F), in binary, and between binary text
 * and digit text, plus its bitwise operations. Tests build the object, for a digit set where it
 * matters, and compare results through show(), so a null and a value print distinctly when a check
 * fails. Reading stops at the first byte outside the expected digits and values wrap modulo 2^32.
 * A null or empty input, or an unknown kind, gives null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "services/n_cst_numerical.h"

using platform::Nullable;
using services::n_cst_numerical;
using services::TerminalDigits;

namespace {

// Shorthands for the two digit sets; casting either one to an unsigned gives its base, 32 or 16,
// which the round-trip test relies on.
constexpr auto k32 = TerminalDigits::Base32;
constexpr auto k16 = TerminalDigits::Base16;
// Default-constructed Nullables: the null number and the null text that every null-input case
// expects.
const Nullable<std::uint32_t> kNoNumber;
const Nullable<std::string> kNoText;

// Renders a Nullable as quoted text, a number or null, so a failed EXPECT_EQ names both sides
// readably.
std::string show(const Nullable<std::string>& s) { return s ? "\"" + *s + "\"" : "null"; }
std::string show(const Nullable<std::uint32_t>& v) { return v ? std::to_string(*v) : "null"; }

}  // namespace

TEST(Numerical, HexWritesEachDigitSet) {
  struct Case { TerminalDigits set; std::uint32_t value; const char* text; };
  // Base 32 writes 10 to 31 as A to V, so 1000 = 31*32 + 8 is "V8". 2^32-1 takes seven digits,
  // because its 32 bits split as 2 + 6*5, giving 3 followed by six Vs.
  const Case cases[] = {
      {k32, 0, "0"},          {k32, 10, "A"},    {k32, 31, "V"},          {k32, 32, "10"},
      {k32, 63, "1V"},        {k32, 1000, "V8"}, {k32, 1024, "100"},      {k32, 4294967295u, "3VVVVVV"},
      {k16, 0, "0"},          {k16, 15, "F"},    {k16, 31, "1F"},         {k16, 32, "20"},
      {k16, 255, "FF"},       {k16, 4294967295u, "FFFFFFFF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(n_cst_numerical(c.set).of_hex(Nullable<std::uint32_t>(c.value))), show(std::string(c.text)))
        << "base " << static_cast<unsigned>(c.set) << " value " << c.value;
  }
  // A null number gives null text in both sets, not "0".
  EXPECT_EQ(n_cst_numerical(k32).of_hex(kNoNumber), kNoText);
  EXPECT_EQ(n_cst_numerical(k16).of_hex(kNoNumber), kNoText);
}

TEST(Numerical, DecimalKindOneReadsUntilTheFirstForeignByte) {
  struct Case { TerminalDigits set; const char* text; std::uint32_t value; };
  // Kind 1 reads digits of the set, lower case counting as upper, up to the first byte outside the
  // set, so "2:" is 2. A leading blank or a foreign first byte gives 0, not null. Values wrap
  // modulo 2^32, so "4000000" in base 32 (4*32^6 = 2^32) and "100000000" in base 16 both read 0.
  const Case cases[] = {
      {k32, "1V", 63},  {k32, "v", 31},          {k32, "10", 32},        {k32, "2:", 2},
      {k32, ":", 0},    {k32, "ZZ", 0},          {k32, "W", 0},          {k32, "1f", 47},
      {k32, " 1", 0},   {k32, "4000000", 0},     {k32, "3VVVVVV", 4294967295u},
      {k16, "1f", 31},  {k16, "G", 0},           {k16, "1G", 1},         {k16, "v", 0},
      {k16, "FFFFFFFF", 4294967295u},            {k16, "100000000", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(show(n_cst_numerical(c.set).of_decimal(std::string(c.text), std::int16_t{1})),
              show(Nullable<std::uint32_t>(c.value)))
        << "base " << static_cast<unsigned>(c.set) << " text \"" << c.text << "\"";
  }
}

TEST(Numerical, EveryTerminalNumberOfTheSetIsOneCharacterAndReadsBack) {
  for (TerminalDigits set : {k32, k16}) {
    const n_cst_numerical num(set);
    const auto base = static_cast<std::uint32_t>(set);
    // Every value below the base writes as one digit and reads back unchanged; the base itself is
    // the first value that needs two digits.
    for (std::uint32_t t = 0; t < base; ++t) {
      const Nullable<std::string> wire = num.of_hex(Nullable<std::uint32_t>(t));
      ASSERT_TRUE(wire.has_value());
      EXPECT_EQ(wire->size(), 1u) << "terminal " << t;
      EXPECT_EQ(num.of_decimal(wire, std::int16_t{1}), Nullable<std::uint32_t>(t)) << "terminal " << t;
    }
    EXPECT_EQ(num.of_hex(Nullable<std::uint32_t>(base))->size(), 2u);
  }
}

TEST(Numerical, DecimalNullsAndKinds) {
  for (TerminalDigits set : {k32, k16}) {
    const n_cst_numerical num(set);
    // Null or empty text, and any kind other than 0 or 1 (null, 2, -1), give null. Kind 0 reads
    // the text as binary, so "101" is 5, and a text with no digit of its own still reads 0.
    EXPECT_EQ(num.of_decimal(kNoText, std::int16_t{1}), kNoNumber);
    EXPECT_EQ(num.of_decimal(std::string(), std::int16_t{1}), kNoNumber);
    EXPECT_EQ(num.of_decimal(std::string("1"), Nullable<std::int16_t>()), kNoNumber);
    EXPECT_EQ(num.of_decimal(std::string("1"), std::int16_t{2}), kNoNumber);
    EXPECT_EQ(num.of_decimal(std::string("1"), std::int16_t{-1}), kNoNumber);
    EXPECT_EQ(num.of_decimal(std::string("101"), std::int16_t{0}), Nullable<std::uint32_t>(5));
    EXPECT_EQ(num.of_decimal(std::string(":"), std::int16_t{0}), Nullable<std::uint32_t>(0));
  }
}

TEST(Numerical, BinaryText) {
  const n_cst_numerical num;
  struct Read { const char* text; std::uint32_t value; };
  // Binary reading stops at the first byte other than 0 or 1, so "12" is 1 and "2" is 0; the
  // 33-digit 2^32 wraps to 0.
  const Read reads[] = {
      {"101", 5}, {"12", 1}, {"2", 0}, {"0", 0},
      {"11111111111111111111111111111111", 4294967295u},
      {"100000000000000000000000000000000", 0},  // 2^32 wraps
  };
  for (const Read& r : reads)
    EXPECT_EQ(show(num.of_decimalb(std::string(r.text))), show(Nullable<std::uint32_t>(r.value))) << r.text;
  EXPECT_EQ(num.of_decimalb(kNoText), kNoNumber);
  EXPECT_EQ(num.of_decimalb(std::string()), kNoNumber);

  // Written binary has no leading zeros, and 0 is a single "0".
  EXPECT_EQ(num.of_binary(Nullable<std::uint32_t>(0)), Nullable<std::string>("0"));
  EXPECT_EQ(num.of_binary(Nullable<std::uint32_t>(5)), Nullable<std::string>("101"));
  EXPECT_EQ(num.of_binary(Nullable<std::uint32_t>(4294967295u)), Nullable<std::string>(std::string(32, '1')));
  EXPECT_EQ(num.of_binary(kNoNumber), kNoText);
}

TEST(Numerical, TextToTextGoesThroughTheDigitSet) {
  struct Case { TerminalDigits set; const char* binary; const char* digits; };
  // Text-to-text conversion goes from binary to a number to digits: "11111" is 31, which is V in
  // base 32 but 1F in base 16. A non-binary "2" reads as 0 and is written "0".
  const Case hex_cases[] = {{k32, "11111", "V"}, {k16, "11111", "1F"}, {k32, "2", "0"}, {k16, "100000", "20"}};
  for (const Case& c : hex_cases)
    EXPECT_EQ(show(n_cst_numerical(c.set).of_hex(std::string(c.binary))), show(std::string(c.digits)))
        << c.binary;

  // The reverse direction accepts lower case. A digit foreign to the set, such as V in base 16,
  // reads as 0 and becomes "0".
  const Case binary_cases[] = {{k32, "11111", "V"}, {k32, "11111", "v"}, {k16, "1111", "F"}, {k16, "0", "V"}};
  for (const Case& c : binary_cases)
    EXPECT_EQ(show(n_cst_numerical(c.set).of_binary(std::string(c.digits))), show(std::string(c.binary)))
        << c.digits;

  for (TerminalDigits set : {k32, k16}) {
    const n_cst_numerical num(set);
    // Null or empty text gives null in both directions.
    EXPECT_EQ(num.of_hex(kNoText), kNoText);
    EXPECT_EQ(num.of_hex(std::string()), kNoText);
    EXPECT_EQ(num.of_binary(kNoText), kNoText);
    EXPECT_EQ(num.of_binary(std::string()), kNoText);
  }
}

TEST(Numerical, BitwiseOperations) {
  const n_cst_numerical num;
  struct Case { std::uint32_t a, b, band, bor, bxor; };
  const Case cases[] = {
      {0, 4294967295u, 0, 4294967295u, 4294967295u},
      {0, 0, 0, 0, 0},
      {6, 3, 2, 7, 5},
      {12, 10, 8, 14, 6},
      {0x80000001u, 0x80000000u, 0x80000000u, 0x80000001u, 1},
  };
  for (const Case& c : cases) {
    const Nullable<std::uint32_t> a(c.a), b(c.b);
    EXPECT_EQ(num.of_bitwiseand(a, b), Nullable<std::uint32_t>(c.band)) << c.a << " & " << c.b;
    EXPECT_EQ(num.of_bitwiseor(a, b), Nullable<std::uint32_t>(c.bor)) << c.a << " | " << c.b;
    EXPECT_EQ(num.of_bitwisexor(a, b), Nullable<std::uint32_t>(c.bxor)) << c.a << " ^ " << c.b;
  }
  EXPECT_EQ(num.of_bitwisenot(Nullable<std::uint32_t>(0)), Nullable<std::uint32_t>(4294967295u));
  EXPECT_EQ(num.of_bitwisenot(Nullable<std::uint32_t>(5)), Nullable<std::uint32_t>(4294967290u));

  const Nullable<std::uint32_t> one(1);
  // Null on either side gives null; it is never treated as 0.
  EXPECT_EQ(num.of_bitwiseand(kNoNumber, one), kNoNumber);
  EXPECT_EQ(num.of_bitwiseand(one, kNoNumber), kNoNumber);
  EXPECT_EQ(num.of_bitwiseor(kNoNumber, one), kNoNumber);
  EXPECT_EQ(num.of_bitwisexor(one, kNoNumber), kNoNumber);
  EXPECT_EQ(num.of_bitwisenot(kNoNumber), kNoNumber);
}
