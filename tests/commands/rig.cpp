/*
 * Wires a simulated switch, a messenger, a terminal manager and a program window into one rig. The
 * constructor starts the messenger on the window's handle and registers it with the manager. From
 * then on, every datagram reaching the window passes through note_rows before dispatch. note_rows
 * copies each new pending row, once per pkid, into rows_seen. Tests can then check rows that the
 * dispatcher has already removed.
 */
#include "tests/commands/rig.h"

#include <algorithm>

#include "platform/codec.h"
#include "platform/socket_notify.h"

namespace commandstest {

namespace {

wuqtest::SimSwitchOptions switch_options(wuqtest::Script script) {
  wuqtest::SimSwitchOptions o;
  o.ip = kSwitchIp;
  o.listen_broadcast = true;  // the two broadcast conf commands
  o.script = std::move(script);
  return o;
}

bool install_once() {
  platform::install_socket_notifications();
  return true;
}

}  // namespace

// The members are built in the order the header declares them: the switch, the messenger, the
// manager, then the window. So `win` receives a messenger and manager that already exist.
Rig::Rig(const wuq::WuqVariant& variant, wuqtest::Script script)
    : sw(switch_options(std::move(script))), mgr(variant), win(sock, mgr) {
  // A function-local static runs install_once only on the first construction. Socket notifications
  // are installed once per process, however many rigs are built.
  static const bool installed = install_once();
  (void)installed;
  // The hook runs before each dispatch. Rows that the answer will remove are captured first, so
  // tests can still look at them afterwards.
  win.before_dispatch = [this] { note_rows(); };
  sock.of_startup(win.handle(), wuq::n_cst_sockhub::sockhub_msgid, wuq::n_cst_sockhub::sockhub_port);
  mgr.of_registerudp(&sock);
}

void Rig::note_rows() {
  // Rows are read by position from 1, and a missing text value is stored as "<null>".
  const platform::RowStore& t = *mgr.ids_pollbuffer;
  for (long r = 1; r <= t.row_count(); ++r) {
    // A row with a null pkid is keyed as -1, so all such rows count as one.
    const auto key = t.get_number(r, "pkid").value.value_or(-1);
    if (std::find(keys_seen_.begin(), keys_seen_.end(), key) != keys_seen_.end()) continue;
    keys_seen_.push_back(key);
    auto col = [&](const char* c) { return t.get_text(r, c).value.value_or("<null>"); };
    rows_seen.push_back({col("agentip"), col("msghead"), col("dev_way"), col("func"), col("sequ"), col("msgdata")});
  }
}

// Matches are returned in the order note_rows first saw them.
std::vector<PendingRow> Rig::rows_with_sequ(const std::string& sequ) const {
  std::vector<PendingRow> out;
  for (const auto& r : rows_seen)
    if (r.sequ == sequ) out.push_back(r);
  return out;
}

// Thin wrapper over platform::codec::utf8_to_gbk.
std::string gbk(const char* utf8) { return platform::codec::utf8_to_gbk(utf8); }

}  // namespace commandstest
