#pragma once
// The row store: an in-memory table of typed, nullable columns addressed by
// 1-based row number and by column. A column is named case-insensitively;
// code that reads or writes often resolves the name once into a typed column
// (text_column, number_column) and accesses by that. A bad row or column is
// an error result (-1, or a read that is not ok), never a crash.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/nullable.h"

namespace platform {

enum class ColumnType {
  String,
  Integer,  // 16-bit signed: values wrap to that width when written
  Long,     // 32-bit signed: values wrap to that width when written
};

struct ColumnDef {
  std::string name;
  ColumnType type = ColumnType::String;
  // Value of the column in a newly inserted row (null when not given).
  Nullable<std::string> initial_text;
  Nullable<std::int64_t> initial_number;
};

// A read: `ok` is false for a bad row, a bad column or a column of the other kind.
template <class T>
struct Read {
  bool ok = false;
  Nullable<T> value;
};

// A column resolved once from its name: accesses go straight to its
// position. A column that was not found, or is of the other kind, makes every
// access an error result. It belongs to stores made from the same column
// definitions as the store it was resolved on.
template <class T>
class Column {
 public:
  Column() = default;
  bool valid() const { return index_ >= 0; }

 private:
  friend class RowStore;
  explicit Column(int index) : index_(index) {}
  int index_ = -1;
};
using TextColumn = Column<std::string>;      // String columns
using NumberColumn = Column<std::int64_t>;   // Integer and Long columns

class RowStore {
 public:
  class Row;  // read-only view handed to find() predicates

  explicit RowStore(std::vector<ColumnDef> columns);

  long row_count() const { return rows_; }
  long insert_row();          // appends an empty row; returns its number
  int delete_row(long row);   // 1, or -1 for a bad row

  TextColumn text_column(std::string_view name) const;
  NumberColumn number_column(std::string_view name) const;

  int set(long row, TextColumn column, std::string_view value);   // 1 / -1
  int set(long row, NumberColumn column, std::int64_t value);     // 1 / -1
  template <class T>
  int set_null(long row, Column<T> column);                       // 1 / -1
  Read<std::string> get(long row, TextColumn column) const;
  Read<std::int64_t> get(long row, NumberColumn column) const;
  // The text without a copy, valid until the row store changes; null for a
  // null cell and for a bad row or column alike.
  Nullable<std::string_view> view(long row, TextColumn column) const {
    return valid_row(row) ? Row(*this, row - 1).text(column) : null;
  }

  // The same by name, resolved at every call.
  int set_text(long row, std::string_view column, Nullable<std::string> value);      // 1 / -1
  int set_number(long row, std::string_view column, Nullable<std::int64_t> value);   // 1 / -1
  Read<std::string> get_text(long row, std::string_view column) const;
  Read<std::int64_t> get_number(long row, std::string_view column) const;

  // The first row between `from` and `to` (inclusive; `to` is clipped to
  // the table) for which `pred` holds, oldest first; 0 when none does; -1
  // when `from` is below 1.
  template <class Pred>
  long find(Pred&& pred, long from, long to) const {
    if (from < 1) return -1;
    if (to > row_count()) to = row_count();
    for (long r = from; r <= to; ++r)
      if (pred(Row(*this, r - 1))) return r;
    return 0;
  }

  class Row {
   public:
    // Null for a null cell and for an unresolved column.
    Nullable<std::string_view> text(TextColumn column) const {
      const Cell* cell = store_.cell(row_, column.index_, true);
      return cell ? Nullable<std::string_view>(cell->text) : null;
    }
    Nullable<std::int64_t> number(NumberColumn column) const {
      const Cell* cell = store_.cell(row_, column.index_, false);
      return cell ? Nullable<std::int64_t>(cell->number) : null;
    }

   private:
    friend class RowStore;
    Row(const RowStore& s, long r) : store_(s), row_(r) {}
    const RowStore& store_;
    long row_;  // 0-based
  };

 private:
  struct Cell {
    bool null = true;
    std::string text;
    std::int64_t number = 0;
  };
  bool valid_row(long row) const { return row >= 1 && row <= rows_; }
  int column_index(std::string_view name) const;  // -1 when unknown
  // A column of this kind here. A resolved column fits this store only when
  // it was resolved on one with the same definitions; the bound check keeps
  // a stray one harmless.
  bool holds(int column, bool text) const {
    return column >= 0 && static_cast<std::size_t>(column) < columns_.size() &&
           (columns_[static_cast<std::size_t>(column)].type == ColumnType::String) == text;
  }
  Cell& at(long row0, int column) { return cells_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row0)]; }
  // The non-null cell of a 0-based row, or nullptr.
  const Cell* cell(long row0, int column, bool text) const {
    if (!holds(column, text)) return nullptr;
    const Cell& c = cells_[static_cast<std::size_t>(column)][static_cast<std::size_t>(row0)];
    return c.null ? nullptr : &c;
  }
  static std::int64_t wrap(ColumnType type, std::int64_t v);

  std::vector<ColumnDef> columns_;
  std::vector<Cell> blank_;               // a new row: each column's initial value
  // Column after column, so that a search testing one column first walks
  // memory that holds only that column.
  std::vector<std::vector<Cell>> cells_;
  long rows_ = 0;
};

template <class T>
int RowStore::set_null(long row, Column<T> column) {
  if (!valid_row(row) || !holds(column.index_, std::is_same_v<T, std::string>)) return -1;
  at(row - 1, column.index_) = Cell{};
  return 1;
}

}  // namespace platform
