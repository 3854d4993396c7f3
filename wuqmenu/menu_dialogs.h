#pragma once
// The seam between the main window and the four menu-item dialogs. Add and
// Edit pick a dialog from the current row, open it modally on the menu list
// through open_menu_dialog, and save the menu file once it has closed (by OK
// or by Cancel alike). The dialog's only effect is what it writes into the
// list.
class QWidget;

namespace wuqmenu {

class MenuList;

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

// Opens `which` modally over `parent` on `list` and returns once it has
// closed.
void open_menu_dialog(MenuDialog which, QWidget* parent, MenuList& list);

}  // namespace wuqmenu
