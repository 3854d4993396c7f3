#pragma once
// The settings window's seven command buttons without the window: which
// click is refused and with what message, what each one sends through the
// terminal manager, and the message its result code earns.
//
// Messages are UTF-8, for the screen; what goes to a switch is the form's
// GBK text.
#include <optional>
#include <string>

#include "wuqset/settings_form.h"

namespace wuq {
class n_cst_wuqmanager;
}

namespace wuqset {

// Title of every message the buttons show.
inline constexpr const char kMessageTitle[] = "提示信息";
// Refusal of a port (em_15) that is not 1 to 65535, when listening and for cb_3.
inline constexpr const char kPortMessage[] = "请输入有效的端口号。";

enum class Button {
  connect,    // cb_1: read the switch's settings back
  mac,        // cb_2: MAC address, by broadcast
  server,     // cb_3: management program address and port
  idle_info,  // cb_4: the terminals' idle welcome texts
  poll_flag,  // cb_6: which terminals are polled
  network,    // cb_7: switch address, gateway and mask, by broadcast
  comm_type,  // cb_8: wired or wireless, and baud rate
};

// What the guards read besides the form.
struct Situation {
  bool listening = false;  // the listen toggle reads "断开"
  int agent_count = 0;     // switches heard at the last status tick
};

// The stop message that refuses the click: the button's guards in their
// order, then the checks of what it would send. Nothing when it may send.
std::optional<std::string> refusal(Button button, const SettingsForm& form, const Situation& situation);

struct Outcome {
  bool success = false;  // only a result code of exactly 1
  std::string message;
};

// Sends the button's group and waits for the answer; the wait runs the
// event loop, so other events (another click included) run inside it. Call
// only when refusal() gave nothing. A successful connect writes the
// read-back into `form`; nothing else changes it.
Outcome run(Button button, SettingsForm& form, wuq::n_cst_wuqmanager& manager);

// The message for a result code of the idle welcome texts.
std::string idle_message(int rc);

}  // namespace wuqset
