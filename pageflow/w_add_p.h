#pragma once
// The add-page dialog: choose a page type P1 ... P7 (rb_1 ... rb_7; P8 is
// never offered), type its texts in that type's editor, and OK appends one
// complete page entry to the page list it was given. Cancel and the close
// box change nothing.
#include <QDialog>

class QButtonGroup;

namespace pageflow {

class dw_pdlist;
class editor_stack;

class w_add_p : public QDialog {
 public:
  // `list` is not owned and must outlive the dialog.
  explicit w_add_p(dw_pdlist* list, QWidget* parent = nullptr);

  // The row OK appended (0-based); -1 before OK.
  int added_row() const { return added_row_; }

 private:
  void ok();

  dw_pdlist* list_;
  editor_stack* editors_;
  QButtonGroup* types_;
  int added_row_ = -1;
};

}  // namespace pageflow
