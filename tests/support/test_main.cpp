// Entry of every test program: refuse to run outside the private network
// namespace, give the tests an event loop, then run them.
#include <gtest/gtest.h>

#include "platform/eventloop.h"
#include "tests/support/netguard.h"

int main(int argc, char** argv) {
  wuqtest::require_private_network();
  testing::InitGoogleTest(&argc, argv);
  platform::ensure_event_loop(argc, argv);
  return RUN_ALL_TESTS();
}
