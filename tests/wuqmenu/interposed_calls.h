#pragma once
// System calls that this test program defines itself (interposed_calls.cpp),
// in place of the C library's for the whole program: each passes every call
// on to the library's, but for the one call a test arms it for. So a save
// meets another program's write, or a file system that fails at the close,
// at the very moment it would meet them on a real machine, without a seam in
// the program. Only this program links them: every file call of the process
// goes through them.
#include <functional>

namespace wuqmenu::interposed {

// The next fsync syncs, then runs `during` before it returns.
void during_next_fsync(std::function<void()> during);
// The next faccessat runs `before` first.
void before_next_faccessat(std::function<void()> before);
// The next fsync syncs nothing and fails with EINVAL, as on a file system
// that cannot sync; the close of that file then closes it and fails with
// `error`, as where a write fails only when the file is closed.
void fail_close_after_next_fsync(int error);

// How many armed calls have run: a test that sees its own run knows that
// the calls here took the library's place.
int armed_calls_run();

}  // namespace wuqmenu::interposed
