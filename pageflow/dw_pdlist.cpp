/*
 * Table model over a page-flow text. load splits the text into an optional lead row and one row
 * per entry, and flow joins the rows back into text. append, remove and set_pd edit rows and emit
 * the signals that attached views rely on. Column 0 shows the one-based row number, column 1 the
 * pt marker and column 2 the pd text, both passed through to_screen_cell.
 */
#include "pageflow/dw_pdlist.h"

#include <QFont>

#include "pageflow/flow_text.h"
#include "platform/ui/fonts.h"
#include "platform/ui/screen_text.h"

namespace pageflow {

dw_pdlist::dw_pdlist(QObject* parent) : QAbstractTableModel(parent) {}

void dw_pdlist::load(const platform::Nullable<std::string>& flow) {
  beginResetModel();
  rows_.clear();
  // The lead row has an empty pt and its lead flag set; an empty lead adds no row.
  if (std::string lead = lead_of(flow); !lead.empty()) rows_.push_back({"", std::move(lead), true});
  // A braced list evaluates left to right, so the marker is read from entry before entry is moved
  // into pd.
  for (std::string& entry : split_entries(flow)) rows_.push_back({marker_of_entry(entry), std::move(entry), false});
  endResetModel();
}

std::string dw_pdlist::flow() const {
  std::string lead;
  std::vector<std::string> entries;
  for (const Row& r : rows_) {
    // If several rows carried the lead flag, the last would win; pt values are never written back,
    // only pd.
    if (r.lead)
      lead = r.pd;
    else
      entries.push_back(r.pd);
  }
  return join_flow(lead, entries);
}

int dw_pdlist::append(const std::string& pt, const std::string& pd) {
  // New rows always go at the end, are never lead rows, and the returned value is the new row's
  // index.
  const int row = static_cast<int>(rows_.size());
  beginInsertRows({}, row, row);
  rows_.push_back({pt, pd, false});
  endInsertRows();
  return row;
}

void dw_pdlist::remove(int row) {
  // An out-of-range row is ignored, just as the accessors below return an empty string or false
  // for it.
  if (!valid(row)) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

std::string dw_pdlist::pt(int row) const { return valid(row) ? rows_[static_cast<std::size_t>(row)].pt : std::string(); }
std::string dw_pdlist::pd(int row) const { return valid(row) ? rows_[static_cast<std::size_t>(row)].pd : std::string(); }
bool dw_pdlist::is_lead(int row) const { return valid(row) && rows_[static_cast<std::size_t>(row)].lead; }

void dw_pdlist::set_pd(int row, const std::string& pd) {
  if (!valid(row)) return;
  rows_[static_cast<std::size_t>(row)].pd = pd;
  // Only column 2 is signalled, because pd is the only field that changes.
  emit dataChanged(index(row, 2), index(row, 2));
}

// A flat table: a valid parent index has no children.
int dw_pdlist::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(rows_.size()); }
int dw_pdlist::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant dw_pdlist::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !valid(index.row())) return {};
  const Row& r = rows_[static_cast<std::size_t>(index.row())];
  switch (index.column()) {
    case 0: return index.row() + 1;
    case 1: return platform::ui::to_screen_cell(r.pt);
    case 2: return platform::ui::to_screen_cell(r.pd);
    default: return {};
  }
}

QVariant dw_pdlist::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::FontRole) return platform::ui::song_font(9);
  if (role != Qt::DisplayRole) return {};
  switch (section) {
    case 0: return QStringLiteral("No.");
    case 1: return QStringLiteral("业务类型");
    case 2: return QStringLiteral("数据");
    default: return {};
  }
}

Qt::ItemFlags dw_pdlist::flags(const QModelIndex& index) const {
  // Without ItemIsEditable, views cannot edit cells; changes arrive through set_pd, append and
  // remove.
  return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace pageflow
