/*
 * Decides which of the four menu-item dialogs Add and Edit open from the current row's fn2, and
 * how each fills its form, labels its fields and writes back. The dialog value that dialog_for_add
 * or dialog_for_edit picks is passed to every later call, and kind_of turns it into the flags the
 * other functions branch on. apply_form_row is the only function that changes the list, and it
 * does so only after every field has passed its checks.
 */
#include "wuqmenu/menu_dialogs.h"

#include "platform/ui/screen_text.h"
#include "wuqmenu/menu_file.h"

namespace wuqmenu {

namespace {

platform::Nullable<std::string> current_fn2(const MenuList& list) {
  return list.get(list.current_row(), Column::fn2);
}

}  // namespace

MenuDialog dialog_for_add(const MenuList& list) {
  // Row 0 means there is no current row, so fn2 is not looked at.
  if (list.current_row() == 0) return MenuDialog::w_addmenu;
  return current_fn2(list) == "+" ? MenuDialog::w_addmenu1 : MenuDialog::w_addmenu;
}

MenuDialog dialog_for_edit(const MenuList& list) {
  const auto fn2 = current_fn2(list);
  return !fn2 || *fn2 == "!" || *fn2 == "+" ? MenuDialog::w_editmenu : MenuDialog::w_editmenu1;
}

const DialogKind& kind_of(MenuDialog which) {
  // Indexed by the enum's value, so these rows must stay in the order MenuDialog declares.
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
    // If no item exists at the current row, the form starts from an empty row.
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
    // The loop stops at the first match, so the earliest row sharing fn1 is taken. For example,
    // with row 1 having fn1 "10" and fn2 "+", editing row 3 with fn1 "10" names row 1. Without an
    // fn1 the loop never runs, and parent stays 0.
    for (long i = 1; fn1 && i <= r && parent == 0; ++i)
      if (list.get(i, Column::fn1) == fn1) parent = i;
  }
  return list.get(parent, Column::menuitem);
}

QString field_label(MenuDialog which, Column column) {
  const bool second = kind_of(which).second_level;
  switch (column) {
    case Column::seq: return QStringLiteral("序号");
    case Column::fn1: return second ? QStringLiteral("一级菜单") : QStringLiteral("功能码");
    case Column::fn2: return second ? QStringLiteral("二级功能码") : QStringLiteral("菜单类型");
    case Column::menuitem: return QStringLiteral("菜单名称");
    case Column::progdata: return QStringLiteral("业务流程");
  }
  return {};
}

QString apply_form_row(MenuDialog which, MenuList& list, const FormRow& form) {
  // Each column's value: what the user left where it differs, else the given
  // bytes. The first field that cannot go into the file refuses the row.
  MenuItem row = form.given;
  // The value fields refer into row, so each check updates row in place. The order fn2, fn1,
  // menuitem, progdata decides which field a refusal names when several fail.
  const struct {
    Column column;
    platform::Nullable<std::string>& value;
    const std::optional<QString>* typed;  // nullptr: no field the user types into
  } fields[] = {{Column::fn2, row.fn2, &form.fn2},
                {Column::fn1, row.fn1, &form.fn1},
                {Column::menuitem, row.menuitem, &form.menuitem},
                {Column::progdata, row.progdata, nullptr}};
  for (const auto& f : fields) {
    const QString name = field_label(which, f.column);
    // A typed text is tested for GBK before it is converted. A field the user left alone keeps its
    // given bytes.
    if (f.typed && *f.typed) {
      if (!platform::ui::gbk_can_hold(**f.typed))
        return QStringLiteral("“%1”中有菜单文件的编码（GBK）没有的字符，不能保存。").arg(name);
      f.value = platform::ui::from_screen(**f.typed);
    }
    // This checks the final value, whether given or typed. progdata may hold TABs.
    if (f.value && splits_line(f.column, *f.value))
      return f.column == Column::progdata
                 ? QStringLiteral("“%1”中有回车或换行，会把菜单文件的一行分开，不能保存。").arg(name)
                 : QStringLiteral("“%1”中有制表符、回车或换行，会把菜单文件的一行分开，不能保存。").arg(name);
  }
  // Reached only when every field has passed, so a refusal leaves the list untouched. seq is never
  // written here, so an edit keeps it.
  if (kind_of(which).edits) {
    const long r = list.current_row();
    list.set(r, Column::fn2, row.fn2);
    list.set(r, Column::fn1, row.fn1);
    list.set(r, Column::menuitem, row.menuitem);
    list.set(r, Column::progdata, row.progdata);
  } else {
    row.seq = platform::null;
    list.append(row);
  }
  // After an append the new row is the last one, so it becomes current.
  list.set_current_row(list.row_count());
  return {};
}

}  // namespace wuqmenu
