/*
 * Refuses to let the tests run while any network interface other than loopback is up.
 * network_guard_problem lists the interfaces with getifaddrs and gathers the names of those that
 * are up and not loopback. It then builds a message naming them. require_private_network prints
 * that message to stderr and ends the process.
 */
#include "tests/support/netguard.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace wuqtest {

std::string network_guard_problem() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "cannot list the network interfaces";
  std::set<std::string> up;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_name) continue;
    // The set keeps each name once and in order, because getifaddrs lists an interface once for
    // each of its addresses.
    if ((a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK)) up.insert(a->ifa_name);
  }
  freeifaddrs(list);
  if (up.empty()) return {};
  std::string names;
  for (const auto& n : up) names += (names.empty() ? "" : ", ") + n;
  return "network interface(s) other than loopback are up (" + names +
         "): tests send and broadcast real datagrams and must run inside the private "
         "namespace; use ./test or tools/netns-run";
}

void require_private_network() {
  const std::string problem = network_guard_problem();
  if (problem.empty()) return;
  std::fprintf(stderr, "refusing to open sockets: %s\n", problem.c_str());
  std::exit(77);
}

}  // namespace wuqtest
