#include "platform/rowstore.h"

#include "platform/text.h"

namespace platform {

RowStore::RowStore(std::vector<ColumnDef> columns) : columns_(std::move(columns)) {}

long RowStore::row_count() const { return static_cast<long>(rows_.size()); }

bool RowStore::valid_row(long row) const { return row >= 1 && row <= row_count(); }

int RowStore::column_index(std::string_view name) const {
  const std::string wanted = text::lower_ascii(name);
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (text::lower_ascii(columns_[i].name) == wanted) return static_cast<int>(i);
  return -1;
}

std::int64_t RowStore::wrap(ColumnType type, std::int64_t v) {
  switch (type) {
    case ColumnType::Integer: return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    case ColumnType::Long: return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    case ColumnType::String: break;
  }
  return v;
}

long RowStore::insert_row() {
  std::vector<Cell> row(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const ColumnDef& c = columns_[i];
    if (c.type == ColumnType::String && c.initial_text) {
      row[i].null = false;
      row[i].text = *c.initial_text;
    } else if (c.type != ColumnType::String && c.initial_number) {
      row[i].null = false;
      row[i].number = wrap(c.type, *c.initial_number);
    }
  }
  rows_.push_back(std::move(row));
  return row_count();
}

int RowStore::delete_row(long row) {
  if (!valid_row(row)) return -1;
  rows_.erase(rows_.begin() + (row - 1));
  return 1;
}

int RowStore::set_text(long row, std::string_view column, Nullable<std::string> value) {
  const int c = column_index(column);
  if (!valid_row(row) || c < 0 || columns_[c].type != ColumnType::String) return -1;
  Cell& cell = rows_[row - 1][c];
  cell.null = !value.has_value();
  cell.text = value ? std::move(*value) : std::string();
  return 1;
}

int RowStore::set_number(long row, std::string_view column, Nullable<std::int64_t> value) {
  const int c = column_index(column);
  if (!valid_row(row) || c < 0 || columns_[c].type == ColumnType::String) return -1;
  Cell& cell = rows_[row - 1][c];
  cell.null = !value.has_value();
  cell.number = value ? wrap(columns_[c].type, *value) : 0;
  return 1;
}

Read<std::string> RowStore::get_text(long row, std::string_view column) const {
  const int c = column_index(column);
  if (!valid_row(row) || c < 0 || columns_[c].type != ColumnType::String) return {};
  return {true, Row(*this, static_cast<std::size_t>(row - 1)).text(c)};
}

Read<std::int64_t> RowStore::get_number(long row, std::string_view column) const {
  const int c = column_index(column);
  if (!valid_row(row) || c < 0 || columns_[c].type == ColumnType::String) return {};
  return {true, Row(*this, static_cast<std::size_t>(row - 1)).number(c)};
}

long RowStore::find(const std::function<bool(const Row&)>& pred, long from, long to) const {
  if (from < 1) return -1;
  if (to > row_count()) to = row_count();
  for (long r = from; r <= to; ++r)
    if (pred(Row(*this, static_cast<std::size_t>(r - 1)))) return r;
  return 0;
}

Nullable<std::string> RowStore::Row::text(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= store_.columns_.size()) return null;
  const Cell& cell = store_.rows_[row_][column];
  if (cell.null || store_.columns_[column].type != ColumnType::String) return null;
  return cell.text;
}

Nullable<std::int64_t> RowStore::Row::number(int column) const {
  if (column < 0 || static_cast<std::size_t>(column) >= store_.columns_.size()) return null;
  const Cell& cell = store_.rows_[row_][column];
  if (cell.null || store_.columns_[column].type == ColumnType::String) return null;
  return cell.number;
}

}  // namespace platform
