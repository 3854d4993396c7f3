#pragma once
// Which of the four menu-item dialogs (menu_item_dialog) Add and Edit open,
// decided from the menu list's current row alone.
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

}  // namespace wuqmenu
