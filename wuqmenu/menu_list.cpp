/*
 * Keeps the items in a vector where row n is element n − 1, and routes each change through the
 * model's insert, remove and reset brackets or dataChanged, so an attached view follows every
 * change. The current row is a number kept beside the items: delete_row and assign move it and
 * emit current_row_changed, while set and set_item leave it alone. Column access goes through
 * text_member, a pointer to the MenuItem member for a column, so get and set serve all five
 * columns alike.
 */
#include "wuqmenu/menu_list.h"

#include <charconv>

#include "platform/ui/screen_text.h"

namespace wuqmenu {

namespace {

// The member holding a column.
platform::Nullable<std::string> MenuItem::*text_member(Column column) {
  // Every enumerator but progdata returns here; progdata, and any value outside the enum, falls
  // through to the return below.
  switch (column) {
    case Column::seq: return &MenuItem::seq;
    case Column::fn1: return &MenuItem::fn1;
    case Column::fn2: return &MenuItem::fn2;
    case Column::menuitem: return &MenuItem::menuitem;
    case Column::progdata: break;
  }
  return &MenuItem::progdata;
}

// A column as the list shows it: long values by their beginning.
QString cell(const platform::Nullable<std::string>& value) {
  return value ? platform::ui::to_screen_cell(*value) : QString();
}

}  // namespace

// from_chars takes an optional leading minus but no plus or blank; e.g. "42" gives 42, while "42x"
// stops early (ptr != end) and "3000000000" is out of range, both giving null.
platform::Nullable<std::int32_t> seq_from_text(std::string_view text) {
  std::int32_t n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (text.empty() || ec != std::errc() || ptr != end) return platform::null;
  return n;
}

MenuList::MenuList(QObject* parent) : QAbstractTableModel(parent) {}

long MenuList::append(MenuItem item) {
  const int at = static_cast<int>(items_.size());
  beginInsertRows(QModelIndex(), at, at);
  items_.push_back(std::move(item));
  endInsertRows();
  // The item's 1-based row: a list of 3 inserts at index 3 and returns 4.
  return row_count();
}

int MenuList::delete_row(long row) {
  if (!valid(row)) return -1;
  const int at = static_cast<int>(row - 1);
  beginRemoveRows(QModelIndex(), at, at);
  items_.erase(items_.begin() + at);
  endRemoveRows();
  // The current row follows its item; the deleted current row hands over to
  // the item that took its place.
  if (current_ > row) {
    set_current(current_ - 1);
  } else if (current_ == row) {
    current_ = current_ <= row_count() ? current_ : row_count();
    emit current_row_changed(current_);  // another item (or none) is current now
  }
  return 1;
}

void MenuList::assign(std::vector<MenuItem> items) {
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
  set_current(0);
}

const MenuItem* MenuList::item(long row) const { return valid(row) ? &items_[row - 1] : nullptr; }

platform::Nullable<std::string> MenuList::get(long row, Column column) const {
  const MenuItem* it = item(row);
  if (!it) return platform::null;
  return (*it).*text_member(column);
}

int MenuList::set(long row, Column column, platform::Nullable<std::string> value) {
  if (!valid(row)) return -1;
  // The copy is changed, not the stored item, and only a non-null seq has to parse; its text, not
  // the number, is what gets stored.
  MenuItem changed = items_[row - 1];
  if (column == Column::seq && value && !seq_from_text(*value)) return -1;
  changed.*text_member(column) = std::move(value);
  return set_item(row, std::move(changed));
}

int MenuList::set_item(long row, MenuItem item) {
  if (!valid(row)) return -1;
  items_[row - 1] = std::move(item);
  const int at = static_cast<int>(row - 1);
  // The whole view row is reported even for seq, which no view column shows.
  emit dataChanged(index(at, 0), index(at, view_columns - 1));
  return 1;
}

int MenuList::set_current_row(long row) {
  if (row < 0 || row > row_count()) return -1;
  set_current(row);
  return 1;
}

void MenuList::set_current(long row) {
  if (row == current_) return;
  current_ = row;
  emit current_row_changed(row);
}

int MenuList::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

int MenuList::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : view_columns; }

QVariant MenuList::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const MenuItem& it = items_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    // Numbered from position, so the numbers close up after a delete.
    case view_no: return index.row() + 1;
    case view_fn1: return cell(it.fn1);
    case view_fn2: return cell(it.fn2);
    case view_menuitem: return cell(it.menuitem);
    case view_progdata: return cell(it.progdata);
    default: return {};
  }
}

QVariant MenuList::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  switch (section) {
    case view_no: return QStringLiteral("No.");
    case view_fn1: return QStringLiteral("功能码1");
    case view_fn2: return QStringLiteral("功能码2");
    case view_menuitem: return QStringLiteral("菜单栏名称");
    case view_progdata: return QStringLiteral("业务流程数据");
    default: return {};
  }
}

Qt::ItemFlags MenuList::flags(const QModelIndex& index) const {
  // Items change only through the dialogs and the delete button.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace wuqmenu
