#pragma once
// Row definition of the pending-message table: one row per sent frame that
// waits for its answer.
#include <vector>

#include "platform/rowstore.h"

namespace wuq {

// Columns agentip, msghead, dev_way, func, sequ, msgdata (text), pkid (long),
// flag and rc (text, empty in a new row: neither "1" nor "2"), ackrc (text,
// null until a switch acknowledgement for a single terminal arrives).
std::vector<platform::ColumnDef> dw_messagebuffer();

// Those columns resolved once, for every store made from dw_messagebuffer().
struct MessageBufferColumns {
  platform::TextColumn agentip, msghead, dev_way, func, sequ, msgdata;
  platform::NumberColumn pkid;
  platform::TextColumn flag, rc, ackrc;
};
const MessageBufferColumns& messagebuffer_columns();

}  // namespace wuq
