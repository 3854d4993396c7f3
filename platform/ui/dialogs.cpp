#include "platform/ui/dialogs.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace platform::ui {
namespace {

// QDialog rejects on Escape, which would cancel the dialog with one key and
// drop all that was done in it. Only the key that reaches the dialog itself
// is held back: a control that uses Escape (an open drop-down list) still
// gets it first.
class EscapeHold : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
      event->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void make_response_window(QDialog* dialog) {
  dialog->setModal(true);
  dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  dialog->installEventFilter(new EscapeHold(dialog));
  dialog->adjustSize();
  dialog->setFixedSize(dialog->size());
  if (QWidget* parent = dialog->parentWidget()) {
    const QRect frame = parent->window()->geometry();
    dialog->move(frame.center() - dialog->rect().center());
  }
}

}  // namespace platform::ui
