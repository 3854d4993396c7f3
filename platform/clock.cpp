/*
 * Provides the process-wide real millisecond clock: its origin is the steady_clock instant of
 * first use, and elapsed milliseconds are truncated to 32 bits.
 */
#include "platform/clock.h"

#include <chrono>

namespace platform {
namespace {

class SteadyMsClock final : public MsClock {
 public:
  SteadyMsClock() : origin_(std::chrono::steady_clock::now()) {}
  std::uint32_t now_ms() const override {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin_);
    // Keeping only the low 32 bits makes the count wrap modulo 2^32, which elapsed_ms tolerates.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
  }

 private:
  std::chrono::steady_clock::time_point origin_;
};

}  // namespace

const MsClock& steady_clock() {
  static const SteadyMsClock clock;
  return clock;
}

}  // namespace platform
