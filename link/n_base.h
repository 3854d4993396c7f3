#pragma once
// Base class of the terminal manager: the result constants every command
// returns, and the modal message box. The engine has no screen of its own:
// the box is shown by whatever the program plugs in with
// set_messagebox_hook; until then the text goes to stderr.
#include <cstdint>
#include <functional>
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

  // Shows a modal message box and answers the number of the button pressed.
  using MessageBoxHook = std::function<std::int16_t(const std::string& as_title, const std::string& as_text,
                                                    MessageIcon ae_icon, MessageButtons ae_button,
                                                    std::int16_t ai_default)>;
  // Replaces the message box for every object; an empty hook restores the
  // default (the text on stderr, answer 1). Returns the hook it replaced.
  static MessageBoxHook set_messagebox_hook(MessageBoxHook hook);
};

}  // namespace wuq
