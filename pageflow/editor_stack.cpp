/*
 * Builds one page editor for each type 1 to 8 as children of this fixed-size widget, all at its
 * top-left corner with only type 1 visible at first. The other calls look editors up by type,
 * switch which one shows, and find the visible one.
 */
#include "pageflow/editor_stack.h"

namespace pageflow {

editor_stack::editor_stack(QWidget* parent) : QWidget(parent) {
  setFixedSize(page_editor::kWidth, page_editor::kHeight);
  for (int t = 1; t <= 8; ++t) {
    auto* e = new page_editor(t, this);
    e->setObjectName(QStringLiteral("uo_%1").arg(t));
    e->move(0, 0);
    e->setVisible(t == 1);
    editors_[static_cast<std::size_t>(t - 1)] = e;
  }
}

page_editor* editor_stack::editor(int type) const {
  return type >= 1 && type <= 8 ? editors_[static_cast<std::size_t>(type - 1)] : nullptr;
}

void editor_stack::show_only(int type) {
  for (page_editor* e : editors_) e->setVisible(e->page_type() == type);
}

page_editor* editor_stack::shown() const {
  for (page_editor* e : editors_)
    if (!e->isHidden()) return e;
  return nullptr;
}

}  // namespace pageflow
