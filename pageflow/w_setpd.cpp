/*
 * Runs the page-flow dialog around a dw_pdlist model shown in table dw_1 beside a stack of
 * per-type page editors. Moving the current row shows that row in the editor of its type, and each
 * edit writes the editor's fields back into that row. Add and delete go through the model, and OK
 * turns the list into flow text. shown_row_ ties the visible editor to one row. moving_ stops the
 * selection handler from running while the dialog moves the current row itself.
 */
#include "pageflow/w_setpd.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "pageflow/designer_layout.h"
#include "pageflow/dw_pdlist.h"
#include "pageflow/editor_stack.h"
#include "pageflow/flow_text.h"
#include "pageflow/w_add_p.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/row_table.h"

namespace pageflow {

w_setpd::w_setpd(const platform::Nullable<std::string>& progdata, QWidget* parent) : QDialog(parent) {
  setObjectName("w_setpd");
  setWindowTitle(QStringLiteral("设置流程"));
  const designer_parts parts = make_designer_parts(this);
  editors_ = parts.editors;
  pages_ = new dw_pdlist(this);
  list_ = new platform::ui::RowTable(parts.group);
  list_->setObjectName("dw_1");
  list_->setModel(pages_);
  list_->setFrameShadow(QFrame::Sunken);
  list_->setColumnWidth(0, 36);
  list_->setColumnWidth(1, 80);
  list_->horizontalHeader()->setStretchLastSection(true);  // the data column, about twice the type column
  list_->setFixedWidth(300);
  auto* left = new QVBoxLayout;
  left->addWidget(list_);
  QPushButton* add = make_button(this, "cb_3", "添加(&A)");
  delete_ = make_button(this, "cb_4", "删除(&D)");
  lay_out_designer(this, parts, left, {add, delete_});

  // Each editor of types 1 to 8 writes its fields into the shown row whenever it is edited.
  for (int t = 1; t <= 8; ++t) connect(editors_->editor(t), &page_editor::edited, this, &w_setpd::write_back);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
    // A row change made by set_current or remove is skipped here; those callers show the row
    // themselves.
    if (!moving_) show_row(current.isValid() ? current.row() : -1);
  });
  connect(add, &QPushButton::clicked, this, &w_setpd::add);
  connect(delete_, &QPushButton::clicked, this, &w_setpd::remove);
  connect(parts.ok, &QPushButton::clicked, this, &w_setpd::ok);

  pages_->load(progdata);
  const int first = pages_->rowCount() > 0 ? 0 : -1;
  // set_current moves the current index without showing the row, so the row is shown explicitly;
  // with no pages both get -1, which leaves Delete disabled.
  set_current(first);
  show_row(first);
  platform::ui::make_response_window(this);
}

w_setpd::~w_setpd() {
  // An edit that loses the focus while the window goes would otherwise call
  // back into the part of it already destroyed.
  disconnect(list_->selectionModel(), nullptr, this, nullptr);
  for (int t = 1; t <= 8; ++t) disconnect(editors_->editor(t), nullptr, this, nullptr);
}

void w_setpd::show_row(int row) {
  // The old editor is finished while shown_row_ still names its row, so a pending edit lands in
  // that row and not in the next.
  if (page_editor* e = editors_->shown(); e && shown_row_ >= 0) e->finish_editing();
  editors_->show_only(0);
  list_->clearSelection();
  // Cleared before the new editor is filled, so any write_back that filling triggers is ignored.
  shown_row_ = -1;
  if (row < 0 || row >= pages_->rowCount()) {
    delete_->setEnabled(false);
    return;
  }
  list_->selectionModel()->select(pages_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  delete_->setEnabled(true);
  // Lead rows use editor 0; any other row uses the type read from its marker in pt.
  const int type = pages_->is_lead(row) ? 0 : type_of_marker(pages_->pt(row));
  page_editor* e = editors_->editor(type);
  if (!e) return;
  // Types 6 and 8 are shown without loading fields from the row.
  if (type != 6 && type != 8) e->of_setdata(read_fields(type, pages_->pd(row)));
  editors_->show_only(type);
  // Set only once the editor is filled and visible, so write_back targets this row from now on.
  shown_row_ = row;
}

void w_setpd::write_back() {
  page_editor* e = editors_->shown();
  if (!e || shown_row_ < 0) return;
  std::vector<std::string> fields;
  e->of_getdata(fields);
  // The whole entry is rebuilt from the editor's page type and its fields, replacing the row's old
  // data.
  pages_->set_pd(shown_row_, build_entry(e->page_type(), fields));
}

void w_setpd::set_current(int row) {
  moving_ = true;
  // NoUpdate moves only the current index and leaves the selection that show_row made.
  if (row < 0)
    list_->selectionModel()->clearCurrentIndex();
  else
    list_->selectionModel()->setCurrentIndex(pages_->index(row, 0), QItemSelectionModel::NoUpdate);
  moving_ = false;
}

void w_setpd::add() {
  // Any pending edit is stored before the modal dialog changes the list.
  if (page_editor* e = editors_->shown()) e->finish_editing();
  w_add_p dialog(pages_, this);
  // Cancel, or OK without an appended row, leaves the list and the shown page as they were.
  if (dialog.exec() != QDialog::Accepted || dialog.added_row() < 0) return;
  show_row(dialog.added_row());
  set_current(dialog.added_row());
}

void w_setpd::remove() {
  const int row = list_->currentIndex().row();
  if (row < 0) return;
  if (page_editor* e = editors_->shown()) e->finish_editing();
  // No edit may be written back while the rows shift under the removal.
  shown_row_ = -1;
  moving_ = true;
  pages_->remove(row);
  moving_ = false;
  // Removing row 2 of 3 leaves rows 0 and 1, so next is 1; removing the only row gives -1 and an
  // empty editor area.
  const int next = std::min(row, pages_->rowCount() - 1);
  set_current(next);
  show_row(next);
}

void w_setpd::ok() {
  // The last edit is finished first so that it is part of the flow text.
  if (page_editor* e = editors_->shown()) e->finish_editing();
  flow_ = pages_->flow();
  accept();
}

}  // namespace pageflow
