#include "platform/ui/row_table.h"

#include <QHeaderView>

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

}  // namespace platform::ui
