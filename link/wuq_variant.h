#pragma once
// One engine, two programs: everything in which the terminal manager of the
// menu program and that of the settings program behave differently, in one
// description that the manager is built with.
#include <cstdint>
#include <string_view>

#include "platform/clock.h"
#include "services/terminal_digits.h"

namespace wuq {

struct WuqVariant {
  std::string_view program;  // "wuqmenu" or "wuqset"

  // Terminal field of work frames: 32 digits (terminals 0-31) or 16 (0-15).
  services::TerminalDigits digits;

  // Timing object and heartbeat countdown: one countdown step (one second)
  // every `countdown_every_ticks` ticks of `timer_interval_ms`.
  std::uint32_t timer_interval_ms;
  std::int16_t countdown_every_ticks;
  std::int16_t heartbeat_life;  // seconds a heartbeat keeps a switch live

  // Reply waits: the switch acknowledgement, and the final answer.
  std::uint32_t agent_wait_ms;
  std::uint32_t reply_wait_ms;

  // wk frames: the dispatcher's wk branch, pack_wkh and of_sendmsg as the wk
  // command. Without them of_sendmsg is the text message of work code "A".
  bool wk_frames;
  // The commands of work codes "B" to "G" (of_downgk ... of_hurry_p).
  bool newer_commands;

  // Resend pass of queued replies.
  bool retry_beeps;                   // five beeps before a pass over rows
  bool retry_knows_hurry;             // rows of kind 1 (hurry requests)
  std::int16_t retry_attempt_limit;   // a failure at this count deletes the row
  bool answer_length_cap;             // of_workresponse's length field capped at "255"

  // Alarm data and its literal length field.
  std::string_view alarm_data;
  std::string_view alarm_length;

  // of_hurry waits for the switch acknowledgement first (list-download style).
  bool hurry_waits_for_switch;

  // Millisecond clock of the reply waits; null means the steady clock. Not
  // owned: it must outlive every manager built with this variant.
  const platform::MsClock* clock = nullptr;

  static WuqVariant wuqmenu();
  static WuqVariant wuqset();
};

}  // namespace wuq
