#include "link/wuq_variant.h"

namespace wuq {

WuqVariant WuqVariant::wuqmenu() {
  WuqVariant v{};
  v.program = "wuqmenu";
  v.digits = services::TerminalDigits::Base32;
  v.timer_interval_ms = 500;
  v.countdown_every_ticks = 2;
  v.heartbeat_life = 13;
  v.agent_wait_ms = 1500;
  v.reply_wait_ms = 3500;
  v.wk_frames = true;
  v.newer_commands = true;
  v.retry_beeps = false;
  v.retry_knows_hurry = true;
  v.retry_attempt_limit = 10;
  v.answer_length_cap = true;
  v.alarm_data = "9\t3";
  v.alarm_length = "003";
  v.hurry_waits_for_switch = false;
  return v;
}

WuqVariant WuqVariant::wuqset() {
  WuqVariant v{};
  v.program = "wuqset";
  v.digits = services::TerminalDigits::Base16;
  v.timer_interval_ms = 100;
  v.countdown_every_ticks = 10;
  v.heartbeat_life = 11;
  v.agent_wait_ms = 1500;
  v.reply_wait_ms = 1500;
  v.wk_frames = false;
  v.newer_commands = false;
  v.retry_beeps = true;
  v.retry_knows_hurry = false;
  v.retry_attempt_limit = 30;
  v.answer_length_cap = false;
  v.alarm_data = "9";
  v.alarm_length = "001";
  v.hurry_waits_for_switch = true;
  return v;
}

}  // namespace wuq
