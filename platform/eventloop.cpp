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
  QTimer wake;
  wake.setSingleShot(true);
  wake.setTimerType(Qt::PreciseTimer);
  wake.start(static_cast<int>(max_ms > 0x7fffffffu ? 0x7fffffffu : max_ms));
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool wait_until(const std::function<bool()>& done, std::uint32_t limit_ms, const MsClock& clock,
                std::uint32_t start_ms) {
  for (;;) {
    if (done()) return true;
    const std::uint32_t elapsed = elapsed_ms(start_ms, clock.now_ms());
    if (elapsed > limit_ms) return false;
    process_events_for(limit_ms - elapsed + 1);
  }
}

bool wait_until(const std::function<bool()>& done, std::uint32_t limit_ms, const MsClock& clock) {
  return wait_until(done, limit_ms, clock, clock.now_ms());
}

}  // namespace platform
