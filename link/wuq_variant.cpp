/*
 * Builds the two fixed variant descriptions with designated initializers in WuqVariant's member
 * order. Neither sets clock, so it keeps its null default and the reply waits use the steady
 * clock.
 */
#include "link/wuq_variant.h"

namespace wuq {

// 500 ms ticks with a countdown step every 2 ticks make one step a second, so one heartbeat keeps
// a switch live for 13 seconds.
WuqVariant WuqVariant::wuqmenu() {
  return {
      .program = "wuqmenu",
      .digits = services::TerminalDigits::Base32,
      .timer_interval_ms = 500,
      .countdown_every_ticks = 2,
      .heartbeat_life = 13,
      .agent_wait_ms = 1500,
      .reply_wait_ms = 3500,
      .wk_frames = true,
      .newer_commands = true,
      .retry_beeps = false,
      .retry_knows_hurry = true,
      .retry_attempt_limit = 10,
      .answer_length_cap = true,
      .alarm_data = "9\t3",
      .alarm_length = "003",
      .hurry_waits_for_switch = false,
  };
}

// 100 ms ticks with a step every 10 ticks also make one second; a heartbeat lasts 11 of them.
WuqVariant WuqVariant::wuqset() {
  return {
      .program = "wuqset",
      .digits = services::TerminalDigits::Base16,
      .timer_interval_ms = 100,
      .countdown_every_ticks = 10,
      .heartbeat_life = 11,
      .agent_wait_ms = 1500,
      .reply_wait_ms = 1500,
      .wk_frames = false,
      .newer_commands = false,
      .retry_beeps = true,
      .retry_knows_hurry = false,
      .retry_attempt_limit = 30,
      .answer_length_cap = false,
      .alarm_data = "9",
      .alarm_length = "001",
      .hurry_waits_for_switch = true,
  };
}

}  // namespace wuq
