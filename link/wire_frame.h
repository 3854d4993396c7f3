#pragma once
// One outgoing frame, field by field. On the wire the fields are joined
// without separators or terminator; the pending row that waits for the
// frame's answer records the same fields, so both are made from one value.
#include <string>

namespace wuq {

struct WireFrame {
  std::string head;    // "work", "wk" or "conf"
  std::string way;     // terminal field ("5"; "012" in a wk frame), or "D" in a conf frame
  std::string func;    // "?" a command, "!" the PC's answer, or the conf function digit
  std::string sequ;    // sequence number, three digits
  std::string length;  // length field, three digits
  std::string data;

  // Built in one allocation: every frame sent passes here.
  std::string text() const {
    std::string t;
    t.reserve(head.size() + way.size() + func.size() + sequ.size() + length.size() + data.size());
    return t.append(head).append(way).append(func).append(sequ).append(length).append(data);
  }
};

}  // namespace wuq
