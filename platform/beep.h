#pragma once
// The system beep, behind a hook so that tests can count the beeps.
#include <functional>

namespace platform {

void beep(int count);

// Replaces the beep; an empty function restores the default. Returns the old hook.
std::function<void(int)> set_beep_hook(std::function<void(int)> hook);

}  // namespace platform
