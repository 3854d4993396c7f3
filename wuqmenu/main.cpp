// wuqmenu: the menu editor. Opens its main window and nothing else.
#include <memory>

#include "platform/ui/program.h"
#include "wuqmenu/w_main.h"

int main(int argc, char** argv) {
  return platform::ui::run_program(argc, argv, "wuqmenu", [] { return std::make_unique<wuqmenu::w_main>(); });
}
