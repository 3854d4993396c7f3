#pragma once
// A read-only list of rows whose highlight is always exactly its current row:
// the row a button acts on is the row the user sees marked. Qt's item views
// let the two part (a click below the last row or a Ctrl+click clears the
// highlight while the row stays current) and walk cell by cell with Tab,
// moving the current row unseen; this view does neither.
//
// - A click, double-click or drag outside the rows changes nothing.
// - A click, drag or key on a row (with Ctrl or without) makes that row the
//   one highlighted row: nothing deselects the current row or adds another.
// - Tab and Backtab leave the list for the next control.
// - Taking the keyboard (by Tab, a mnemonic, or a window that hands it over)
//   makes no row current: a list without a current row keeps none until the
//   user picks one. Meanwhile the style's focus mark spans the whole list,
//   which shows that the list holds the keyboard. A scroll then repaints the
//   whole list, so the mark is never moved with the rows it was drawn over.
// - Keys in a list without a current row: Down, Up, Home and PageUp pick the
//   first row; PageDown and Ctrl+End go as from the first row, a page down
//   and to the last row.
// - Cells are not edited in place; one text line per row.
#include <QTableView>

namespace platform::ui {

class RowTable : public QTableView {
 public:
  explicit RowTable(QWidget* parent = nullptr);

 protected:
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                       const QEvent* event = nullptr) const override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void focusInEvent(QFocusEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // True while the whole list carries the keyboard's mark.
  bool marked() const;
};

}  // namespace platform::ui
