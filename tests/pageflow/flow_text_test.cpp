/*
 * Tests the pageflow functions that read and write a stored flow: a lead followed by entries, each
 * introduced by "$". Each entry is a three-byte type marker followed by TAB-separated fields. The
 * tests cover splitting and rejoining, building an entry for each type, reading fields back, a
 * full round trip through a flow, and marker parsing, with non-ASCII text given as GBK bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pageflow/flow_text.h"
#include "platform/codec.h"

using platform::Nullable;
using strings = std::vector<std::string>;

namespace {

// Converts UTF-8 literals into the GBK bytes that stored entries carry.
std::string gbk(const char* utf8) { return platform::codec::utf8_to_gbk(utf8); }

// One case: the stored text (which may be null), the expected lead and entries, and the text that
// joining them gives back.
struct Flow {
  Nullable<std::string> text;
  std::string lead;
  strings entries;
  std::string written_back;  // lead + joined entries, what OK stores
};

}  // namespace

// A lone trailing "$" yields no entry and disappears on rewrite, while "$$" yields one empty entry
// and rewrites as "$". An empty entry between two others is kept in place.
TEST(FlowText, SplitsKeepsLeadAndWritesBack) {
  const std::string p1 = "\\a1\tX";
  const std::string p6 = "\\a6\t" + gbk("安排技师");
  const Flow cases[] = {
      {platform::null, "", {}, ""},
      {"", "", {}, ""},
      {"   ", "   ", {}, "   "},
      {"$", "", {}, ""},
      {"$$", "", {""}, "$"},
      {"$" + p1 + "$", "", {p1}, "$" + p1},
      {"$" + p1 + "$$" + p6, "", {p1, "", p6}, "$" + p1 + "$$" + p6},
      {"$" + p1 + "$" + p6, "", {p1, p6}, "$" + p1 + "$" + p6},
      // Text from elsewhere: what precedes the first "$" is kept whole.
      {"junk", "junk", {}, "junk"},
      {"ab$" + p1, "ab", {p1}, "ab$" + p1},
      {"  $" + p1, "  ", {p1}, "  $" + p1},
  };
  for (const Flow& c : cases) {
    // value_or labels a null text "<null>" in the trace.
    SCOPED_TRACE(c.text.value_or("<null>"));
    EXPECT_EQ(pageflow::split_entries(c.text), c.entries);
    EXPECT_EQ(pageflow::lead_of(c.text), c.lead);
    EXPECT_EQ(pageflow::join_flow(c.lead, c.entries), c.written_back);
  }
}

// build_entry writes the marker, a TAB and the fields up to the type's count: missing fields
// become empty and extras are dropped. Type 6 ignores its fields and always writes the same fixed
// GBK text.
TEST(FlowText, BuildsEntriesOfEveryCreatableType) {
  EXPECT_EQ(pageflow::build_entry(1, {"X"}), "\\a1\tX");
  EXPECT_EQ(pageflow::build_entry(1, {}), "\\a1\t");
  EXPECT_EQ(pageflow::build_entry(4, {"T", ""}), "\\a4\tT\t");
  EXPECT_EQ(pageflow::build_entry(4, {}), "\\a4\t\t");
  EXPECT_EQ(pageflow::build_entry(5, {"", "", ""}), "\\a5\t\t\t");
  EXPECT_EQ(pageflow::build_entry(5, {"a", "b", "c", "ignored"}), "\\a5\ta\tb\tc");
  EXPECT_EQ(pageflow::build_entry(6, {"typed elsewhere"}), "\\a6\t" + gbk("安排技师"));
  EXPECT_EQ(pageflow::build_entry(7, {gbk("标题"), gbk("请稍等")}), "\\a7\t" + gbk("标题") + "\t" + gbk("请稍等"));
  // A P1 page titled X followed by a P6 page.
  EXPECT_EQ(pageflow::join_flow("", {pageflow::build_entry(1, {"X"}), pageflow::build_entry(6, {})}),
            "$\\a1\tX$\\a6\t" + gbk("安排技师"));
}

// For type 2 an entry without a TAB reads as one field holding the whole entry. For type 4 missing
// fields read as empty, and a TAB inside the title shifts the rest into the prompt. Fields beyond
// the count are dropped, and types 6 and 8 read none.
TEST(FlowText, ReadsFieldsTheTwoWays) {
  struct Read {
    int type;
    std::string entry;
    strings fields;
  };
  const Read cases[] = {
      {1, "\\a1\tTitle", {"Title"}},
      {1, "\\a1\tA\tB", {"A\tB"}},  // a P1 title keeps its TAB
      {2, "\\a2", {"\\a2"}},        // no TAB: the whole entry
      {3, "\\a3\t", {""}},
      {4, "\\a4\tT\t", {"T", ""}},  // empty prompt, title intact
      {4, "\\a4\tA\tB\tC", {"A", "B"}},  // a P4 title's TAB moves the rest into the prompt
      {4, "\\a4", {"", ""}},
      {5, "\\a5\t\t\t", {"", "", ""}},
      {5, "\\a5\tt\tp\tl", {"t", "p", "l"}},
      {7, "\\a7\tT\tW\textra", {"T", "W"}},
      {6, "\\a6\tanything", {}},
      {8, "\\a8", {}},
  };
  for (const Read& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(pageflow::read_fields(c.type, c.entry), c.fields);
  }
}

// Each entry built from three fields maps back to its type and reads back its first field_count
// fields; type 6 is skipped. With a bare type 8 marker appended, the flow splits into the same
// entries and rejoins byte for byte.
TEST(FlowText, EveryBuiltEntryReadsBackAndSurvivesTheFlow) {
  const strings fields{gbk("标题"), gbk("第二"), "x\\ny"};
  strings entries;
  for (int type = 1; type <= 7; ++type) {
    const std::string entry = pageflow::build_entry(type, fields);
    EXPECT_EQ(pageflow::type_of_marker(pageflow::marker_of_entry(entry)), type);
    if (type != 6) {
      const strings back = pageflow::read_fields(type, entry);
      EXPECT_EQ(back, strings(fields.begin(), fields.begin() + pageflow::field_count(type))) << type;
    }
    entries.push_back(entry);
  }
  entries.push_back(pageflow::marker(8));
  const std::string flow = pageflow::join_flow("", entries);
  EXPECT_EQ(pageflow::split_entries(flow), entries);
  EXPECT_EQ(pageflow::join_flow(pageflow::lead_of(flow), pageflow::split_entries(flow)), flow);
}

// marker(n) is a backslash, 'a' and the digit, and is empty out of range. type_of_marker gives 0
// for anything but an exact marker, rejecting a BEL byte, a capital letter or a trailing space.
// marker_of_entry returns the part before the TAB, or a short entry unchanged.
TEST(FlowText, MarkersAreThreeStoredBytes) {
  EXPECT_EQ(pageflow::marker(4), std::string("\x5c\x61\x34"));
  EXPECT_EQ(pageflow::marker(0), "");
  EXPECT_EQ(pageflow::marker(9), "");
  for (const char* other : {"", "\\a", "\\a9", "\\a0", "\a4", "\\A4", "\\a4 "}) EXPECT_EQ(pageflow::type_of_marker(other), 0) << other;
  EXPECT_EQ(pageflow::marker_of_entry("\\a"), "\\a");
  EXPECT_EQ(pageflow::marker_of_entry("\\a5\tx"), "\\a5");
}
