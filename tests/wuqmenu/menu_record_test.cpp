// What the download makes of an item and of a room-list entry.
#include <gtest/gtest.h>

#include <string>

#include "wuqmenu/menu_record.h"

namespace wuqmenu {
namespace {

using platform::null;

// A "$" turns into a TAB, except as the very first byte, where it is dropped. A "\a" turns into
// byte 0x07 and a "\n" into a line break. Bytes a conversion produces are not read again. After a
// GBK lead byte, the next byte is taken with it, so a 0x5C trail byte starts no marker.
TEST(TerminalFlow, ConvertsMarkersDollarsAndLineBreaksOnlyWhereTheyStand) {
  struct Case {
    const char* label;
    std::string in;
    std::string want;
  };
  const Case cases[] = {
      {"empty", "", ""},
      {"one page", "$\\a1\tTitle", "\x07" "1\tTitle"},
      {"two pages", "$\\a4\tT\tR$\\a7\tU\tW", "\x07" "4\tT\tR\t\x07" "7\tU\tW"},
      {"no leading dollar keeps its first byte", "x$\\a1", "x\t\x07" "1"},
      {"two dollars become one TAB", "$$\\a2", "\t\x07" "2"},
      {"line break inside a field", "$\\a6\tL1\\nL2", "\x07" "6\tL1\nL2"},
      {"other backslashes pass", "\\q\\\\x\\", "\\q\\\\x\\"},
      {"backslash before a marker", "\\\\a", "\\\x07"},
      {"inserted bytes start nothing", "\\a\\n$", "\x07\n\t"},
      // The trail byte 0x5C of a double-byte character is no backslash.
      {"GBK trail byte 0x5C before a", "$\xB1\x5C" "a\\a3", "\xB1\x5C" "a\x07" "3"},
      {"GBK trail byte 0x5C before n", "\xD5\x5Cn", "\xD5\x5Cn"},
      {"lone lead byte at the end", "\\a\xB1", "\x07\xB1"},
  };
  // The label goes to the failure message, so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(terminal_flow(c.in), c.want) << c.label;
}

// The row number 1 gives "0" and 11 gives "10". The second and third fields are joined with no
// TAB. A null flow and an empty one both end the record with an empty field.
TEST(MenuRecord, RowNumberFromZeroCodesNameAndConvertedFlow) {
  EXPECT_EQ(menu_record(1, {null, "A", "!", "name", "$\\a1\tT"}), "0\tA!\tname\t\x07" "1\tT");
  EXPECT_EQ(menu_record(11, {null, "B", "2", "x", null}), "10\tB2\tx\t");
  EXPECT_EQ(menu_record(3, {null, "B", "2", "x", ""}), "2\tB2\tx\t");
  EXPECT_EQ(menu_record(2, {}), "1\t\t\t");
}

TEST(RoomEntry, ReadsTheTerminalAndTrimsTheRoomName) {
  struct Case {
    const char* entry;
    RoomEntry::Terminal terminal;
    int termno;
    const char* room;
  };
  // "3:a:b" shows the split falls at the first colon. " A b \t " shows that spaces are trimmed
  // from both ends but a tab is kept.
  const Case cases[] = {
      {"1:101", RoomEntry::usable, 1, "101"},
      {"V: A b \t ", RoomEntry::usable, 31, "A b \t"},
      {"a:x", RoomEntry::usable, 10, "x"},
      {"2:102 ", RoomEntry::usable, 2, "102"},
      {"3:a:b", RoomEntry::usable, 3, "a:b"},
      {"0:x", RoomEntry::everyone, 0, "x"},
      {"#1:x", RoomEntry::everyone, 0, "x"},   // first character outside the digit set
      {"10:x", RoomEntry::unusable, 0, "x"},   // 32: no terminal field can carry it
      {"W0:x", RoomEntry::everyone, 0, "x"},
      {":x", RoomEntry::unusable, 0, "x"},
      {" 101 ", RoomEntry::unusable, 0, "101"},
      {"", RoomEntry::unusable, 0, ""},
  };
  // An entry with no colon is unusable, yet its trimmed text is still the room.
  for (const Case& c : cases) {
    const RoomEntry e = read_room_entry(c.entry);
    EXPECT_EQ(e.terminal, c.terminal) << c.entry;
    EXPECT_EQ(e.termno, c.termno) << c.entry;
    // The entry is printed with each field, since one entry gives three separate checks.
    EXPECT_EQ(e.room, c.room) << c.entry;
  }
}

}  // namespace
}  // namespace wuqmenu
