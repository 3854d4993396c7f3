/*
 * Routes every message box through one process-wide replaceable hook. When no hook is set, the
 * title and text are converted from GBK to UTF-8 and printed to standard error, and the call
 * returns 1.
 */
#include "link/n_base.h"

#include <cstdio>
#include <utility>

#include "platform/codec.h"

namespace wuq {

namespace {

std::int16_t print_to_stderr(const std::string& as_title, const std::string& as_text, MessageIcon, MessageButtons,
                             std::int16_t) {
  std::fprintf(stderr, "%s: %s\n", platform::codec::gbk_to_utf8(as_title).c_str(),
               platform::codec::gbk_to_utf8(as_text).c_str());
  return 1;
}

n_base::MessageBoxHook& current_hook() {
  // The hook is created empty on first use and is shared by every caller.
  static n_base::MessageBoxHook hook;
  return hook;
}

}  // namespace

n_base::MessageBoxHook n_base::set_messagebox_hook(MessageBoxHook hook) {
  // Returns the previous hook so a caller can restore it. Passing an empty hook brings back the
  // stderr fallback.
  return std::exchange(current_hook(), std::move(hook));
}

std::int16_t n_base::of_messagebox(const std::string&, const std::string& as_title, const std::string& as_text,
                                   MessageIcon ae_icon, MessageButtons ae_button, std::int16_t ai_default) {
  const MessageBoxHook& hook = current_hook();
  // The first argument is ignored, and any set hook decides the result.
  if (hook) return hook(as_title, as_text, ae_icon, ae_button, ai_default);
  return print_to_stderr(as_title, as_text, ae_icon, ae_button, ai_default);
}

}  // namespace wuq
