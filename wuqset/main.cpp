// wuqset: the settings program for the switches and their terminals.
#include <memory>

#include "platform/ui/program.h"
#include "wuqset/w_main.h"

int main(int argc, char** argv) {
  return platform::ui::run_program(argc, argv, "wuqset", [] { return std::make_unique<wuqset::w_main>(); });
}
