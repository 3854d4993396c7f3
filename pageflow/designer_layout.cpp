/*
 * Creates the shared designer widgets, then arranges them, so make_designer_parts must run before
 * lay_out_designer. The widgets and layouts are owned through Qt parenting and go away with the
 * dialog.
 */
#include "pageflow/designer_layout.h"

#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "pageflow/editor_stack.h"
#include "platform/ui/fonts.h"

namespace pageflow {

QPushButton* make_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(name);
  return b;
}

designer_parts make_designer_parts(QDialog* dialog) {
  dialog->setFont(platform::ui::song_font(9));
  auto* group = new QGroupBox(QStringLiteral("业务："), dialog);
  group->setObjectName("gb_1");
  // The editors are built with the group box so that the box's own layout can hold them.
  return {group, new editor_stack(group), make_button(dialog, "cb_1", "确定(&O)"), make_button(dialog, "cb_2", "取消(&C)")};
}

void lay_out_designer(QDialog* dialog, const designer_parts& parts, QLayout* left,
                      std::initializer_list<QPushButton*> left_buttons) {
  // Installing this layout on the group box puts `left` and the editors inside it and takes
  // ownership of `left`.
  auto* inside = new QHBoxLayout(parts.group);
  inside->addLayout(left);
  inside->addWidget(parts.editors);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : left_buttons) buttons->addWidget(b);
  // The stretch pushes OK and Cancel to the right end of the row.
  buttons->addStretch();
  buttons->addWidget(parts.ok);
  buttons->addWidget(parts.cancel);
  auto* layout = new QVBoxLayout(dialog);
  layout->addWidget(parts.group);
  layout->addLayout(buttons);
  // Only Cancel is connected here; nothing in this function reacts to OK.
  QObject::connect(parts.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

}  // namespace pageflow
