#pragma once
// The page-flow window: lists the pages of one menu item's flow (dw_1), shows
// the page in hand in the editor of its type, adds pages through w_add_p,
// deletes them, takes over what the user types into any editor, and on OK
// makes the new flow text. Cancel and the close box drop everything.
#include <QDialog>
#include <string>

#include "platform/nullable.h"

class QPushButton;

namespace platform::ui {
class RowTable;
}

namespace pageflow {

class dw_pdlist;
class editor_stack;

class w_setpd : public QDialog {
 public:
  // `progdata`: the item's flow as stored (null for an item without one).
  explicit w_setpd(const platform::Nullable<std::string>& progdata, QWidget* parent = nullptr);
  ~w_setpd() override;

  // After OK: the new flow text (empty for no pages, never null).
  const std::string& flow() const { return flow_; }

 private:
  // Shows page `row` (0-based; -1 for none) as the page in hand, after
  // writing an unfinished edit into the page shown so far.
  void show_row(int row);
  // Writes the fields of the shown editor into its own page.
  void write_back();
  // Makes `row` current in dw_1 without running show_row again.
  void set_current(int row);
  void add();
  void remove();
  void ok();

  dw_pdlist* pages_;
  platform::ui::RowTable* list_;
  editor_stack* editors_;
  QPushButton* delete_;
  int shown_row_ = -1;  // the page whose editor is shown, -1 for none
  bool moving_ = false; // set while the window moves the current row itself
  std::string flow_;
};

}  // namespace pageflow
