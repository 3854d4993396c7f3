#pragma once
// Shared by the fuzz targets: the property check, and for the engine's
// targets a clock that lets every reply wait run out on its first look.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/clock.h"

namespace fuzz {

// A property that does not hold is a finding: the fuzzer saves the input.
inline void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

// Each reading is later than the one before by more than any reply wait's
// limit, so a wait ends after one look at its row instead of sleeping.
class LeapingClock final : public platform::MsClock {
 public:
  std::uint32_t now_ms() const override { return now_ += 60000; }

 private:
  mutable std::uint32_t now_ = 0;
};

}  // namespace fuzz
