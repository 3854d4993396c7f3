#include "platform/ui/log_list.h"

#include <QStringListModel>

namespace platform::ui {

LogList::LogList(int capacity, QWidget* parent)
    : QListView(parent), model_(new QStringListModel(this)), capacity_(capacity < 1 ? 1 : capacity) {
  setModel(model_);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setUniformItemSizes(true);
  flush_timer_.setSingleShot(true);
  flush_timer_.setInterval(flush_ms);
  connect(&flush_timer_, &QTimer::timeout, this, [this] { flush(); });
}

void LogList::append(const QString& line) {
  // Qt 6 lists free their front cheaply, so one line out per line in is no cost.
  if (waiting_.size() >= capacity_) waiting_.removeFirst();
  waiting_.append(line);
  if (!flush_timer_.isActive()) flush_timer_.start();
}

void LogList::flush() const {
  if (waiting_.isEmpty()) return;
  const int incoming = static_cast<int>(waiting_.size());
  int rows = model_->rowCount();
  // waiting_ never holds more than capacity_, so at most every old row goes.
  const int drop = rows + incoming - capacity_;
  if (drop > 0) {
    model_->removeRows(0, drop);
    rows -= drop;
  }
  model_->insertRows(rows, incoming);
  for (int i = 0; i < incoming; ++i) model_->setData(model_->index(rows + i), waiting_[i]);
  waiting_.clear();
}

int LogList::count() const {
  flush();
  return model_->rowCount();
}

QString LogList::line(int index) const {
  flush();
  if (index < 0 || index >= model_->rowCount()) return {};
  return model_->data(model_->index(index)).toString();
}

}  // namespace platform::ui
