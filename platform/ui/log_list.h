#pragma once
// The datagram log of both programs: a list that keeps the newest `capacity`
// lines, so a program left running for weeks does not grow without bound.
// The oldest lines leave first.
#include <QListView>
#include <QString>

class QStringListModel;

namespace platform::ui {

class LogList : public QListView {
 public:
  explicit LogList(int capacity = 10000, QWidget* parent = nullptr);

  void append(const QString& line);
  int count() const;
  QString line(int index) const;  // 0 = oldest kept line; empty outside the range
  int capacity() const { return capacity_; }

 private:
  QStringListModel* model_;  // owned by this view (child object)
  int capacity_;
};

}  // namespace platform::ui
