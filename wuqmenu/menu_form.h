#pragma once
// The one-row form of a menu-item dialog (dw_menu_form for a first-level
// item, dw_menu_form2 for a second-level one): the item's columns in the
// list's order, shown as labelled fields, and the button "设置流程" (b_1).
// The form keeps the row itself; a field the user never touched keeps the
// value it was given, a missing value included. Focus given to the form
// goes to its first field.
#include <QWidget>

#include "wuqmenu/menu_list.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace wuqmenu {

class menu_form : public QWidget {
  Q_OBJECT

 public:
  // `second_level` chooses dw_menu_form2; the widget's objectName is dw_1.
  explicit menu_form(bool second_level, QWidget* parent = nullptr);

  const MenuItem& row() const { return row_; }
  // Replaces the row and shows it; raises no edit_changed.
  void set_row(const MenuItem& row);
  // A new flow from the page-flow window; raises no edit_changed.
  void set_progdata(const std::string& flow);
  // The parent item's name beside "一级菜单：" (second-level form only).
  void set_parent_name(const std::string& name);

 signals:
  // The user typed into a field or chose a menu type.
  void edit_changed();
  // b_1 was pressed.
  void buttonclicked();

 private:
  QLineEdit* code_edit(const char* name);
  void show_row();

  bool second_level_;
  MenuItem row_;
  QComboBox* kind_ = nullptr;      // fn2 of dw_menu_form
  QLineEdit* fn1_ = nullptr;       // dw_menu_form only
  QLineEdit* fn2_ = nullptr;       // dw_menu_form2 only
  QLineEdit* name_;
  QPlainTextEdit* flow_;
  QLabel* parent_ = nullptr;       // t_2, dw_menu_form2 only
};

}  // namespace wuqmenu
