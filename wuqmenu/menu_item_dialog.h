#pragma once
// The four menu-item dialogs as one class: w_addmenu and w_addmenu1 add a
// first- or second-level item at the end of the menu list, w_editmenu and
// w_editmenu1 edit the current one. Each works on its own one-row form and
// touches the list only on OK; Cancel and the close box leave the list and
// its current row as they were.
#include <QDialog>

#include "wuqmenu/menu_dialogs.h"

class QPushButton;

namespace wuqmenu {

class MenuList;
class menu_form;

class menu_item_dialog : public QDialog {
 public:
  // `list` is not owned and must outlive the dialog. Every kind but
  // w_addmenu needs a current row in `list`.
  menu_item_dialog(MenuDialog kind, MenuList& list, QWidget* parent = nullptr);

 private:
  // How the four differ.
  struct Kind {
    const char* name;            // objectName
    bool second_level;           // dw_menu_form2 rather than dw_menu_form
    bool edits;                  // edits the current row rather than adding one
    bool cancelled_flow_enables; // a page-flow window left by Cancel enables OK too
  };
  static const Kind& kind_of(MenuDialog kind);

  void fill_form();
  void design_flow();
  void ok();

  const Kind& kind_;
  MenuList& list_;
  menu_form* form_;
  QPushButton* ok_;
};

}  // namespace wuqmenu
