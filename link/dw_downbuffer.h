#pragma once
// Row definition of the queued-reply table: replies (and hurry requests) owed
// to terminals, waiting to be sent by the resend pass.
#include <vector>

#include "platform/rowstore.h"

namespace wuq {

// Columns: ptype (kind: 0 answer, 1 hurry request), agentip, termno, funcid,
// sequ (of the request answered), rcdata, timecnt (failed sends so far,
// 0 in a new row).
std::vector<platform::ColumnDef> dw_downbuffer();

// Those columns resolved once, for every store made from dw_downbuffer().
struct DownBufferColumns {
  platform::NumberColumn ptype;
  platform::TextColumn agentip;
  platform::NumberColumn termno;
  platform::TextColumn funcid;
  platform::NumberColumn sequ;
  platform::TextColumn rcdata;
  platform::NumberColumn timecnt;
};
const DownBufferColumns& downbuffer_columns();

}  // namespace wuq
