#include "link/dw_downbuffer.h"

namespace wuq {

std::vector<platform::ColumnDef> dw_downbuffer() {
  using platform::ColumnDef;
  using platform::ColumnType;
  // A new row starts with no failed sends, so it gets the full number of
  // attempts; the other columns are always written when a row is queued.
  return {
      ColumnDef{"ptype", ColumnType::Integer, platform::null, platform::null},
      ColumnDef{"agentip", ColumnType::String, platform::null, platform::null},
      ColumnDef{"termno", ColumnType::Integer, platform::null, platform::null},
      ColumnDef{"funcid", ColumnType::String, platform::null, platform::null},
      ColumnDef{"sequ", ColumnType::Integer, platform::null, platform::null},
      ColumnDef{"rcdata", ColumnType::String, platform::null, platform::null},
      ColumnDef{"timecnt", ColumnType::Integer, platform::null, 0},
  };
}

const DownBufferColumns& downbuffer_columns() {
  static const DownBufferColumns columns = [] {
    const platform::RowStore s(dw_downbuffer());
    return DownBufferColumns{s.number_column("ptype"), s.text_column("agentip"), s.number_column("termno"),
                             s.text_column("funcid"),  s.number_column("sequ"),  s.text_column("rcdata"),
                             s.number_column("timecnt")};
  }();
  return columns;
}

}  // namespace wuq
