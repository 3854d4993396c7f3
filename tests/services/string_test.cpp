/*
 * Checks n_cst_string's search in, and splitting into, a string_array of nullable strings.
 * of_arraysearch returns the 1-based position of the first exact match, or 0. of_parsetoarray and
 * of_parsetoarray_distinct store pieces from position 1 of the caller's array and return how many
 * they stored. When they return null or 0, the array is left untouched. Each Split row gives the
 * inputs, the array before the call, and the expected count and array, and describe() names these
 * in failure messages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/codec.h"
#include "services/n_cst_string.h"

using platform::Nullable;
using services::n_cst_string;
using services::string_array;

namespace {

const Nullable<std::string> kNoText;
const Nullable<std::int32_t> kNoCount;

// Prints every element, null as null, each followed by a comma, so arrays that differ only in a
// null or an empty string print differently.
std::string show(const string_array& arr) {
  std::string out = "{";
  for (const auto& e : arr) out += (e ? "\"" + *e + "\"" : std::string("null")) + ",";
  return out + "}";
}

// One split: source, delimiter, the array passed in, then the count and the
// array expected back.
struct Split {
  Nullable<std::string> source;
  Nullable<std::string> delimiter;
  string_array before;
  Nullable<std::int32_t> count;
  string_array after;
};

std::string describe(const Split& c) {
  return "source " + (c.source ? "\"" + *c.source + "\"" : std::string("null")) + " delimiter " +
         (c.delimiter ? "\"" + *c.delimiter + "\"" : std::string("null")) + " into " + show(c.before);
}

}  // namespace

TEST(StringService, ArraySearchIsExactAndSkipsNulls) {
  const n_cst_string str;
  const string_array aba{"a", "b", "a"};
  // Comparison is sensitive to case and blanks, and null elements are passed over. A null target
  // matches nothing, not even a null element, and an empty target matches only an empty element.
  EXPECT_EQ(str.of_arraysearch({}, std::string("a")), 0);
  EXPECT_EQ(str.of_arraysearch(aba, std::string("a")), 1);
  EXPECT_EQ(str.of_arraysearch(aba, std::string("b")), 2);
  EXPECT_EQ(str.of_arraysearch(aba, std::string("A")), 0);
  EXPECT_EQ(str.of_arraysearch({"abc"}, std::string("abc ")), 0);
  EXPECT_EQ(str.of_arraysearch({platform::null, "x"}, std::string("x")), 2);
  EXPECT_EQ(str.of_arraysearch({platform::null, ""}, kNoText), 0);
  EXPECT_EQ(str.of_arraysearch({platform::null, ""}, std::string()), 2);
}

TEST(StringService, ArraySearchCoversOnlyThePositionsA16BitResultCanName) {
  const n_cst_string str;
  // Only positions up to 32767, the largest a signed 16-bit result holds, are searched, so a match
  // at 32768 or beyond reports 0.
  string_array big(40000, std::string("-"));
  big[32766] = "last";   // position 32767
  big[32767] = "beyond"; // position 32768
  EXPECT_EQ(str.of_arraysearch(big, std::string("last")), 32767);
  EXPECT_EQ(str.of_arraysearch(big, std::string("beyond")), 0);
}

TEST(StringService, ParseToArray) {
  const n_cst_string str;
  // A null source or delimiter gives a null count, and an empty or spaces-only source gives 0.
  // Pieces keep their blanks, and a delimiter at the very end adds no empty piece. The delimiter
  // matches without regard to case and may be several bytes long.
  const Split cases[] = {
      {kNoText, "\t", {"keep"}, kNoCount, {"keep"}},
      {"a\tb", kNoText, {"keep"}, kNoCount, {"keep"}},
      {"", "\t", {"keep"}, 0, {"keep"}},
      {"   ", "\t", {"keep"}, 0, {"keep"}},
      {"abc", "\t", {}, 1, {"abc"}},
      {"  abc ", "\t", {}, 1, {"  abc "}},
      {"1:101\t2:102 ", "\t", {}, 2, {"1:101", "2:102 "}},
      {"a\t\tb\t", "\t", {}, 3, {"a", "", "b"}},
      {"\ta", "\t", {}, 2, {"", "a"}},
      {"\t", "\t", {}, 1, {""}},  // a TAB is not a blank
      {"a\t\t", "\t", {}, 2, {"a", ""}},
      {"xAy", "a", {}, 2, {"x", "y"}},
      {"a--b", "--", {}, 2, {"a", "b"}},
      {"$\a1\tx$\a2\t", "$", {}, 3, {"", "\a1\tx", "\a2\t"}},
      // Pieces overwrite from position 1; what lies above the count stays.
      {"a,b", ",", {"1", "2", "3", "4"}, 2, {"a", "b", "3", "4"}},
      {"z", ",", {platform::null, "2"}, 1, {"z", "2"}},
      // Nothing to split at: refused, array untouched.
      {"abc", "", {"keep"}, kNoCount, {"keep"}},
      {"   ", "", {"keep"}, 0, {"keep"}},
  };
  for (const Split& c : cases) {
    string_array arr = c.before;
    EXPECT_EQ(str.of_parsetoarray(c.source, c.delimiter, arr), c.count) << describe(c);
    EXPECT_EQ(show(arr), show(c.after)) << describe(c);
  }
}

TEST(StringService, ParseToArrayKeepsDoubleByteTextWhole) {
  const n_cst_string str;
  const std::string room = platform::codec::utf8_to_gbk("1:大堂");
  const std::string office = platform::codec::utf8_to_gbk("2:办公室 ");
  string_array arr;
  // Both pieces come back byte for byte, including the double-byte names and the second piece's
  // trailing blank.
  EXPECT_EQ(str.of_parsetoarray(room + "\t" + office, std::string("\t"), arr), 2);
  EXPECT_EQ(show(arr), show({room, office}));
}

TEST(StringService, ParseToArrayDistinct) {
  const n_cst_string str;
  // Repeated pieces are dropped, and the count covers only the pieces stored. Pieces compare
  // case-sensitively, while the delimiter still matches in any case.
  const Split cases[] = {
      {"a,b,a", ",", {}, 2, {"a", "b"}},
      {"a,,b,,", ",", {}, 3, {"a", "", "b"}},
      {",a", ",", {}, 2, {"", "a"}},
      {"A,a", ",", {}, 2, {"A", "a"}},
      {"xAy", "a", {}, 2, {"x", "y"}},
      {"a--b", "--", {}, 2, {"a", "b"}},
      // Without the delimiter the whole source goes to position 1, untested.
      {"a", ",", {"z", "a"}, 1, {"a", "a"}},
      {"   ", ",", {"keep"}, 0, {"keep"}},
      {"", ",", {"keep"}, 0, {"keep"}},
      {"a,b", kNoText, {"keep"}, kNoCount, {"keep"}},
      {kNoText, ",", {"keep"}, kNoCount, {"keep"}},
      {"a,b", "", {"keep"}, kNoCount, {"keep"}},
      // The duplicate test sees the caller's elements, above the count too.
      {"a,b", ",", {"x", "a"}, 1, {"b", "a"}},
      // ... and the array as it stands after each store: "p" is overwritten
      // by "s" first, so the later "p" is no longer a duplicate.
      {"s,p", ",", {"p", "q", "r"}, 2, {"s", "p", "r"}},
      {"a,b", ",", {platform::null}, 2, {"a", "b"}},
  };
  for (const Split& c : cases) {
    string_array arr = c.before;
    EXPECT_EQ(str.of_parsetoarray_distinct(c.source, c.delimiter, arr), c.count) << describe(c);
    EXPECT_EQ(show(arr), show(c.after)) << describe(c);
  }
}
