#pragma once
// The datagram log of both programs: a list that keeps the newest `capacity`
// lines, so a program left running for weeks does not grow without bound.
// The oldest lines leave first.
//
// Lines reach the view in batches, at most every `flush_ms`: a list view lays
// out all its rows again after every insertion, which at thousands of rows
// would cost far more than a command's round trip. count() and line() see
// every appended line at once.
#include <QListView>
#include <QString>
#include <QStringList>
#include <QTimer>

class QStringListModel;

namespace platform::ui {

class LogList : public QListView {
 public:
  static constexpr int flush_ms = 100;

  explicit LogList(int capacity = 10000, QWidget* parent = nullptr);

  void append(const QString& line);
  int count() const;
  QString line(int index) const;  // 0 = oldest kept line; empty outside the range
  int capacity() const { return capacity_; }

 private:
  void flush() const;  // moves the waiting lines into the model

  QStringListModel* model_;  // owned by this view (child object)
  int capacity_;
  mutable QStringList waiting_;  // appended, not yet in the model; at most capacity_
  QTimer flush_timer_;
};

}  // namespace platform::ui
