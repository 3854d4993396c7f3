#include "platform/rowstore.h"

namespace platform {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

RowStore::RowStore(std::vector<ColumnDef> columns) : columns_(std::move(columns)) {}

long RowStore::row_count() const { return static_cast<long>(rows_.size()); }

bool RowStore::valid_row(long row) const { return row >= 1 && row <= row_count(); }

int RowStore::column_index(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (same_name(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

TextColumn RowStore::text_column(std::string_view name) const {
  const int c = column_index(name);
  return holds(c, true) ? TextColumn(c) : TextColumn();
}

NumberColumn RowStore::number_column(std::string_view name) const {
  const int c = column_index(name);
  return holds(c, false) ? NumberColumn(c) : NumberColumn();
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

// A resolved column fits this store only when it was resolved on a store
// with the same definitions; the bound check keeps a stray one harmless.
bool RowStore::holds(int c, bool text) const {
  return c >= 0 && static_cast<std::size_t>(c) < columns_.size() && (columns_[c].type == ColumnType::String) == text;
}

int RowStore::set(long row, TextColumn column, Nullable<std::string> value) {
  const int c = column.index_;
  if (!valid_row(row) || !holds(c, true)) return -1;
  Cell& cell = rows_[row - 1][c];
  cell.null = !value.has_value();
  cell.text = value ? std::move(*value) : std::string();
  return 1;
}

int RowStore::set(long row, NumberColumn column, Nullable<std::int64_t> value) {
  const int c = column.index_;
  if (!valid_row(row) || !holds(c, false)) return -1;
  Cell& cell = rows_[row - 1][c];
  cell.null = !value.has_value();
  cell.number = value ? wrap(columns_[c].type, *value) : 0;
  return 1;
}

Nullable<std::string_view> RowStore::view(long row, TextColumn column) const {
  if (!valid_row(row)) return null;
  return Row(*this, static_cast<std::size_t>(row - 1)).text(column);
}

Read<std::string> RowStore::get(long row, TextColumn column) const {
  if (!valid_row(row) || !holds(column.index_, true)) return {};
  const auto v = view(row, column);
  return {true, v ? Nullable<std::string>(std::string(*v)) : null};
}

Read<std::int64_t> RowStore::get(long row, NumberColumn column) const {
  if (!valid_row(row) || !holds(column.index_, false)) return {};
  return {true, Row(*this, static_cast<std::size_t>(row - 1)).number(column)};
}

int RowStore::set_text(long row, std::string_view column, Nullable<std::string> value) {
  return set(row, text_column(column), std::move(value));
}

int RowStore::set_number(long row, std::string_view column, Nullable<std::int64_t> value) {
  return set(row, number_column(column), value);
}

Read<std::string> RowStore::get_text(long row, std::string_view column) const { return get(row, text_column(column)); }

Read<std::int64_t> RowStore::get_number(long row, std::string_view column) const {
  return get(row, number_column(column));
}

Nullable<std::string_view> RowStore::Row::text(TextColumn column) const {
  const int c = column.index_;
  if (!store_.holds(c, true)) return null;
  const Cell& cell = store_.rows_[row_][c];
  if (cell.null) return null;
  return std::string_view(cell.text);
}

Nullable<std::int64_t> RowStore::Row::number(NumberColumn column) const {
  const int c = column.index_;
  if (!store_.holds(c, false)) return null;
  const Cell& cell = store_.rows_[row_][c];
  if (cell.null) return null;
  return cell.number;
}

}  // namespace platform
