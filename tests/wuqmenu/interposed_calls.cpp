/*
 * Replaces the C library's fsync, faccessat and close for the whole test process, each calling the
 * real definition found through dlsym. Tests arm one-shot actions under the mutex; the next
 * matching call takes each out with std::exchange, so an armed action runs at most once, and
 * armed_calls_run counts those that ran. A close failure spans two calls: the armed fsync records
 * its descriptor, and a later close of that descriptor reports the error.
 */
#include "tests/wuqmenu/interposed_calls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <utility>

namespace wuqmenu::interposed {
namespace {

// What the next calls are to do; all of it under `lock`.
struct Armed {
  std::function<void()> during_fsync;
  std::function<void()> before_faccessat;
  int close_error_after_fsync = 0;  // 0: the next fsync is a real one
  int failing_close = -1;           // the file whose close fails
  int failing_close_error = 0;
};
std::mutex lock;
Armed next;
// Set but never cleared here, so after the first arming every call takes the lock.
std::atomic<bool> anything_armed = false;  // spares the lock on every other call
std::atomic<int> runs = 0;

// The C library's own definition of `name`.
template <class F>
F library_definition(const char* name) {
  // RTLD_NEXT skips this object's own definitions, so the replacements reach the library's
  // versions instead of calling themselves.
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

template <class F>
void arm(F change) {
  const std::lock_guard guard(lock);
  change(next);
  anything_armed = true;
}

}  // namespace

void during_next_fsync(std::function<void()> during) {
  arm([&](Armed& a) { a.during_fsync = std::move(during); });
}

void before_next_faccessat(std::function<void()> before) {
  arm([&](Armed& a) { a.before_faccessat = std::move(before); });
}

void fail_close_after_next_fsync(int error) {
  arm([&](Armed& a) { a.close_error_after_fsync = error; });
}

int armed_calls_run() { return runs; }

}  // namespace wuqmenu::interposed

namespace ip = wuqmenu::interposed;

extern "C" {

int fsync(int fd) {
  static const auto real = ip::library_definition<int (*)(int)>("fsync");
  std::function<void()> during;
  if (ip::anything_armed) {
    const std::lock_guard guard(ip::lock);
    // The armed fsync does not sync at all: it fails with EINVAL and passes the armed error on to
    // that descriptor's close.
    if (const int error = std::exchange(ip::next.close_error_after_fsync, 0); error != 0) {
      ip::next.failing_close = fd;
      ip::next.failing_close_error = error;
      ++ip::runs;
      errno = EINVAL;
      return -1;
    }
    during = std::exchange(ip::next.during_fsync, {});
  }
  const int result = real(fd);
  if (during) {
    // errno is kept across the action so the caller sees what the real fsync left.
    const int error = errno;
    ++ip::runs;
    during();
    errno = error;
  }
  return result;
}

int faccessat(int dir, const char* name, int mode, int flags) noexcept {
  static const auto real = ip::library_definition<int (*)(int, const char*, int, int)>("faccessat");
  std::function<void()> before;
  if (ip::anything_armed) {
    const std::lock_guard guard(ip::lock);
    before = std::exchange(ip::next.before_faccessat, {});
  }
  if (before) {
    ++ip::runs;
    before();
  }
  return real(dir, name, mode, flags);
}

int close(int fd) {
  static const auto real = ip::library_definition<int (*)(int)>("close");
  int error = 0;
  if (ip::anything_armed) {
    const std::lock_guard guard(ip::lock);
    // The descriptor is still really closed below; only the reported result is failed.
    if (ip::next.failing_close == fd) {
      ip::next.failing_close = -1;
      error = ip::next.failing_close_error;
    }
  }
  const int result = real(fd);
  if (error == 0) return result;
  ++ip::runs;
  errno = error;
  return -1;
}

}  // extern "C"
