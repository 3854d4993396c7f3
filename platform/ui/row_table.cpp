#include "platform/ui/row_table.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

namespace platform::ui {

RowTable::RowTable(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setWordWrap(false);
  verticalHeader()->hide();
}

QItemSelectionModel::SelectionFlags RowTable::selectionCommand(const QModelIndex& index, const QEvent*) const {
  // Outside the rows (below the last one) nothing changes; on a row, with or
  // without Ctrl, that row alone is chosen: never deselected, never added to.
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
}

QModelIndex RowTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const QModelIndex moved = QTableView::moveCursor(action, modifiers);
  QItemSelectionModel* rows = selectionModel();
  if (rows == nullptr || rows->currentIndex().isValid() || !moved.isValid()) return moved;
  // Without a current row Qt's view answers every key with the first row it
  // shows. That is the row a step down or up or a jump to the top picks; a
  // jump down goes as from it, so that PageDown and Ctrl+End reach the rows
  // they name. The first row is current only while the view works the jump
  // out, unheard by anyone.
  const bool jump_down = action == MovePageDown || (action == MoveEnd && (modifiers & Qt::ControlModifier));
  if (!jump_down) return moved;
  const QSignalBlocker quiet(rows);
  rows->setCurrentIndex(moved, QItemSelectionModel::NoUpdate);
  const QModelIndex target = QTableView::moveCursor(action, modifiers);
  rows->clearCurrentIndex();
  return target;
}

void RowTable::focusInEvent(QFocusEvent* event) {
  QItemSelectionModel* rows = selectionModel();
  if (rows == nullptr || rows->currentIndex().isValid()) {
    QTableView::focusInEvent(event);
    return;
  }
  // Qt's item views make their first row current when they take the keyboard
  // without one (except by a click). Here a row becomes current only when the
  // user picks it: a window enables its row buttons for the current row, and
  // they would act on a row nobody chose. The view's own choice is undone
  // before anyone hears of it.
  const QSignalBlocker quiet(rows);
  QTableView::focusInEvent(event);
  rows->clearCurrentIndex();
}

bool RowTable::marked() const { return hasFocus() && !currentIndex().isValid(); }

void RowTable::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!marked()) return;
  // The style marks the keyboard on the current row; with none, the list as a
  // whole carries the mark, or nothing would show where keys go. It is drawn
  // however the list took the keyboard (a style that marks only a focus moved
  // by keys is told it was): a window that hands it over, as the download
  // does, leaves it here as surely as a Tab.
  QStyleOptionFocusRect mark;
  mark.initFrom(this);
  mark.state |= QStyle::State_KeyboardFocusChange;
  mark.rect = viewport()->rect();
  mark.backgroundColor = palette().color(QPalette::Base);
  QPainter painter(viewport());
  style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
}

void RowTable::scrollContentsBy(int dx, int dy) {
  QTableView::scrollContentsBy(dx, dy);
  // Qt scrolls by moving what is already drawn and repainting only the strip
  // that comes into view. The mark is drawn over the whole list, so moved it
  // would leave its edge across a row: the whole list is drawn again instead.
  if (marked()) viewport()->update();
}

}  // namespace platform::ui
