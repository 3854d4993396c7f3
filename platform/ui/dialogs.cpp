#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QPushButton>

namespace platform::ui {

void make_response_window(QDialog* dialog) {
  dialog->setModal(true);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  dialog->adjustSize();
  dialog->setFixedSize(dialog->size());
  if (QWidget* parent = dialog->parentWidget()) {
    const QRect frame = parent->window()->geometry();
    dialog->move(frame.center() - dialog->rect().center());
  }
}

}  // namespace platform::ui
