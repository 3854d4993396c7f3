#pragma once
// Millisecond clock: unsigned 32-bit milliseconds since start, monotonic.
// Differences are taken as unsigned 32-bit (elapsed = now - start), which
// stays right across the wrap at 2^32.
#include <cstdint>

namespace platform {

class MsClock {
 public:
  virtual ~MsClock() = default;
  virtual std::uint32_t now_ms() const = 0;
};

// The real clock, counting from the first time it is read in this process.
const MsClock& steady_clock();

// A clock that tests move by hand.
class ManualClock final : public MsClock {
 public:
  explicit ManualClock(std::uint32_t start = 0) : now_(start) {}
  std::uint32_t now_ms() const override { return now_; }
  void set(std::uint32_t ms) { now_ = ms; }
  void advance(std::uint32_t ms) { now_ += ms; }

 private:
  std::uint32_t now_;
};

inline std::uint32_t elapsed_ms(std::uint32_t start, std::uint32_t now) { return now - start; }

}  // namespace platform
