#pragma once
// A main window's close while one of its commands waits for a reply must
// wait: the wait runs nested inside the command, and destroying the window
// (and with it the messenger) under it would pull the ground from under the
// command. The window holds a Scope around every command; its closeEvent
// asks defer_close, and the close happens once the outermost Scope ends.
#include <QPointer>
#include <QWidget>

namespace platform::ui {

class CommandGate {
 public:
  // Held for as long as a command runs; scopes nest.
  class Scope {
   public:
    explicit Scope(CommandGate& gate);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    CommandGate& gate_;
  };

  // From the window's closeEvent: true when a command is running, in which
  // case the caller ignores the event and `window` is closed again as soon as
  // the outermost Scope ends. False: close now.
  bool defer_close(QWidget* window);

 private:
  int depth_ = 0;
  QPointer<QWidget> close_pending_;  // not owned
};

}  // namespace platform::ui
