// Terminal operations that load no list: idle texts, time, alarm, the two
// hurry requests, the room-code query and the short wk text.
#include "link/n_cst_wuqmanager.h"
#include "platform/text.h"

namespace wuq {

namespace {

// "yyyy,mm,dd,hh,mm,ss": the form the terminals set their clocks from.
std::string clock_text(const platform::DateTime& dt) {
  using platform::text::zero_pad;
  return zero_pad(dt.date().year(), 4) + ',' + zero_pad(dt.date().month(), 2) + ',' + zero_pad(dt.date().day(), 2) +
         ',' + zero_pad(dt.time().hour(), 2) + ',' + zero_pad(dt.time().minute(), 2) + ',' +
         zero_pad(dt.time().second(), 2);
}

}  // namespace

std::int16_t n_cst_wuqmanager::of_setidleinfo(const std::string& as_agentip, std::uint16_t ai_portno,
                                              std::int16_t ai_termno, const std::string& as_chambername,
                                              const std::string& as_info1, const std::string& as_info2,
                                              const std::string& as_info3) {
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk,
                   .data = std::string(work_idleinfo) + '\t' + as_chambername + '\t' + as_info1 + '\n' + as_info2 +
                           '\n' + as_info3});
}

// The clock sent is always the manager's own; the argument is kept for the
// callers' sake. Nothing is awaited: a switch's answer finds no row.
std::int16_t n_cst_wuqmanager::of_synctime(const std::string& as_agentip, std::uint16_t ai_portno,
                                           std::int16_t ai_termno,
                                           const platform::Nullable<platform::DateTime>& /*adt_time*/) {
  if (!idt_now) return no_action;
  run_work(as_agentip, ai_portno, ai_termno,
           {.head = pack_wk, .data = std::string(work_synctime) + '\t' + clock_text(*idt_now), .awaits_answer = false});
  return no_action;
}

std::int16_t n_cst_wuqmanager::of_alarm(const std::string& as_agentip, std::uint16_t ai_portno,
                                        std::int16_t ai_termno) {
  const std::string length(variant_.alarm_length);
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk, .data = std::string(variant_.alarm_data), .length_field = length.c_str()});
}

std::int16_t n_cst_wuqmanager::of_hurry(const std::string& as_agentip, std::uint16_t ai_portno,
                                        std::int16_t ai_termno, const std::string& as_emplstr) {
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk,
                   .data = std::string(work_hurry) + '\t' + as_emplstr,
                   .switch_wait = variant_.hurry_waits_for_switch ? SwitchWait::WhenSingleTerminal : SwitchWait::Never});
}

std::int16_t n_cst_wuqmanager::of_hurry_p(const std::string& as_agentip, std::uint16_t ai_portno,
                                          std::int16_t ai_termno, const std::string& as_emplstr) {
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk,
                   .data = std::string(work_phurry) + '\t' + as_emplstr,
                   .switch_wait = SwitchWait::Never,
                   .menu_program_only = true});
}

std::int16_t n_cst_wuqmanager::of_checkwuq(const std::string& as_agentip, std::uint16_t ai_portno,
                                           std::int16_t ai_termno, std::string& as_roomcode) {
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wk, .data = work_readroom, .rule = ReplyRule::AnyAnswer, .reply_out = &as_roomcode});
}

std::int16_t n_cst_wuqmanager::of_sendmsg(const std::string& as_agentip, std::uint16_t ai_portno,
                                          std::int16_t ai_termno, const std::string& as_msgtxt) {
  if (!variant_.wk_frames) return download(work_message, as_agentip, ai_portno, ai_termno, as_msgtxt);
  // A wk acknowledgement never carries the terminal field "0", so it never
  // stands for the answer; only for every terminal is it worth waiting for.
  return run_work(as_agentip, ai_portno, ai_termno,
                  {.head = pack_wkh, .data = as_msgtxt, .switch_wait = SwitchWait::WhenAllTerminals});
}

}  // namespace wuq
