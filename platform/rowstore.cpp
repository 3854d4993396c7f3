/*
 * Implements the row store's column-major table: the constructor builds one blank template row
 * from the column definitions, insert_row copies it into every column's vector, and each typed set
 * or get checks the row number and the column's kind before touching a cell. The by-name accessors
 * resolve the name through column_index on every call and hand the resulting typed column to the
 * typed methods, so an unknown name becomes an unresolved column and an error result.
 */
#include "platform/rowstore.h"

#include "platform/text.h"

namespace platform {

// blank_ starts with one null Cell per column; a String column takes only initial_text and a
// numeric one only initial_number, so an initial value of the other kind is ignored. Initial
// numbers are wrapped as well: an Integer initial of 70000 is stored as 4464.
RowStore::RowStore(std::vector<ColumnDef> columns)
    : columns_(std::move(columns)), blank_(columns_.size()), cells_(columns_.size()) {
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    const ColumnDef& c = columns_[i];
    if (c.type == ColumnType::String && c.initial_text) {
      blank_[i].null = false;
      blank_[i].text = *c.initial_text;
    } else if (c.type != ColumnType::String && c.initial_number) {
      blank_[i].null = false;
      blank_[i].number = wrap(c.type, *c.initial_number);
    }
  }
}

// Linear scan where the first match wins, so with two names differing only in case the earlier
// column is always the one resolved.
int RowStore::column_index(std::string_view name) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (text::equal_nocase(columns_[i].name, name)) return static_cast<int>(i);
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

// Keeps the low 16 or 32 bits as two's complement: 40000 written to an Integer column reads back
// as -25536.
std::int64_t RowStore::wrap(ColumnType type, std::int64_t v) {
  switch (type) {
    case ColumnType::Integer: return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    case ColumnType::Long: return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    case ColumnType::String: break;
  }
  return v;
}

long RowStore::insert_row() {
  for (std::size_t c = 0; c < cells_.size(); ++c) cells_[c].push_back(blank_[c]);
  return ++rows_;
}

int RowStore::delete_row(long row) {
  if (!valid_row(row)) return -1;
  for (auto& column : cells_) column.erase(column.begin() + (row - 1));
  --rows_;
  return 1;
}

int RowStore::set(long row, TextColumn column, std::string_view value) {
  if (!valid_row(row) || !holds(column.index_, true)) return -1;
  Cell& cell = at(row - 1, column.index_);
  cell.null = false;
  cell.text.assign(value);
  return 1;
}

int RowStore::set(long row, NumberColumn column, std::int64_t value) {
  if (!valid_row(row) || !holds(column.index_, false)) return -1;
  Cell& cell = at(row - 1, column.index_);
  cell.null = false;
  cell.number = wrap(columns_[static_cast<std::size_t>(column.index_)].type, value);
  return 1;
}

Read<std::string> RowStore::get(long row, TextColumn column) const {
  if (!valid_row(row) || !holds(column.index_, true)) return {};
  const auto v = view(row, column);
  return {true, v ? Nullable<std::string>(std::string(*v)) : null};
}

Read<std::int64_t> RowStore::get(long row, NumberColumn column) const {
  if (!valid_row(row) || !holds(column.index_, false)) return {};
  return {true, Row(*this, row - 1).number(column)};
}

int RowStore::set_text(long row, std::string_view column, Nullable<std::string> value) {
  const TextColumn c = text_column(column);
  return value ? set(row, c, *value) : set_null(row, c);
}

int RowStore::set_number(long row, std::string_view column, Nullable<std::int64_t> value) {
  const NumberColumn c = number_column(column);
  return value ? set(row, c, *value) : set_null(row, c);
}

Read<std::string> RowStore::get_text(long row, std::string_view column) const { return get(row, text_column(column)); }

Read<std::int64_t> RowStore::get_number(long row, std::string_view column) const {
  return get(row, number_column(column));
}

}  // namespace platform
