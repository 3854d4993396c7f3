#pragma once
// Tests send and broadcast real datagrams. They must only ever run inside the
// private loopback-only network namespace that tools/netns-run makes.
#include <string>

namespace wuqtest {

// Empty when only loopback is up; otherwise a message naming what is up.
std::string network_guard_problem();

// Aborts the process with a clear message unless only loopback is up.
void require_private_network();

}  // namespace wuqtest
