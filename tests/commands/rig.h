#pragma once
// A terminal manager wired as the programs wire it (a window whose socket
// message reads one datagram through the messenger and hands it to the
// dispatcher), with a simulated switch at 127.0.0.2 on the other end.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/n_cst_sockhub.h"
#include "link/n_cst_wuqmanager.h"
#include "tests/support/program_window.h"
#include "tests/support/simswitch.h"

namespace commandstest {

inline constexpr const char* kSwitchIp = "127.0.0.2";
inline constexpr std::uint16_t kPort = 16100;

// The real variants with short waits, so that silence costs little time.
inline wuq::WuqVariant fast_menu() { return wuqtest::short_waits(wuq::WuqVariant::wuqmenu()); }
inline wuq::WuqVariant fast_set() { return wuqtest::short_waits(wuq::WuqVariant::wuqset()); }

// A change to the simulated switch's default answers, one per table case.
using ScriptEdit = std::function<void(wuqtest::Script&)>;

// How the switch answers, and the result a command then gives.
struct AnswerCase {
  const char* label;
  ScriptEdit answer;
  std::int16_t result;
};

// A pending-message row as the dispatcher found it when an answer arrived.
struct PendingRow {
  std::string agentip, msghead, dev_way, func, sequ, msgdata;
  bool operator==(const PendingRow&) const = default;
};

class Rig {
 public:
  explicit Rig(const wuq::WuqVariant& variant = fast_menu(), wuqtest::Script script = {});

  // Every pending row seen so far with this sequence number.
  std::vector<PendingRow> rows_with_sequ(const std::string& sequ) const;
  long pending_count() const { return mgr.ids_pollbuffer->row_count(); }
  // The switch answers from now on as its default script changed by `edit`.
  void answer_as(const ScriptEdit& edit) {
    wuqtest::Script s;
    edit(s);
    sw.set_script(std::move(s));
  }

  wuqtest::SimSwitch sw;
  wuq::n_cst_sockhub sock;
  wuq::n_cst_wuqmanager mgr;
  wuqtest::ProgramWindow win;
  std::vector<PendingRow> rows_seen;

 private:
  // Notes the pending rows as each answer arrives, before it marks them.
  void note_rows();
  std::vector<std::int64_t> keys_seen_;
};

std::string gbk(const char* utf8);

}  // namespace commandstest
