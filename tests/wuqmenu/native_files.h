#pragma once
// Files and folders named by bytes, as the system names them: a folder
// copied from an older installation carries a GBK name, which Qt's own file
// classes (UTF-8 names) cannot reach.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace wuqmenu {

// The whole file, or nothing when it cannot be read.
inline std::optional<std::string> read_bytes(const QByteArray& path) {
  const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char block[65536];
  ssize_t got = 0;
  while ((got = read(fd, block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(got));
  close(fd);
  if (got < 0) return std::nullopt;
  return bytes;
}

// Creates or replaces the file's content in place; false when it cannot.
inline bool write_bytes(const QByteArray& path, std::string_view bytes) {
  const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool whole = write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  return close(fd) == 0 && whole;
}

// A folder named `name` (any bytes) in a temporary folder of its own, gone
// with everything in it at the end; Qt's clean-up cannot remove a name that
// is not UTF-8.
class NamedFolder {
 public:
  explicit NamedFolder(const QByteArray& name)
      : parent_name_(QFileInfo(parent_.path()).canonicalFilePath()),
        path_(QFile::encodeName(parent_name_) + '/' + name) {
    made_ = mkdir(path_.constData(), 0700) == 0;
  }
  ~NamedFolder() {
    if (DIR* dir = opendir(path_.constData())) {
      while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") unlinkat(dirfd(dir), entry->d_name, 0);
      }
      closedir(dir);
    }
    rmdir(path_.constData());
  }
  NamedFolder(const NamedFolder&) = delete;
  NamedFolder& operator=(const NamedFolder&) = delete;

  bool made() const { return made_; }
  const QByteArray& path() const { return path_; }
  // The temporary folder that holds it, without symbolic links (as the
  // working directory names it).
  const QString& parent() const { return parent_name_; }

 private:
  QTemporaryDir parent_;
  QString parent_name_;
  QByteArray path_;
  bool made_ = false;
};

// While it lives, the process's working directory is `path`; the one before
// is held open, so it is entered again whatever bytes name it.
class InWorkingDirectory {
 public:
  explicit InWorkingDirectory(const QByteArray& path) : saved_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = saved_ >= 0 && chdir(path.constData()) == 0;
  }
  ~InWorkingDirectory() {
    if (entered_) {
      [[maybe_unused]] const int back = fchdir(saved_);
    }
    if (saved_ >= 0) close(saved_);
  }
  InWorkingDirectory(const InWorkingDirectory&) = delete;
  InWorkingDirectory& operator=(const InWorkingDirectory&) = delete;

  bool entered() const { return entered_; }

 private:
  int saved_;
  bool entered_ = false;
};

// Removes `name` in the folder `parent` (a handle) with everything in it,
// level by level through handles, so that no full name need reach it.
inline void remove_tree(int parent, const char* name) {
  const int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0) {
    if (DIR* dir = fdopendir(fd)) {
      while (const dirent* entry = readdir(dir)) {
        const std::string_view entry_name = entry->d_name;
        if (entry_name != "." && entry_name != "..") remove_tree(dirfd(dir), entry->d_name);
      }
      closedir(dir);
    } else {
      close(fd);
    }
  }
  if (unlinkat(parent, name, AT_REMOVEDIR) != 0) unlinkat(parent, name, 0);
}

// A working directory whose full name is `bytes` long (beyond PATH_MAX, 4096
// bytes, the system takes no full name of it or of anything in it), made
// and entered one level at a time; while it lives, the process works there.
// The one before is entered again by its handle, and the levels removed.
class DeepWorkingDirectory {
 public:
  explicit DeepWorkingDirectory(std::size_t bytes) : saved_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    const QByteArray top = QFile::encodeName(top_.path());
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(top.constData(), nullptr), &std::free);
    if (saved_ < 0 || !real || chdir(real.get()) != 0) return;
    entered_ = true;
    std::size_t length = std::string_view(real.get()).size();
    while (length < bytes) {
      // Whole levels of 200 bytes, the last one as long as what is left.
      const std::size_t rest = bytes - length - 1;
      const std::string level(rest > 255 ? 200 : rest, 'd');
      if (level.empty() || mkdir(level.c_str(), 0700) != 0) return;
      if (first_level_.empty()) first_level_ = level;
      if (chdir(level.c_str()) != 0) return;
      length += 1 + level.size();
    }
    made_ = length == bytes;
  }
  ~DeepWorkingDirectory() {
    if (entered_) {
      [[maybe_unused]] const int back = fchdir(saved_);
    }
    if (saved_ >= 0) close(saved_);
    if (!first_level_.empty()) {
      const int top = open(QFile::encodeName(top_.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      remove_tree(top, first_level_.c_str());
      close(top);
    }
  }
  DeepWorkingDirectory(const DeepWorkingDirectory&) = delete;
  DeepWorkingDirectory& operator=(const DeepWorkingDirectory&) = delete;

  // True when the process works in a folder of exactly the length asked for.
  bool made() const { return made_; }

 private:
  QTemporaryDir top_;
  int saved_;
  std::string first_level_;
  bool entered_ = false;
  bool made_ = false;
};

}  // namespace wuqmenu
