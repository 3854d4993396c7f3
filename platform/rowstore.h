#pragma once
// The row store: an in-memory table of typed, nullable columns addressed by
// 1-based row number and by column. A column is named case-insensitively;
// code that reads or writes often resolves the name once into a typed column
// (text_column, number_column) and accesses by that. A bad row or column is
// an error result (-1, or a read that is not ok), never a crash.
#include <cstdint>
#include <string>
#include <string_view>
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

  long row_count() const;
  long insert_row();          // appends an empty row; returns its number
  int delete_row(long row);   // 1, or -1 for a bad row

  TextColumn text_column(std::string_view name) const;
  NumberColumn number_column(std::string_view name) const;

  int set(long row, TextColumn column, Nullable<std::string> value);     // 1 / -1
  int set(long row, NumberColumn column, Nullable<std::int64_t> value);  // 1 / -1
  Read<std::string> get(long row, TextColumn column) const;
  Read<std::int64_t> get(long row, NumberColumn column) const;
  // The text without a copy, valid until the row store changes; null for a
  // null cell and for a bad row or column alike.
  Nullable<std::string_view> view(long row, TextColumn column) const;

  // The same by name, resolved at every call.
  int set_text(long row, std::string_view column, Nullable<std::string> value);      // 1 / -1
  int set_number(long row, std::string_view column, Nullable<std::int64_t> value);   // 1 / -1
  Read<std::string> get_text(long row, std::string_view column) const;
  Read<std::int64_t> get_number(long row, std::string_view column) const;

  // The first row between `from` and `to` (inclusive; `to` is clipped to
  // the table) for which `pred` holds, oldest first; 0 when none does; -1
  // when `from` is below 1.
  // (A template, so that the search inlines its test: the dispatcher walks
  // every pending row with it.)
  template <class Pred>
  long find(Pred&& pred, long from, long to) const {
    if (from < 1) return -1;
    if (to > row_count()) to = row_count();
    for (long r = from; r <= to; ++r)
      if (pred(Row(*this, static_cast<std::size_t>(r - 1)))) return r;
    return 0;
  }

  class Row {
   public:
    // Null for a null cell and for an unresolved column.
    Nullable<std::string_view> text(TextColumn column) const;
    Nullable<std::int64_t> number(NumberColumn column) const;

   private:
    friend class RowStore;
    Row(const RowStore& s, std::size_t r) : store_(s), row_(r) {}
    const RowStore& store_;
    std::size_t row_;
  };

 private:
  struct Cell {
    bool null = true;
    std::string text;
    std::int64_t number = 0;
  };
  bool valid_row(long row) const;
  int column_index(std::string_view name) const;  // -1 when unknown
  bool holds(int column, bool text) const;        // a column of this kind here
  static std::int64_t wrap(ColumnType type, std::int64_t v);

  std::vector<ColumnDef> columns_;
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace platform
