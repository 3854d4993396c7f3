#pragma once
// The menu download: the whole menu list to the terminals behind one switch,
// or to those of one room. It asks the switch for its room list, then for
// each picked terminal clears its menu, sends one record per item in list
// order and tells it to save. Talks to the window only through
// DownloadDisplay; decides nothing from the screen.
#include <cstdint>
#include <string>

#include "services/n_cst_string.h"
#include "wuqmenu/menu_list.h"

namespace wuq {
class n_cst_wuqmanager;
}

namespace wuqmenu {

// The window's progress bar (hpb_1) and status line (st_1).
class DownloadDisplay {
 public:
  virtual ~DownloadDisplay() = default;
  virtual void show_progress(int maximum) = 0;         // bar shown with this maximum, then the status line
  virtual void set_position(int position) = 0;         // the bar's position
  virtual void set_status(const std::string& gbk) = 0; // the status line's text
  virtual void hide_progress() = 0;                    // bar hidden, then the status line
};

enum class DownloadOutcome {
  success,        // every picked terminal took every record (or none was picked)
  failure,        // no room list, a record refused, or an entry naming no usable terminal
  clear_refused,  // a terminal refused its clear: stopped there
};

class MenuDownload {
 public:
  // Neither is owned; both outlive the download.
  MenuDownload(wuq::n_cst_wuqmanager& manager, const MenuList& list) : manager_(manager), list_(list) {}

  // Runs the whole download against the switch at `agentip` (as typed, port
  // 16100), limited to the room named exactly `room_filter` unless it is
  // empty. Returns when the last command has returned; the commands wait for
  // their answers inside the event loop. The list must stay unchanged while
  // it runs.
  DownloadOutcome run(const std::string& agentip, const std::string& room_filter, DownloadDisplay& display);

 private:
  wuq::n_cst_wuqmanager& manager_;
  const MenuList& list_;
  services::n_cst_string string_;
};

}  // namespace wuqmenu
