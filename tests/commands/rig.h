#pragma once
// A terminal manager wired as the programs wire it (a window whose socket
// message reads one datagram through the messenger and hands it to the
// dispatcher), with a simulated switch at 127.0.0.2 on the other end.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "platform/window.h"
#include "tests/support/simswitch.h"

namespace commandstest {

inline constexpr const char* kSwitchIp = "127.0.0.2";
inline constexpr std::uint16_t kPort = 16100;

// The real variant with short waits, so that silence costs little time.
wuq::WuqVariant fast(wuq::WuqVariant v);
inline wuq::WuqVariant fast_menu() { return fast(wuq::WuqVariant::wuqmenu()); }
inline wuq::WuqVariant fast_set() { return fast(wuq::WuqVariant::wuqset()); }

// A pending-message row as the dispatcher found it when an answer arrived.
struct PendingRow {
  std::string agentip, msghead, dev_way, func, sequ, msgdata;
  bool operator==(const PendingRow&) const = default;
};

class Rig;

class PcWindow : public platform::Window {
 public:
  explicit PcWindow(Rig& rig) : rig_(rig) {}
  void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) override;

 private:
  Rig& rig_;
};

class Rig {
 public:
  explicit Rig(const wuq::WuqVariant& variant = fast_menu(), wuqtest::Script script = {});

  // Every pending row seen so far with this sequence number.
  std::vector<PendingRow> rows_with_sequ(const std::string& sequ) const;
  long pending_count() const { return mgr.ids_pollbuffer->row_count(); }
  // Dispatches events for `ms` real milliseconds (late answers, ticks).
  void pump(std::uint32_t ms);

  wuqtest::SimSwitch sw;
  PcWindow win;
  wuq::n_cst_sockhub sock;
  wuq::n_cst_wuqmanager mgr;
  std::vector<PendingRow> rows_seen;

 private:
  friend class PcWindow;
  void note_rows();
  std::vector<std::int64_t> keys_seen_;
};

std::string gbk(const char* utf8);

}  // namespace commandstest
