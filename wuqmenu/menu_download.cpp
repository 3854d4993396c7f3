#include "wuqmenu/menu_download.h"

#include "platform/text.h"

#include "link/n_cst_wuqmanager.h"
#include "wuqmenu/menu_record.h"

namespace wuqmenu {

DownloadOutcome MenuDownload::run(const std::string& agentip, const std::string& room_filter,
                                  DownloadDisplay& display) {
  constexpr std::uint16_t port = wuq::n_cst_wuqmanager::wuq_port;
  const long rows = list_.row_count();
  bool failed = false;

  std::string rooms;
  if (manager_.of_getwuqflag_room(agentip, port, rooms) != 1) return DownloadOutcome::failure;

  services::string_array entries;
  const auto counted = string_.of_parsetoarray(rooms, std::string("\t"), entries);
  const int n = counted && *counted > 0 ? static_cast<int>(*counted) : 0;

  display.show_progress(n);
  for (int k = 1; k <= n; ++k) {
    const std::string entry = entries[static_cast<std::size_t>(k - 1)].value_or("");
    const RoomEntry room = read_room_entry(entry);
    if (!room_filter.empty() && room.room != room_filter) continue;
    if (room.terminal == RoomEntry::everyone) continue;
    // After a closing TAB, the blank every received text ends with stands
    // alone: it lists no terminal.
    if (room.terminal == RoomEntry::unusable && platform::text::is_blank(entry)) continue;
    if (room.terminal == RoomEntry::unusable) {
      // A terminal the switch lists must never miss its menu unnoticed.
      failed = true;
      continue;
    }

    if (manager_.of_clearmenu(agentip, port, room.termno) != 1) {
      // The display goes as on every end: it covers the address and room
      // fields the user may now want to correct.
      display.hide_progress();
      return DownloadOutcome::clear_refused;
    }
    for (long r = 1; r <= rows; ++r) {
      const MenuItem* item = list_.item(r);
      if (item == nullptr) break;
      display.set_status(entry + "->" + item->menuitem.value_or(""));
      if (manager_.of_downmenu(agentip, port, room.termno, menu_record(r, *item)) != 1) {
        failed = true;
        break;
      }
    }
    manager_.of_savedata(agentip, port, room.termno);  // a terminal's save is not confirmed
    display.set_position(k);
  }
  display.hide_progress();
  return failed ? DownloadOutcome::failure : DownloadOutcome::success;
}

}  // namespace wuqmenu
