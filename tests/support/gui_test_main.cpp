// Entry of the window tests: refuse to run outside the private network
// namespace, create the widget application (offscreen under the test
// command) with the programs' font substitutions and Qt's Chinese texts,
// then run the tests.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/eventloop.h"
#include "platform/ui/fonts.h"
#include "platform/ui/program.h"
#include "tests/support/netguard.h"

int main(int argc, char** argv) {
  wuqtest::require_private_network();
  testing::InitGoogleTest(&argc, argv);
  platform::prefer_plain_event_loop();  // the dispatcher the programs run on
  QApplication app(argc, argv);
  platform::ui::install_font_substitutions();
  platform::ui::install_qt_translations();
  return RUN_ALL_TESTS();
}
