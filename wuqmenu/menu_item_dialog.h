#pragma once
// The four menu-item dialogs as one class: w_addmenu and w_addmenu1 add a
// first- or second-level item at the end of the menu list, w_editmenu and
// w_editmenu1 edit the current one (how they differ and what they do to the
// list: menu_dialogs.h). Each works on its own one-row form and touches the
// list only on OK; Cancel and the close box leave the list and its current
// row as they were.
#include <QDialog>

#include "wuqmenu/menu_dialogs.h"

class QPushButton;

namespace wuqmenu {

class menu_form;

class menu_item_dialog : public QDialog {
 public:
  // `list` is not owned and must outlive the dialog. Every dialog but
  // w_addmenu needs a current row in `list`.
  menu_item_dialog(MenuDialog which, MenuList& list, QWidget* parent = nullptr);

 private:
  void design_flow();
  void ok();

  MenuDialog which_;
  MenuList& list_;
  menu_form* form_;
  QPushButton* ok_;
};

}  // namespace wuqmenu
