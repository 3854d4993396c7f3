#pragma once
// The menu list: the one copy of the terminal menu in memory, one row per
// menu item in file order. The main window shows it (dw_1), the menu file is
// loaded into it and saved from it, the download reads it row by row, and the
// menu-item dialogs read and write it.
//
// Rows are numbered from 1, as everywhere in the program; row 0 means "no
// row". Text is GBK bytes; a column may be without a value (null), which the
// file writes as an empty field.
//
// As a Qt table model it presents five read-only columns: "No." (the row's
// number, worked out when shown), "功能码1", "功能码2", "菜单栏名称" and
// "业务流程数据", every value shown unchanged but for its length: a value too
// long for a cell shows its beginning and "…". `seq` is not shown.
#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/nullable.h"

namespace wuqmenu {

// The item's columns, in file order.
enum class Column { seq, fn1, fn2, menuitem, progdata };

struct MenuItem {
  // Never given a value by the program; a number column, but kept as the
  // file's text so that whatever a line held there is written back as read.
  platform::Nullable<std::string> seq;
  platform::Nullable<std::string> fn1;   // first-level code, 1 byte
  platform::Nullable<std::string> fn2;   // "!" function item, "+" sub-menu, else a second-level code
  platform::Nullable<std::string> menuitem;  // name on the terminal
  platform::Nullable<std::string> progdata;  // page-flow text
  // How many of the five fields the item's line in the file held: a short
  // line is written back short. Every item this program makes has all five.
  int fields = 5;

  bool operator==(const MenuItem&) const = default;
};

// `seq` from its decimal text; null for an empty text or one that is not a
// whole 32-bit number.
platform::Nullable<std::int32_t> seq_from_text(std::string_view text);

class MenuList : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Columns of the table as the view shows them.
  enum ViewColumn { view_no, view_fn1, view_fn2, view_menuitem, view_progdata, view_columns };

  explicit MenuList(QObject* parent = nullptr);

  // ---- rows by number from 1 ----------------------------------------------
  long row_count() const { return static_cast<long>(items_.size()); }
  // Appends `item`; returns its row.
  long append(MenuItem item);
  // 1, or -1 for a row that does not exist. The current row stays on the
  // same item; deleting the current row makes the row that moved into its
  // place current (the one before it when it was the last; 0 when the list
  // became empty).
  int delete_row(long row);
  // Replaces every row at once (the load); no row is current afterwards.
  void assign(std::vector<MenuItem> items);

  // The item at `row`; nullptr for a row that does not exist.
  const MenuItem* item(long row) const;
  // One column of `row`; null for a bad row as for a column without a value.
  // The number column `seq` is given as its text.
  platform::Nullable<std::string> get(long row, Column column) const;
  // 1, or -1 for a bad row (or a `seq` text that is not a whole number).
  int set(long row, Column column, platform::Nullable<std::string> value);
  // Replaces the whole item; 1, or -1 for a bad row.
  int set_item(long row, MenuItem item);

  // ---- the current row ------------------------------------------------------
  long current_row() const { return current_; }
  // Moves the current row (0: none; a row past the end is refused: -1) and
  // emits current_row_changed when it moved.
  int set_current_row(long row);

  // ---- QAbstractTableModel ------------------------------------------------
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The current row moved; `row` is 0 when there is none.
  void current_row_changed(long row);

 private:
  bool valid(long row) const { return row >= 1 && row <= row_count(); }
  void set_current(long row);  // without the range check

  std::vector<MenuItem> items_;
  long current_ = 0;
};

}  // namespace wuqmenu
