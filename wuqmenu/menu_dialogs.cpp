#include "wuqmenu/menu_dialogs.h"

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

const DialogKind& kind_of(MenuDialog which) {
  static const DialogKind kinds[] = {
      {"w_addmenu", false, false, false},
      {"w_addmenu1", true, false, false},
      {"w_editmenu", false, true, true},
      {"w_editmenu1", true, true, false},
  };
  return kinds[static_cast<int>(which)];
}

MenuItem form_row_at_open(MenuDialog which, const MenuList& list) {
  const DialogKind& kind = kind_of(which);
  const long r = list.current_row();
  MenuItem row;
  if (kind.edits) {
    if (const MenuItem* current = list.item(r)) row = *current;
  } else if (kind.second_level) {
    row.fn1 = list.get(r, Column::fn1);
  } else {
    row.fn2 = "!";
  }
  return row;
}

platform::Nullable<std::string> parent_name(MenuDialog which, const MenuList& list) {
  const DialogKind& kind = kind_of(which);
  if (!kind.second_level) return platform::null;
  const long r = list.current_row();
  long parent = r;
  if (kind.edits) {
    const auto fn1 = list.get(r, Column::fn1);
    parent = 0;
    for (long i = 1; fn1 && i <= r && parent == 0; ++i)
      if (list.get(i, Column::fn1) == fn1) parent = i;
  }
  return list.get(parent, Column::menuitem);
}

void apply_form_row(MenuDialog which, MenuList& list, const MenuItem& row) {
  if (kind_of(which).edits) {
    const long r = list.current_row();
    list.set(r, Column::fn2, row.fn2);
    list.set(r, Column::fn1, row.fn1);
    list.set(r, Column::menuitem, row.menuitem);
    list.set(r, Column::progdata, row.progdata);
  } else {
    MenuItem added = row;
    added.seq = platform::null;
    list.append(added);
  }
  list.set_current_row(list.row_count());
}

}  // namespace wuqmenu
