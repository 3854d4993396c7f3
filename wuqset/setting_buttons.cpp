/*
 * Decides for each settings button whether the form and the listening state let it run, then calls
 * the matching manager command and turns its return code into a message. Commands sent to one
 * switch use the typed address and the fixed switch port; the MAC and network commands take no
 * address and need exactly one heard switch. A manager call succeeds only when it returns 1. Of
 * refusal's checks, run repeats only the server port's.
 */
#include "wuqset/setting_buttons.h"

#include <cstdint>
#include <utility>

#include "link/n_cst_wuqmanager.h"

namespace wuqset {

namespace {

// Every addressed command uses this one port; the form's port field is only the server port sent
// inside a command.
constexpr std::uint16_t kSwitchPort = wuq::n_cst_wuqmanager::wuq_port;

constexpr const char kNotListening[] = "请先启动监听！";
constexpr const char kNoSwitchTyped[] = "请输入一个交换机IP地址。";
constexpr const char kNoSwitchChosen[] = "请选择一个交换机IP地址。";
constexpr const char kNoSwitchHeard[] = "当前网络里没发现澜钮宁交换机，请接入一台交换机！";
constexpr const char kManySwitchesHeard[] = "当前网络里发现多台澜钮宁交换机，不能进行操作！";
constexpr const char kAddressMessage[] = "请输入完整的IP地址。";
constexpr const char kMacMessage[] = "请输入完整的物理地址。";

// The commands addressed to the chosen switch: refused while the window
// is not listening (no answer could arrive), then while no switch address is
// typed in the box.
std::optional<std::string> addressed(const SettingsForm& form, const Situation& situation) {
  // Listening is checked before the address, so with neither the user hears about listening first.
  if (!situation.listening) return kNotListening;
  if (form.switch_address.empty()) return kNoSwitchTyped;
  return std::nullopt;
}

// The broadcasts, which reach whatever switch hears them: refused unless
// exactly one switch has been heard, so that no other switch takes them.
std::optional<std::string> single_switch(const Situation& situation) {
  if (situation.agent_count == 0) return kNoSwitchHeard;
  if (situation.agent_count > 1) return kManySwitchesHeard;
  return std::nullopt;
}

// Any code other than 1, zero or negative, picks the failure text.
Outcome outcome(std::int16_t rc, std::string on_success, std::string on_failure) {
  const bool ok = rc == 1;
  return {ok, ok ? std::move(on_success) : std::move(on_failure)};
}

Outcome connect(SettingsForm& form, wuq::n_cst_wuqmanager& manager) {
  ReadBack r;
  const std::int16_t rc = manager.of_handshaking(form.switch_address, kSwitchPort, r.mac, r.ip, r.gateway, r.netmask,
                                                 r.server_ip, r.server_port, r.comm_type, r.baud, r.poll_flag);
  // On failure the form keeps its fields; the read-back is applied only after a successful
  // handshake.
  if (rc != 1) return {false, "连接交换机失败！"};
  apply_read_back(std::move(r), form);
  return {true, "连接交换机成功。"};
}

}  // namespace

std::optional<std::string> refusal(Button button, const SettingsForm& form, const Situation& situation) {
  switch (button) {
    case Button::connect:
      // Connecting asks for an address only, not for listening or a heard switch.
      if (form.switch_address.empty()) return kNoSwitchChosen;
      return std::nullopt;
    case Button::mac:
      // The switch count is checked before the fields, so with two switches heard a bad MAC is not
      // reported.
      if (auto r = single_switch(situation)) return r;
      if (!complete_mac(form.mac)) return kMacMessage;
      return std::nullopt;
    case Button::network:
      if (auto r = single_switch(situation)) return r;
      if (!complete_address(form.ip) || !complete_address(form.gateway) || !complete_address(form.netmask))
        return kAddressMessage;
      return std::nullopt;
    case Button::server:
      if (auto r = addressed(form, situation)) return r;
      if (!complete_address(form.server_ip)) return kAddressMessage;
      if (!port_number(form.server_port)) return kPortMessage;
      return std::nullopt;
    case Button::idle_info:
    case Button::poll_flag:
    case Button::comm_type:
      return addressed(form, situation);
  }
  // Reached only for a value outside the enumeration.
  return std::nullopt;
}

Outcome run(Button button, SettingsForm& form, wuq::n_cst_wuqmanager& manager) {
  const std::string& to = form.switch_address;
  switch (button) {
    case Button::connect:
      return connect(form, manager);
    case Button::mac: {
      // The MAC text is built once and used in the call and in both messages.
      const std::string mac = mac_text(form.mac);
      return outcome(manager.of_setmac(mac), mac + " 物理地址设置成功。", mac + " 物理地址设置失败！");
    }
    case Button::server: {
      const auto port = port_number(form.server_port);
      // A port that does not parse fails here without calling the manager.
      if (!port) return {false, kPortMessage};
      return outcome(manager.of_setserver(to, kSwitchPort, dotted(form.server_ip), *port),
                     "设置管理程序IP和端口成功。", "设置管理程序IP和端口失败！");
    }
    case Button::idle_info: {
      const std::int16_t rc = manager.of_setidleinfo(to, kSwitchPort, 0, form.idle[0], form.idle[1], form.idle[2],
                                                     form.idle[3]);
      // Success is still a return of 1, but the message tells the codes -2, -3 and -4 apart.
      return {rc == 1, idle_message(rc)};
    }
    case Button::poll_flag:
      return outcome(manager.of_setwuqflag(to, kSwitchPort, poll_flag(form.polled)), "设置轮询标志成功。",
                     "设置轮询标志失败！");
    case Button::network:
      return outcome(manager.of_setnet(dotted(form.ip), dotted(form.gateway), dotted(form.netmask)),
                     "设置IP地址成功。", "设置IP地址失败！");
    case Button::comm_type:
      return outcome(manager.of_setcommtype(to, kSwitchPort, comm_type(form.wired), form.baud),
                     "设置通讯类型成功。", "设置通讯类型失败！");
  }
  return {};
}

// Codes -2 to -4 each get their own text; any other code but 1, including 0 and -1, gets the
// general failure.
std::string idle_message(int rc) {
  switch (rc) {
    case 1:
      return "设置欢迎信息成功。";
    case -2:
      return "交换机处通讯失败！";
    case -3:
      return "交换机忙请求失败！";
    case -4:
      return "澜钮宁处通讯失败！";
    default:
      return "设置欢迎信息失败！";
  }
}

}  // namespace wuqset
