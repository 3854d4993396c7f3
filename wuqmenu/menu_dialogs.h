#pragma once
// The four menu-item dialogs without their widgets: which one Add and Edit
// open, decided from the menu list's current row alone, how the four differ,
// what the form shows at open and what OK writes into the list.
// menu_item_dialog is the window that wires these to the screen.
#include <QString>

#include <optional>
#include <string>

#include "wuqmenu/menu_list.h"

namespace wuqmenu {

enum class MenuDialog {
  w_addmenu,    // a new first-level item
  w_addmenu1,   // a new second-level item under the current "+" item
  w_editmenu,   // edit a first-level item (fn2 "!", "+" or without a value)
  w_editmenu1,  // edit a second-level item
};

// Add: the second-level dialog while the current row is an item with a
// sub-menu ("+"), else (also with no current row) the first-level one.
MenuDialog dialog_for_add(const MenuList& list);

// Edit of the current row (there must be one): the first-level dialog when
// its fn2 is "!" or "+" or has no value, else the second-level one.
MenuDialog dialog_for_edit(const MenuList& list);

// How the four differ.
struct DialogKind {
  const char* name;             // objectName
  bool second_level;            // dw_menu_form2 rather than dw_menu_form
  bool edits;                   // edits the current row rather than adding one
  bool cancelled_flow_enables;  // a page-flow window left by Cancel enables OK too
};
const DialogKind& kind_of(MenuDialog which);

// The form's row at open: a copy of the current row for an edit; for a new
// second-level item only fn1, the current row's; for a new first-level item
// only fn2, "!" (a function item).
MenuItem form_row_at_open(MenuDialog which, const MenuList& list);

// The parent item's name a second-level form shows: for a new item the
// current row's; for an edited one that of the first row up to and including
// the current one that carries the same fn1. Null when there is no such row
// (an edited item without fn1 included), when it has no name, and for the
// first-level dialogs.
platform::Nullable<std::string> parent_name(MenuDialog which, const MenuList& list);

// A field's label on the form, without its colon (a second-level form's
// fn1 is its parent's code, "一级菜单"); refusals name fields by it.
QString field_label(MenuDialog which, Column column);

// The form's row as OK finds it: the row the form was given, with the
// program's own changes to it (a page flow, a menu type chosen), and the
// texts the user left in the code and name fields where they no longer show
// what `given` shows there. A field that shows what it showed at open hands
// over the bytes it was given, whatever they are: a byte that is no GBK
// character shows as "?" and must not come back as one.
struct FormRow {
  MenuItem given;
  std::optional<QString> fn1, fn2, menuitem;  // what the user left, where it differs
};

// OK: an edit writes the form row's codes, name and flow over the current
// row (its seq stays); an add appends the form row without a seq. Either
// way the last row becomes current, and the result is empty.
// A row with a value that would split its line of the menu file
// (splits_line), or with a text the user left that GBK cannot hold, is
// refused: the list stays as it was, and the result is the message for the
// user, naming the field.
QString apply_form_row(MenuDialog which, MenuList& list, const FormRow& row);

}  // namespace wuqmenu
