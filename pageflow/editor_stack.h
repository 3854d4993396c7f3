#pragma once
// The editor area of the page-flow window and the add-page dialog: one
// instance of each page editor (uo_1 ... uo_8 for P1 ... P8) at the same
// place, at most one of them visible.
#include <QWidget>
#include <array>

#include "pageflow/page_editor.h"

namespace pageflow {

class editor_stack : public QWidget {
 public:
  explicit editor_stack(QWidget* parent = nullptr);

  // The editor of page type 1 ... 8 (owned by this widget); null otherwise.
  page_editor* editor(int type) const;

  // Shows the editor of `type` and hides the others; 0 (or any other
  // number) hides all.
  void show_only(int type);

  // The visible editor, null when none is.
  page_editor* shown() const;

 private:
  std::array<page_editor*, 8> editors_{};
};

}  // namespace pageflow
