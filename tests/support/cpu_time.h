#pragma once
// CPU time this process has used so far, user and system, in seconds: what a
// wait that blocks instead of polling keeps low.
#include <sys/resource.h>

namespace wuqtest {

inline double process_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace wuqtest
