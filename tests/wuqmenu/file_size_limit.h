#pragma once
// Makes file writes beyond `bytes` fail for as long as it lives; works for
// root too, whom file permissions do not stop. SIGXFSZ keeps its disposition:
// whether a write past the limit ends the process or fails with EFBIG is the
// program's own affair.
#include <sys/resource.h>

namespace wuqmenu {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
};

}  // namespace wuqmenu
