#include "link/dw_messagebuffer.h"

namespace wuq {

std::vector<platform::ColumnDef> dw_messagebuffer() {
  using platform::ColumnType;
  const auto text = [](const char* name) { return platform::ColumnDef{name, ColumnType::String, {}, {}}; };
  const auto marker = [](const char* name) { return platform::ColumnDef{name, ColumnType::String, "", {}}; };
  // `ackrc`: the switch acknowledgement's text, kept apart from `rc` so that
  // the terminal's answer cannot erase it; null until one arrives.
  return {text("agentip"), text("msghead"), text("dev_way"), text("func"),  text("sequ"),
          text("msgdata"), {"pkid", ColumnType::Long, {}, {}}, marker("flag"), marker("rc"), text("ackrc")};
}

}  // namespace wuq
