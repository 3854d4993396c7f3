#include "platform/ui/log_list.h"

#include <QStringListModel>

namespace platform::ui {

LogList::LogList(int capacity, QWidget* parent)
    : QListView(parent), model_(new QStringListModel(this)), capacity_(capacity < 1 ? 1 : capacity) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
}

void LogList::append(const QString& line) {
  int rows = model_->rowCount();
  if (rows >= capacity_) {
    // Qt 6 lists free their front cheaply, so one row a line is no cost.
    const int drop = rows - capacity_ + 1;
    model_->removeRows(0, drop);
    rows -= drop;
  }
  model_->insertRows(rows, 1);
  model_->setData(model_->index(rows), line);
}

int LogList::count() const { return model_->rowCount(); }

QString LogList::line(int index) const {
  if (index < 0 || index >= model_->rowCount()) return {};
  return model_->data(model_->index(index)).toString();
}

}  // namespace platform::ui
