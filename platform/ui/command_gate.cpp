#include "platform/ui/command_gate.h"

#include <QMetaObject>

namespace platform::ui {

CommandGate::Scope::Scope(CommandGate& gate) : gate_(gate) { ++gate_.depth_; }

CommandGate::Scope::~Scope() {
  if (--gate_.depth_ > 0 || gate_.close_pending_.isNull()) return;
  QWidget* window = gate_.close_pending_;
  gate_.close_pending_.clear();
  // Posted, so the close runs after the command's handler has returned all
  // the way out and nothing of it is left on the stack.
  QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
}

bool CommandGate::defer_close(QWidget* window) {
  if (depth_ == 0) return false;
  close_pending_ = window;
  return true;
}

}  // namespace platform::ui
