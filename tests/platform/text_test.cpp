#include <gtest/gtest.h>

#include <limits>

#include "platform/codec.h"
#include "platform/text.h"

using namespace platform::text;

TEST(Text, PositionsAreOneBasedAndBytewise) {
  EXPECT_EQ(pos("[1.2.3.4:16100] x", "]"), 15u);
  EXPECT_EQ(pos("abcabc", "c", 4), 6u);
  EXPECT_EQ(pos("abc", "d"), 0u);
  EXPECT_EQ(pos("abc", ""), 0u);
  EXPECT_EQ(pos("abc", "a", 4), 0u);
  EXPECT_EQ(pos_nocase("xAy", "a"), 2u);
  EXPECT_TRUE(equal_nocase("AgentIP", "agentip"));
  EXPECT_FALSE(equal_nocase("agentip", "agentip "));
  EXPECT_FALSE(equal_nocase("\xD6\xD0", "\xD6\xF0"));  // GBK bytes are never folded
  EXPECT_EQ(mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(mid("abc", 4), "");
  EXPECT_EQ(mid("abc", 0), "");
  EXPECT_EQ(right("abc", 5), "abc");
  EXPECT_EQ(ltrim_blanks("  \tx "), "\tx ");
}

TEST(Text, CaseMappingLeavesGbkTrailBytesAlone) {
  // "中" in GBK is D6 D0; "文" is CE C4. A trail byte such as 0x61 ('a') in a
  // double-byte character would be changed by any byte-wise mapping, so the
  // mapping covers ASCII only and keeps every byte >= 0x80 as it is.
  const std::string gbk = platform::codec::utf8_to_gbk("中文ab");
  ASSERT_EQ(gbk.size(), 6u);
  EXPECT_EQ(upper_ascii(gbk).substr(0, 4), gbk.substr(0, 4));
  EXPECT_EQ(upper_ascii(gbk).substr(4), "AB");
  EXPECT_EQ(platform::codec::gbk_to_utf8(gbk), "中文ab");
}

TEST(Text, WhatTheOtherCodePageCannotHoldBecomesOneQuestionMarkPerByte) {
  using platform::codec::gbk_holds_utf8;
  using platform::codec::gbk_to_utf8;
  using platform::codec::utf8_to_gbk;
  // U+1F600 has no GBK form: each of its four bytes is skipped as one '?'.
  EXPECT_EQ(utf8_to_gbk("a\xF0\x9F\x98\x80" "b"), "a????b");
  EXPECT_FALSE(gbk_holds_utf8("a\xF0\x9F\x98\x80" "b"));
  EXPECT_TRUE(gbk_holds_utf8("中文ab"));
  // 0xFF is no GBK byte; a lead byte cut off at the end has no character.
  EXPECT_EQ(gbk_to_utf8("a\xFF" "b"), "a?b");
  EXPECT_EQ(gbk_to_utf8("ab\xD6"), "ab?");
  EXPECT_EQ(gbk_to_utf8(utf8_to_gbk("中") + "\xFF" + utf8_to_gbk("文")), "中?文");
}

TEST(Text, NumbersAndPictures) {
  EXPECT_EQ(zero_pad(5), "005");
  EXPECT_EQ(zero_pad(1000), "1000");
  // As the "%0*lld" picture: the sign counts in the width.
  const struct {
    long long value;
    int width;
    const char* text;
  } pictures[] = {{0, 3, "000"}, {-1, 3, "-01"}, {-5, 1, "-5"}, {7, 0, "7"}, {255, 3, "255"},
                  {std::numeric_limits<long long>::min(), 3, "-9223372036854775808"}};
  for (const auto& p : pictures) EXPECT_EQ(zero_pad(p.value, p.width), p.text) << p.value;
  EXPECT_EQ(to_number("16100 "), 16100);
  EXPECT_EQ(to_number(" 12x", -1), -1);
  EXPECT_EQ(to_number("", 7), 7);
  EXPECT_EQ(to_number("-3"), -3);
}

TEST(Text, NumberTooLargeGivesTheFallbackNeverAWrappedValue) {
  // 2^62 is the largest number read; past it every text is refused, also one
  // whose last digit would wrap the value past 2^64 and back into range.
  const struct {
    const char* text;
    long long expect;
  } cases[] = {
      {"4611686018427387904", 4611686018427387904LL},
      {"-4611686018427387904", -4611686018427387904LL},
      {"4611686018427387905", -1},
      {"99999999999999999999", -1},
      {"21048046744073709551", -1},  // wraps to 2601302670364157935
      {"18446744073709551617", -1},  // 2^64 + 1 wraps to 1
  };
  for (const auto& c : cases) EXPECT_EQ(to_number(c.text, -1), c.expect) << c.text;
}
