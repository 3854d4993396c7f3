#pragma once
// The timing object: once started, raises its tick on the user-interface
// thread once per interval until stopped or destroyed.
//
// Each tick is delivered as a posted call, at most one pending at a time. A
// tick handler may wait (and so run the event loop nested); because the
// underlying timer only posts, it keeps firing meanwhile and later ticks are
// delivered inside the nested loop, one at a time.
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class Timing {
 public:
  explicit Timing(std::function<void()> on_tick);
  ~Timing();
  Timing(const Timing&) = delete;
  Timing& operator=(const Timing&) = delete;

  void start(std::uint32_t interval_ms);
  void stop();
  bool running() const;
  std::uint32_t interval_ms() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace platform
