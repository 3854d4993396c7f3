#include "platform/eventloop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace platform {
namespace {

// Counts posted calls that have finished. Qt's own dispatcher delivers the
// posted calls of a turn before it blocks in that same turn, so a waiting
// turn that ran the call which answered a wait (or which ran a whole nested
// wait, using up the wake-up timer) would block on: the turn is woken instead.
// Counted when a call ends, so that a nested wait inside the call cannot hide
// it from the turn that ran it.
std::uint64_t g_posted_done = 0;

void wake_after_posted_calls(std::uint64_t at_turn_start) {
  if (g_posted_done != at_turn_start) QAbstractEventDispatcher::instance()->wakeUp();
}

}  // namespace

void posted_call_done() { ++g_posted_done; }

void prefer_plain_event_loop() {
  // Qt reads the variable when the application object is made and takes any
  // non-empty value as set.
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

bool ensure_event_loop(int argc, char** argv) {
  if (QCoreApplication::instance()) return false;
  prefer_plain_event_loop();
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
  static std::uint64_t s_turn_start = 0;
  static const bool hooked = [] {
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     [] { wake_after_posted_calls(s_turn_start); });
    return true;
  }();
  (void)hooked;
  // When the timer fires is kept here: asking the timer costs more than
  // reading the clock.
  static std::chrono::steady_clock::time_point s_wake_at;
  const int ms = static_cast<int>(max_ms > 0x7fffffffu ? 0x7fffffffu : max_ms);
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (!wake->isActive() || s_wake_at > due) {
    wake->start(ms);
    s_wake_at = due;
  }
  s_turn_start = g_posted_done;
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace platform
