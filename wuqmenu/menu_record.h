#pragma once
// What the download sends for one menu item, and how it reads the switch's
// room list. Text is GBK bytes throughout.
#include <cstdint>
#include <string>
#include <string_view>

#include "wuqmenu/menu_list.h"

namespace wuqmenu {

// An item's page-flow text as the terminal reads it: every "\a" becomes the
// byte 0x07, one "$" at the very start is dropped, every other "$" becomes a
// TAB, every "\n" becomes the byte 0x0A; everything else passes unchanged.
// The text is walked character by character in GBK, so the second byte of a
// double-byte character (which may be a backslash) never starts an escape.
std::string terminal_flow(std::string_view progdata);

// The menu record of the item at `row` (from 1): the row number minus one in
// decimal, TAB, fn1 followed by fn2, TAB, menuitem, TAB, the converted flow.
// A column without a value contributes nothing.
std::string menu_record(long row, const MenuItem& item);

// One entry of a switch's room list: terminal text ":" room name.
struct RoomEntry {
  enum Terminal {
    usable,    // `termno` names a terminal
    everyone,  // reads as 0 (also when its first character is no terminal digit): never downloaded to
    unusable,  // no terminal text, or a number the terminal field cannot carry
  };
  Terminal terminal = unusable;
  std::int16_t termno = 0;
  std::string room;  // after the first ":" (the whole entry without one), blanks trimmed
};

RoomEntry read_room_entry(std::string_view entry);

}  // namespace wuqmenu
