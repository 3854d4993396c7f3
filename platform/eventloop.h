#pragma once
// The dispatch step and the wait primitive that everything waiting on the
// user-interface thread uses, so that socket notifications, timer ticks and
// input keep running nested inside a wait.
#include <cstdint>
#include <memory>

#include "platform/clock.h"

namespace platform {

// Chooses Qt's own event dispatcher over the glib one for the application
// object made after this call: a turn of it costs the waits less per datagram.
// Every place that makes an application object calls it first; a value the
// environment already holds is kept.
void prefer_plain_event_loop();

// Makes sure an application object (and so an event loop) exists. Programs
// create their own QApplication before anything else; tests and tools that
// have none get a core application from here. Returns false when one existed.
bool ensure_event_loop(int argc = 0, char** argv = nullptr);

// Dispatch step ("yield"): dispatch every event that is waiting now (posted
// messages, socket notifications, timer ticks, input) and return. Nests.
void yield();

// Waits until `done` holds or `limit_ms` milliseconds of `clock` have passed
// since `start_ms`, whichever comes first. Tests `done` first and the clock
// second on every pass; between passes it blocks in the event loop until an
// event arrives or the deadline falls due, never spinning the CPU. Every
// waiting event is dispatched while it waits. Returns the last value of done().
// The deadline has passed when the unsigned elapsed time exceeds limit_ms.
// (A template, so that a wait's test costs no allocation or indirect call.)
template <class Done>
bool wait_until(Done&& done, std::uint32_t limit_ms, const MsClock& clock, std::uint32_t start_ms);

// Convenience: the same, starting now.
template <class Done>
bool wait_until(Done&& done, std::uint32_t limit_ms, const MsClock& clock) {
  return wait_until(done, limit_ms, clock, clock.now_ms());
}

// Blocks in the event loop until at least one event has been dispatched or
// `max_ms` real milliseconds have passed. It first asks the ready source, if
// one is set, to dispatch an event that is known to be ready without a turn
// of the loop; at most a few times in a row, so that every other event still
// gets its turn.
void process_events_for(std::uint32_t max_ms);

// The ready source: dispatches one ready event and returns true, or returns
// false when it knows of none (nullptr: no source).
void set_ready_source(bool (*dispatch_ready)());

// Something a wait may be waiting for has just happened (an answer filed, a
// posted call run). Every waiting turn of the loop in progress now returns
// instead of blocking once control is back in it, however deeply the change
// was made inside it (a wait started by a queued call or a zero timer, say,
// whose own turns do not use the wake-up up), so that its wait looks again.
// Turns that start later look anyway. Costs nothing on the path of a turn
// that does not block.
void wake_waits();

template <class Done>
bool wait_until(Done&& done, std::uint32_t limit_ms, const MsClock& clock, std::uint32_t start_ms) {
  for (;;) {
    if (done()) return true;
    const std::uint32_t elapsed = elapsed_ms(start_ms, clock.now_ms());
    if (elapsed > limit_ms) return false;
    process_events_for(limit_ms - elapsed + 1);
  }
}

}  // namespace platform
