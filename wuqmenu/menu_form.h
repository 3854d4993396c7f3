#pragma once
// The one-row form of a menu-item dialog (dw_menu_form for a first-level
// item, dw_menu_form2 for a second-level one): the item's columns in the
// list's order, shown as labelled fields, and the button "设置流程" (b_1).
// The form keeps the row it was given and the program's changes to it; the
// code and name fields own what the user types. row() puts the two together:
// a field the user never touched, or brought back to what it showed, keeps
// the value it was given, a missing value included. Focus given to the form
// goes to its first field.
#include <QWidget>

#include "wuqmenu/menu_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace wuqmenu {

class menu_form : public QWidget {
  Q_OBJECT

 public:
  // The form of `which` (dw_menu_form2 for a second-level item); the
  // widget's objectName is dw_1.
  explicit menu_form(MenuDialog which, QWidget* parent = nullptr);

  // The row as OK hands it to the list (apply_form_row).
  FormRow row() const;
  const platform::Nullable<std::string>& progdata() const { return given_.progdata; }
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
  struct Field {
    QLineEdit* edit = nullptr;
    bool touched = false;  // the user has changed it since the row was set
  };
  QLineEdit* text_edit(const char* name, Field& field);
  // What the user left in `field`, where it no longer shows `given`.
  static std::optional<QString> typed(const Field& field, const platform::Nullable<std::string>& given);
  void show_row();

  bool second_level_;
  MenuItem given_;
  QComboBox* kind_ = nullptr;      // fn2 of dw_menu_form
  Field fn1_;                      // dw_menu_form only
  Field fn2_;                      // dw_menu_form2 only
  Field name_;
  QPlainTextEdit* flow_;
  QLabel* parent_ = nullptr;       // t_2, dw_menu_form2 only
};

}  // namespace wuqmenu
