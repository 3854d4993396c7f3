#include "wuqmenu/menu_dialogs.h"

#include "wuqmenu/menu_list.h"

namespace wuqmenu {

namespace {

platform::Nullable<std::string> current_fn2(const MenuList& list) {
  return list.get(list.current_row(), Column::fn2);
}

}  // namespace

MenuDialog dialog_for_add(const MenuList& list) {
  if (list.current_row() == 0) return MenuDialog::w_addmenu;
  return current_fn2(list) == "+" ? MenuDialog::w_addmenu1 : MenuDialog::w_addmenu;
}

MenuDialog dialog_for_edit(const MenuList& list) {
  const auto fn2 = current_fn2(list);
  return !fn2 || *fn2 == "!" || *fn2 == "+" ? MenuDialog::w_editmenu : MenuDialog::w_editmenu1;
}

}  // namespace wuqmenu
