/*
 * Wires a QTimer to a shared State: each timeout posts at most one call, guarded by pending, and
 * that call runs on_tick only while the Timing is alive and its timer is still active. The lambdas
 * hold weak pointers, so a call posted before destruction finds the state gone or not alive and
 * does nothing.
 */
#include "platform/timing.h"

#include <QTimer>

#include "platform/eventloop.h"
#include "platform/window.h"

namespace platform {

struct Timing::State {
  std::function<void()> on_tick;
  QTimer timer;
  bool pending = false;  // a tick is queued and not yet delivered
  bool alive = true;
};

Timing::Timing(std::function<void()> on_tick) {
  ensure_event_loop();
  state_ = std::make_shared<State>();
  state_->on_tick = std::move(on_tick);
  std::weak_ptr<State> weak = state_;
  QObject::connect(&state_->timer, &QTimer::timeout, [weak] {
    auto s = weak.lock();
    if (!s || s->pending) return;
    s->pending = true;
    post_call([weak] {
      auto st = weak.lock();
      if (!st || !st->alive) return;
      st->pending = false;  // cleared first so a nested tick can queue again
      // Checking isActive drops a tick that was queued just before stop().
      if (st->timer.isActive() && st->on_tick) st->on_tick();
    });
  });
}

Timing::~Timing() {
  state_->alive = false;
  state_->timer.stop();
}

void Timing::start(std::uint32_t interval_ms) {
  state_->timer.setTimerType(Qt::PreciseTimer);
  state_->timer.start(static_cast<int>(interval_ms));
}

void Timing::stop() { state_->timer.stop(); }
bool Timing::running() const { return state_->timer.isActive(); }
std::uint32_t Timing::interval_ms() const { return static_cast<std::uint32_t>(state_->timer.interval()); }

}  // namespace platform
