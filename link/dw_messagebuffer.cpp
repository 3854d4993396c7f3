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

const MessageBufferColumns& messagebuffer_columns() {
  static const MessageBufferColumns columns = [] {
    const platform::RowStore s(dw_messagebuffer());
    return MessageBufferColumns{s.text_column("agentip"), s.text_column("msghead"), s.text_column("dev_way"),
                                s.text_column("func"),    s.text_column("sequ"),    s.text_column("msgdata"),
                                s.number_column("pkid"),  s.text_column("flag"),    s.text_column("rc"),
                                s.text_column("ackrc")};
  }();
  return columns;
}

}  // namespace wuq
