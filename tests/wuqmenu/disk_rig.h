#pragma once
// File systems as a hostile machine has them, for the menu file's tests: a
// small disk that can be filled, and permissions that stop root as they stop
// an ordinary user.
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wuqmenu {

// A tmpfs of `kib` KiB on a fresh temporary folder. It is mounted only inside
// the private mount namespace that tools/netns-run makes (so it vanishes with
// the namespace and never covers a folder of the developer's); elsewhere, or
// where mounting is not allowed, skip_reason() says why there is none.
class SmallDisk {
 public:
  explicit SmallDisk(int kib) {
    const char* made = std::getenv("WUQ_PRIVATE_MOUNTS");
    char own[64] = {};
    const auto n = readlink("/proc/self/ns/mnt", own, sizeof own - 1);
    if (!made || n <= 0 || std::string(own) != made) {
      skip_ = "not inside the private mount namespace of tools/netns-run";
      return;
    }
    const std::string options = "size=" + std::to_string(kib) + "k";
    if (mount("tmpfs", where(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
      skip_ = std::string("cannot mount a small disk: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) umount2(where(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::string& skip_reason() const { return skip_; }
  QString path() const { return dir_.path(); }

  // Takes every free block with a file of its own; true when the disk is
  // full afterwards.
  bool fill() const {
    QFile filler(dir_.filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    return filler.write("f", 1) != 1;
  }
  void empty() const { QFile::remove(dir_.filePath(QStringLiteral("filler"))); }

 private:
  const char* where() {
    path_ = QFile::encodeName(dir_.path());
    return path_.constData();
  }
  QTemporaryDir dir_;
  QByteArray path_;
  std::string skip_;
  bool mounted_ = false;
};

// While it lives, this thread meets file permissions as an ordinary user
// does: root's overrides are dropped from its effective capabilities (and
// taken back from the permitted ones at the end). Without them nothing
// changes.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser() {
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      less[cap / 32].effective &= ~(1u << (cap % 32));
    dropped_ = syscall(SYS_capset, &header_, less) == 0;
  }
  ~AsOrdinaryUser() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
  }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

 private:
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[2] = {};
  bool dropped_ = false;
};

}  // namespace wuqmenu
