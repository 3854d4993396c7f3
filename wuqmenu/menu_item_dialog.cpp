#include "wuqmenu/menu_item_dialog.h"

#include <QPushButton>

#include "pageflow/w_setpd.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/units.h"
#include "wuqmenu/menu_form.h"
#include "wuqmenu/menu_list.h"

namespace wuqmenu {

using platform::ui::urect;

const menu_item_dialog::Kind& menu_item_dialog::kind_of(MenuDialog kind) {
  static const Kind kinds[] = {
      {"w_addmenu", false, false, false},
      {"w_addmenu1", true, false, false},
      {"w_editmenu", false, true, true},
      {"w_editmenu1", true, true, false},
  };
  return kinds[static_cast<int>(kind)];
}

menu_item_dialog::menu_item_dialog(MenuDialog kind, MenuList& list, QWidget* parent)
    : QDialog(parent), kind_(kind_of(kind)), list_(list) {
  setObjectName(kind_.name);
  setWindowTitle(QStringLiteral("添加菜单栏"));
  setFont(platform::ui::song_font(9));
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel->setObjectName("cb_2");
  cancel->setGeometry(urect(1257, 856, 366, 96));
  ok_ = new QPushButton(QStringLiteral("确定(&O)"), this);
  ok_->setObjectName("cb_1");
  ok_->setGeometry(urect(864, 856, 366, 96));
  ok_->setEnabled(false);
  form_ = new menu_form(kind_.second_level, this);
  form_->setGeometry(urect(18, 32, 1646, 812));
  setTabOrder(form_, ok_);
  setTabOrder(ok_, cancel);
  fill_form();

  connect(form_, &menu_form::edit_changed, this, [this] { ok_->setEnabled(true); });
  connect(form_, &menu_form::buttonclicked, this, &menu_item_dialog::design_flow);
  connect(ok_, &QPushButton::clicked, this, &menu_item_dialog::ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(platform::ui::ux(1691), platform::ui::uy(1076));
  platform::ui::make_response_window(this);
}

void menu_item_dialog::fill_form() {
  const long r = list_.current_row();
  MenuItem row;
  if (kind_.edits) {
    if (const MenuItem* current = list_.item(r)) row = *current;
  } else if (kind_.second_level) {
    row.fn1 = list_.get(r, Column::fn1);
  } else {
    row.fn2 = "!";
  }
  form_->set_row(row);
  if (!kind_.second_level) return;

  // The parent: for a new item the current row; for an edited one the first
  // row up to and including it that carries the same first-level code.
  long parent = r;
  if (kind_.edits) {
    parent = 0;
    for (long i = 1; row.fn1 && i <= r && parent == 0; ++i)
      if (list_.get(i, Column::fn1) == row.fn1) parent = i;
  }
  if (const auto name = list_.get(parent, Column::menuitem); parent > 0 && name) form_->set_parent_name(*name);
}

void menu_item_dialog::design_flow() {
  pageflow::w_setpd window(form_->row().progdata, this);
  if (window.exec() == QDialog::Accepted) {
    form_->set_progdata(window.flow());
    ok_->setEnabled(true);
  } else if (kind_.cancelled_flow_enables) {
    ok_->setEnabled(true);
  }
}

void menu_item_dialog::ok() {
  const MenuItem& row = form_->row();
  if (kind_.edits) {
    const long r = list_.current_row();
    list_.set(r, Column::fn2, row.fn2);
    list_.set(r, Column::fn1, row.fn1);
    list_.set(r, Column::menuitem, row.menuitem);
    list_.set(r, Column::progdata, row.progdata);
  } else {
    MenuItem added = row;
    added.seq = platform::null;
    list_.append(added);
  }
  list_.set_current_row(list_.row_count());
  accept();
}

}  // namespace wuqmenu
