#pragma once
// Shared by the engine's fuzz targets: a terminal manager as a program
// builds it, with its timer stopped (the target drives the countdown) and
// reply waits that end on their first look; and the switch addresses the
// datagrams come from.
#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <string>

#include "link/n_cst_wuqmanager.h"
#include "platform/eventloop.h"
#include "tests/fuzz/fuzz_support.h"

namespace fuzz {

inline constexpr std::array<const char*, 4> kSwitches = {"192.168.1.20", "192.168.1.21", "10.0.0.1", "127.0.0.1"};

struct Engine {
  explicit Engine(bool menu) : manager(variant(menu, clock)) { manager.inv_wuq_timing->stop(); }

  static wuq::WuqVariant variant(bool menu, const LeapingClock& c) {
    wuq::WuqVariant v = menu ? wuq::WuqVariant::wuqmenu() : wuq::WuqVariant::wuqset();
    v.clock = &c;
    return v;
  }

  LeapingClock clock;
  wuq::n_cst_wuqmanager manager;
};

// The IPv4 address a dotted text names, or 0 when it names none.
inline std::uint32_t ipv4(const std::string& dotted) {
  in_addr a{};
  return ::inet_pton(AF_INET, dotted.c_str(), &a) == 1 ? a.s_addr : 0;
}

inline int init_event_loop() {
  platform::ensure_event_loop();
  return 0;
}

}  // namespace fuzz
