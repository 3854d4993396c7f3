#include "platform/eventloop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <chrono>

namespace platform {
namespace {

// A waiting turn of the loop in progress; they nest, innermost first.
struct Turn {
  std::uint64_t wakes_seen;  // wake_waits() calls this turn has answered
  Turn* outer;
  std::chrono::steady_clock::time_point due;  // when the turn's wait looks at its clock again
  bool due_kept = false;  // woken once since the timer no longer fired for `due`
};
Turn* g_innermost_turn = nullptr;
std::uint64_t g_wakes = 0;

// One timer wakes every waiting turn, nested ones included: only the
// innermost turn blocks, and an outer one looks at the timer again before it
// blocks next. When the timer fires is kept beside it: asking the timer costs
// more than reading the clock.
QTimer& wake_timer() {
  static QTimer* const wake = [] {
    auto* t = new QTimer;  // kept for the life of the process
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    return t;
  }();
  return *wake;
}
std::chrono::steady_clock::time_point g_wake_at;

bool (*g_ready_source)() = nullptr;
// Events dispatched by the ready source since the last turn of the loop.
int g_ready_in_a_row = 0;
constexpr int kReadyInARow = 8;

// The dispatcher is about to block, in the innermost waiting turn (its nested
// turns have all ended by now). A change made since that turn began may be
// what its wait waits for: it is woken instead, once. Waking at the change
// itself is not enough, as the turns of a wait nested in this one would use
// the wake-up up and leave this turn to sleep until its next event. (A loop
// of another kind running inside the turn, a modal dialog's, blocks here
// too and takes that one wake-up in the turn's place: it must not spin.)
//
// A wait nested in the turn by a queued call fires the timer or sets it for
// its own, later deadline; when the turn then blocks, its own deadline would
// pass unseen, until an unrelated event or for ever. It is woken instead,
// once, so that its wait looks at the clock and sets the timer again.
void before_blocking() {
  Turn* turn = g_innermost_turn;
  if (turn == nullptr) return;
  const bool changed = turn->wakes_seen != g_wakes;
  const bool due_unguarded = !turn->due_kept && (!wake_timer().isActive() || g_wake_at > turn->due);
  if (!changed && !due_unguarded) return;
  turn->wakes_seen = g_wakes;
  if (due_unguarded) turn->due_kept = true;
  QAbstractEventDispatcher::instance()->wakeUp();
}

// Hooks before_blocking to the dispatcher in use (once per dispatcher).
void watch_blocking() {
  static QPointer<QAbstractEventDispatcher> s_watched;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (s_watched == dispatcher) return;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, &before_blocking,
                   Qt::DirectConnection);
  s_watched = dispatcher;
}

}  // namespace

void wake_waits() { ++g_wakes; }

void set_ready_source(bool (*dispatch_ready)()) { g_ready_source = dispatch_ready; }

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
  if (g_ready_source && g_ready_in_a_row < kReadyInARow && g_ready_source()) {
    ++g_ready_in_a_row;
    return;
  }
  g_ready_in_a_row = 0;
  // The timer only wakes the loop at the deadline; any other event wakes it
  // sooner. WaitForMoreEvents blocks in the dispatcher instead of polling.
  // Arming a timer costs more than a whole turn of the loop, so one that
  // already fires in time is left alone: firing early only makes the caller
  // look at its clock and come back, firing for nobody is one turn.
  QTimer& wake = wake_timer();
  const int ms = static_cast<int>(max_ms > 0x7fffffffu ? 0x7fffffffu : max_ms);
  const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  if (!wake.isActive() || g_wake_at > due) {
    wake.start(ms);
    g_wake_at = due;
  }
  watch_blocking();
  Turn turn{g_wakes, g_innermost_turn, due};
  g_innermost_turn = &turn;
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  g_innermost_turn = turn.outer;
}

}  // namespace platform
