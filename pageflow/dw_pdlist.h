#pragma once
// The page list of one flow: one row per page in flow order, the page
// marker (pt) and the whole page entry (pd) kept as stored, however long.
// Columns "No.", "业务类型", "数据"; nothing is edited in place. A cell shows
// a long text by its beginning and "…"; the rows keep it whole.
//
// A flow from elsewhere may hold text before its first "$". It is listed as
// a first row of its own without a page type, and written back as it was
// (without a "$" before it) unless the user deletes that row.
#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "platform/nullable.h"

namespace pageflow {

class dw_pdlist : public QAbstractTableModel {
 public:
  explicit dw_pdlist(QObject* parent = nullptr);

  // Replaces the rows with the pages of `flow` (and its lead, if any).
  void load(const platform::Nullable<std::string>& flow);

  // The flow text the rows make: the lead row's text, then "$" and pd of
  // every other row. No rows give the empty text.
  std::string flow() const;

  // Appends a page; returns its row (0-based).
  int append(const std::string& pt, const std::string& pd);
  void remove(int row);

  // Out-of-range rows read as empty.
  std::string pt(int row) const;
  std::string pd(int row) const;
  void set_pd(int row, const std::string& pd);
  bool is_lead(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Row {
    std::string pt;
    std::string pd;
    bool lead = false;
  };
  bool valid(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }
  std::vector<Row> rows_;
};

}  // namespace pageflow
