// The download family: one caller-supplied text to a terminal under the work
// code of the list or setting it belongs to.
#include "link/n_cst_wuqmanager.h"

namespace wuq {

// Each download sends one wk frame holding the work code, a tab and the text. Codes beginning with
// B to G are marked menu-program-only, so on a variant without the newer commands they fail
// without sending anything. Text longer than the frame's data limit also fails before sending.
std::int16_t n_cst_wuqmanager::of_downmenu(const std::string& as_agentip, std::uint16_t ai_portno,
                                           std::int16_t ai_termno, const std::string& as_menudata) {
  return download(work_downmenu, as_agentip, ai_portno, ai_termno, as_menudata);
}

std::int16_t n_cst_wuqmanager::of_downlevel(const std::string& as_agentip, std::uint16_t ai_portno,
                                            std::int16_t ai_termno, const std::string& as_item) {
  return download(work_downlevel, as_agentip, ai_portno, ai_termno, as_item);
}

std::int16_t n_cst_wuqmanager::of_downcall(const std::string& as_agentip, std::uint16_t ai_portno,
                                           std::int16_t ai_termno, const std::string& as_item) {
  return download(work_downcall, as_agentip, ai_portno, ai_termno, as_item);
}

std::int16_t n_cst_wuqmanager::of_downserviceitem(const std::string& as_agentip, std::uint16_t ai_portno,
                                                  std::int16_t ai_termno, const std::string& as_item) {
  return download(work_downserviceitem, as_agentip, ai_portno, ai_termno, as_item);
}

std::int16_t n_cst_wuqmanager::of_downgoods(const std::string& as_agentip, std::uint16_t ai_portno,
                                            std::int16_t ai_termno, const std::string& as_item) {
  return download(work_downgoods, as_agentip, ai_portno, ai_termno, as_item);
}

// The settings program has no command of its own under this name: its text
// message is of_sendmsg.
std::int16_t n_cst_wuqmanager::of_sendsms(const std::string& as_agentip, std::uint16_t ai_portno,
                                          std::int16_t ai_termno, const std::string& as_msgtxt) {
  // Unlike download, this marks the frame menu-program-only whatever the code's first letter is.
  // On a variant without the newer commands it therefore always fails without sending.
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk, .data = std::string(work_message) + '\t' + as_msgtxt, .menu_program_only = true});
}

std::int16_t n_cst_wuqmanager::of_downgk(const std::string& as_agentip, std::uint16_t ai_portno,
                                         std::int16_t ai_termno, const std::string& as_item) {
  // The call succeeds only when the terminal's answer begins with "1" or "ok".
  return download(work_downgk, as_agentip, ai_portno, ai_termno, as_item);
}

std::int16_t n_cst_wuqmanager::of_downsk(const std::string& as_agentip, std::uint16_t ai_portno,
                                         std::int16_t ai_termno, const std::string& as_item) {
  return download(work_downsk, as_agentip, ai_portno, ai_termno, as_item);
}

std::int16_t n_cst_wuqmanager::of_setroomname(const std::string& as_agentip, std::uint16_t ai_portno,
                                              std::int16_t ai_termno, const std::string& as_name) {
  // A name such as "A1" goes out as the room-name code, a tab and "A1".
  return download(work_setroomname, as_agentip, ai_portno, ai_termno, as_name);
}

std::int16_t n_cst_wuqmanager::of_setroomflag(const std::string& as_agentip, std::uint16_t ai_portno,
                                              std::int16_t ai_termno, const std::string& as_flag) {
  // Like every download, this fails for a terminal number that the single hex digit of the
  // terminal field cannot hold.
  return download(work_setroomflag, as_agentip, ai_portno, ai_termno, as_flag);
}

}  // namespace wuq
