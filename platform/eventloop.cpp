#include "platform/eventloop.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

bool ensure_event_loop(int argc, char** argv) {
  if (QCoreApplication::instance()) return false;
  static int s_argc = 1;
  static char s_name[] = "wuq";
  static char* s_argv[] = {s_name, nullptr};
  if (argc > 0 && argv) {
    s_argc = argc;
    new QCoreApplication(s_argc, argv);
  } else {
    new QCoreApplication(s_argc, s_argv);
  }
  return true;
}

void yield() {
  ensure_event_loop();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void process_events_for(std::uint32_t max_ms) {
  ensure_event_loop();
  // The timer only wakes the loop at the deadline; any other event wakes it
  // sooner. WaitForMoreEvents blocks in the dispatcher instead of polling.
  // One timer serves every call, nested ones included: only the innermost
  // call blocks, and an outer one looks at the timer again before it blocks
  // next. Arming a timer costs more than a whole turn of the loop, so one
  // that already fires in time is left alone: firing early only makes the
  // caller look at its clock and come back, firing for nobody is one turn.
  static QTimer* const wake = [] {
    auto* t = new QTimer;  // kept for the life of the process
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    return t;
  }();
  const int ms = static_cast<int>(max_ms > 0x7fffffffu ? 0x7fffffffu : max_ms);
  if (!wake->isActive() || wake->remainingTime() > ms) wake->start(ms);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
