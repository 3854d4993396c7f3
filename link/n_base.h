#pragma once
// Base class of the terminal manager: the result constants every command
// returns, and the modal message box.
#include <cstdint>
#include <string>

namespace wuq {

enum class MessageIcon { Information, StopSign, Exclamation, Question, None };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

class n_base {
 public:
  static constexpr std::int16_t success = 1;
  static constexpr std::int16_t failure = -1;
  static constexpr std::int16_t no_action = 0;
  static constexpr std::int16_t continue_action = 1;
  static constexpr std::int16_t prevent_action = 0;

  virtual ~n_base() = default;

  // The number of the button pressed in a modal message box; `as_id` is not used.
  std::int16_t of_messagebox(const std::string& as_id, const std::string& as_title, const std::string& as_text,
                             MessageIcon ae_icon, MessageButtons ae_button, std::int16_t ai_default);
};

}  // namespace wuq
