/*
 * Shows a modal plain-text box with one OK button or, while a MessageRecorder lives, appends its
 * title, icon and text to the newest recorder instead. Each recorder's constructor pushes itself
 * and its destructor restores the recorder it replaced.
 */
#include "platform/ui/message.h"

#include <QMessageBox>

namespace platform::ui {
namespace {

MessageRecorder* g_recorder = nullptr;

QMessageBox::Icon to_qt(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
  }
  // Reached only for a value outside the four enumerators.
  return QMessageBox::NoIcon;
}

}  // namespace

MessageRecorder::MessageRecorder() : outer_(g_recorder) { g_recorder = this; }
MessageRecorder::~MessageRecorder() { g_recorder = outer_; }

void show_message(QWidget* parent, const QString& title, Icon icon, const QString& text) {
  if (g_recorder != nullptr) {
    g_recorder->shown_.push_back({title, icon, text});
    return;
  }
  QMessageBox box(to_qt(icon), title, text, QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace platform::ui
