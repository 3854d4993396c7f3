#pragma once
// The arrangement the page-flow window and the add-page dialog share: a
// group box "业务：" (gb_1) with their own column at the left and the page
// editors at the right, and under it a row of buttons ending in OK (cb_1)
// and Cancel (cb_2).
#include <initializer_list>

class QDialog;
class QGroupBox;
class QLayout;
class QPushButton;
class QWidget;

namespace pageflow {

class editor_stack;

struct designer_parts {
  QGroupBox* group;       // children of the dialog
  editor_stack* editors;
  QPushButton* ok;
  QPushButton* cancel;
};

// Builds the group box, the editors and the two buttons.
designer_parts make_designer_parts(QDialog* dialog);
// Lays the parts out: `left` at the left of the box, `left_buttons` at the
// left under it, OK and Cancel at the right.
void lay_out_designer(QDialog* dialog, const designer_parts& parts, QLayout* left,
                      std::initializer_list<QPushButton*> left_buttons);

QPushButton* make_button(QWidget* parent, const char* name, const char* text);

}  // namespace pageflow
