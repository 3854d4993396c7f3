#pragma once
// The row store: an in-memory table of typed, nullable columns addressed by
// 1-based row number and by case-insensitive column name. A bad row or
// column is an error result (-1, or a read that is not ok), never a crash.
#include <cstdint>
#include <functional>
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

class RowStore {
 public:
  class Row;  // read-only view handed to find() predicates

  explicit RowStore(std::vector<ColumnDef> columns);

  long row_count() const;
  long insert_row();          // appends an empty row; returns its number
  int delete_row(long row);   // 1, or -1 for a bad row

  int set_text(long row, std::string_view column, Nullable<std::string> value);      // 1 / -1
  int set_number(long row, std::string_view column, Nullable<std::int64_t> value);   // 1 / -1
  Read<std::string> get_text(long row, std::string_view column) const;
  Read<std::int64_t> get_number(long row, std::string_view column) const;

  // The first row between `from` and `to` (inclusive; `to` is clipped to
  // the table) for which `pred` holds, oldest first; 0 when none does; -1
  // when `from` is below 1.
  long find(const std::function<bool(const Row&)>& pred, long from, long to) const;

  // Column index for repeated reads inside predicates; -1 when unknown.
  int column_index(std::string_view name) const;

  class Row {
   public:
    Nullable<std::string> text(int column) const;
    Nullable<std::int64_t> number(int column) const;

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
  static std::int64_t wrap(ColumnType type, std::int64_t v);

  std::vector<ColumnDef> columns_;
  std::vector<std::vector<Cell>> rows_;
};

}  // namespace platform
