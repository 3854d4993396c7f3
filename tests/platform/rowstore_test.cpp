/*
 * Checks RowStore, a table whose columns are declared by name, type and initial value. Rows are
 * numbered from 1, columns are found by name without regard to case, and a bad row, name or kind
 * gives -1 or a result whose ok is false. Columns can also be resolved once into TextColumn or
 * NumberColumn handles. The tests show a handle serves any store built from the same definitions
 * and is refused by a store with fewer columns.
 */
#include <gtest/gtest.h>

#include "platform/rowstore.h"

using platform::ColumnDef;
using platform::ColumnType;
using platform::RowStore;

namespace {

// Only timecnt has an initial value (0), which every new row shows; agentip starts null.
RowStore make() {
  return RowStore({{"agentip", ColumnType::String, {}, {}},
                   {"pkid", ColumnType::Long, {}, {}},
                   {"timecnt", ColumnType::Integer, {}, 0}});
}

}  // namespace

TEST(RowStore, AppendReadWriteByCaseInsensitiveName) {
  RowStore s = make();
  // insert_row returns the new row's number, counting from 1.
  EXPECT_EQ(s.insert_row(), 1);
  EXPECT_EQ(s.insert_row(), 2);
  // A set returns 1 on success, whatever the case of the name.
  EXPECT_EQ(s.set_text(2, "AgentIP", std::string("127.0.0.2")), 1);
  EXPECT_EQ(*s.get_text(2, "agentip").value, "127.0.0.2");
  EXPECT_FALSE(s.get_text(1, "agentip").value.has_value());  // null in a new row
  EXPECT_EQ(*s.get_number(1, "TIMECNT").value, 0);             // initial value
  EXPECT_EQ(s.set_number(1, "timecnt", 32768), 1);
  // 32768 is one past the 16-bit maximum, so it is stored as -32768.
  EXPECT_EQ(*s.get_number(1, "timecnt").value, -32768);  // 16-bit column wraps
}

TEST(RowStore, BadRowsAndColumnsAreErrorResults) {
  RowStore s = make();
  s.insert_row();
  // With one row, rows 0 and 2 are both out of range.
  EXPECT_EQ(s.set_text(0, "agentip", std::string("x")), -1);
  EXPECT_EQ(s.set_text(2, "agentip", std::string("x")), -1);
  EXPECT_EQ(s.set_text(1, "nosuch", std::string("x")), -1);
  EXPECT_EQ(s.set_text(1, "pkid", std::string("x")), -1);  // wrong kind
  EXPECT_FALSE(s.get_number(5, "pkid").ok);
  EXPECT_EQ(s.delete_row(3), -1);
  // A start of 0 is out of range and gives -1; a search that merely finds nothing gives 0.
  EXPECT_EQ(s.find([](const RowStore::Row&) { return true; }, 0, 1), -1);
}

TEST(RowStore, FindTakesTheOldestMatchInRangeAndDeleteShifts) {
  RowStore s = make();
  for (int i = 1; i <= 4; ++i) {
    long r = s.insert_row();
    s.set_number(r, "pkid", i);
    s.set_text(r, "agentip", std::string(i % 2 ? "a" : "b"));
  }
  const platform::TextColumn ip = s.text_column("agentip");
  auto is_b = [ip](const RowStore::Row& r) { return r.text(ip) == std::string_view("b"); };
  // Rows 2 and 4 hold "b", so a search from row 1 finds 2.
  EXPECT_EQ(s.find(is_b, 1, s.row_count()), 2);
  // An end past the row count is accepted; from row 3 the first match is 4.
  EXPECT_EQ(s.find(is_b, 3, 100), 4);
  // Range 3 to 3 holds only an "a" row, so the answer is 0, not the error -1.
  EXPECT_EQ(s.find(is_b, 3, 3), 0);
  // Deleting row 2 moves rows 3 and 4 up, so row 2 now holds pkid 3.
  EXPECT_EQ(s.delete_row(2), 1);
  EXPECT_EQ(s.row_count(), 3);
  EXPECT_EQ(*s.get_number(2, "pkid").value, 3);
}

TEST(RowStore, ResolvedColumnsServeEveryStoreOfTheSameDefinitionAndRefuseTheOtherKind) {
  const RowStore defs = make();
  const platform::TextColumn ip = defs.text_column("AgentIP");
  const platform::NumberColumn timecnt = defs.number_column("timecnt");
  RowStore s = make();
  s.insert_row();
  EXPECT_EQ(s.set(1, ip, std::string("127.0.0.2")), 1);
  EXPECT_EQ(s.view(1, ip), std::string_view("127.0.0.2"));
  // platform::null sets the field back to null, which view then reports as no value.
  EXPECT_EQ(s.set_text(1, "agentip", platform::null), 1);
  EXPECT_FALSE(s.view(1, ip).has_value());
  EXPECT_EQ(s.set(1, ip, std::string("127.0.0.3")), 1);
  EXPECT_EQ(s.get(1, timecnt).value, 0);
  EXPECT_EQ(s.set(1, timecnt, 70000), 1);
  // 70000 minus 65536 leaves 4464, the same wrap as a set by name.
  EXPECT_EQ(s.get(1, timecnt).value, 70000 - 65536);  // wraps as by name

  // Unknown names and columns of the other kind resolve to nothing usable;
  // so does a bad row.
  for (const platform::TextColumn bad : {defs.text_column("nosuch"), defs.text_column("pkid")}) {
    EXPECT_FALSE(bad.valid());
    EXPECT_EQ(s.set(1, bad, std::string("x")), -1);
    EXPECT_FALSE(s.get(1, bad).ok);
    EXPECT_FALSE(s.view(1, bad).has_value());
  }
  EXPECT_FALSE(defs.number_column("agentip").valid());
  EXPECT_EQ(s.set(2, ip, std::string("x")), -1);
  EXPECT_FALSE(s.get(0, timecnt).ok);

  // A column resolved on a wider store is refused here, not read past the row.
  RowStore narrow({{"agentip", ColumnType::String, {}, {}}});
  narrow.insert_row();
  EXPECT_EQ(narrow.set(1, timecnt, 1), -1);
  EXPECT_FALSE(narrow.get(1, timecnt).ok);
}
