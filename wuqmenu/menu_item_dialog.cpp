/*
 * Builds one of the menu-item dialogs around a menu_form. At open the form is filled from
 * form_row_at_open and, for a second-level item, with the parent's name. OK stays disabled until
 * the form reports an edit or the flow window hands back a new flow. Pressing OK passes
 * form_->row() to apply_form_row, which alone changes the list.
 */
#include "wuqmenu/menu_item_dialog.h"

#include <QPushButton>

#include "pageflow/w_setpd.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/fonts.h"
#include "platform/ui/message.h"
#include "platform/ui/units.h"
#include "wuqmenu/menu_form.h"

namespace wuqmenu {

using platform::ui::urect;

menu_item_dialog::menu_item_dialog(MenuDialog which, MenuList& list, QWidget* parent)
    : QDialog(parent), which_(which), list_(list) {
  const DialogKind& k = kind_of(which);
  setObjectName(k.name);
  setWindowTitle(QStringLiteral("添加菜单栏"));
  setFont(platform::ui::song_font(9));
  auto* cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
  cancel->setObjectName("cb_2");
  cancel->setGeometry(urect(1257, 856, 366, 96));
  ok_ = new QPushButton(QStringLiteral("确定(&O)"), this);
  ok_->setObjectName("cb_1");
  ok_->setGeometry(urect(864, 856, 366, 96));
  // Enabled by edit_changed, by an accepted flow, or by a cancelled flow where the dialog's kind
  // asks for it; set_row below raises no edit_changed, so filling the form leaves it off.
  ok_->setEnabled(false);
  form_ = new menu_form(which, this);
  form_->setGeometry(urect(18, 32, 1646, 812));
  setTabOrder(form_, ok_);
  setTabOrder(ok_, cancel);
  // The keyboard starts in the form (it comes before both buttons), not in
  // the first button created, where a blank typed at once would cancel.
  form_->setFocus();
  form_->set_row(form_row_at_open(which, list_));
  if (const auto name = parent_name(which, list_)) form_->set_parent_name(*name);

  connect(form_, &menu_form::edit_changed, this, [this] { ok_->setEnabled(true); });
  connect(form_, &menu_form::buttonclicked, this, &menu_item_dialog::design_flow);
  connect(ok_, &QPushButton::clicked, this, &menu_item_dialog::ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setFixedSize(platform::ui::ux(1691), platform::ui::uy(1076));
  platform::ui::make_response_window(this);
}

void menu_item_dialog::design_flow() {
  // Modal; the window starts from the flow the form holds now, and only an accepted window
  // replaces it.
  pageflow::w_setpd window(form_->progdata(), this);
  if (window.exec() == QDialog::Accepted) {
    form_->set_progdata(window.flow());
    ok_->setEnabled(true);
  } else if (kind_of(which_).cancelled_flow_enables) {
    ok_->setEnabled(true);
  }
}

void menu_item_dialog::ok() {
  // A refused row leaves the dialog open, so that the user can mend it.
  const QString refused = apply_form_row(which_, list_, form_->row());
  if (!refused.isEmpty()) {
    platform::ui::show_message(this, QStringLiteral("提示信息"), platform::ui::Icon::Stop, refused);
    return;
  }
  accept();
}

}  // namespace wuqmenu
