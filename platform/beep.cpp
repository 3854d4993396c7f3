/*
 * Sends a beep either to an installed hook or, by default, as `count` BEL bytes written to stderr
 * and flushed at once.
 */
#include "platform/beep.h"

#include <cstdio>

namespace platform {
namespace {

std::function<void(int)>& hook() {
  static std::function<void(int)> h;
  return h;
}

}  // namespace

void beep(int count) {
  if (hook()) {
    hook()(count);
    return;
  }
  for (int i = 0; i < count; ++i) std::fputc('\a', stderr);
  std::fflush(stderr);
}

std::function<void(int)> set_beep_hook(std::function<void(int)> h) {
  auto old = std::move(hook());
  hook() = std::move(h);
  return old;
}

}  // namespace platform
