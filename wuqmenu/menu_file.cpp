#include "wuqmenu/menu_file.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>
#include <QUtf8StringView>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/codec.h"
#include "platform/text.h"

namespace wuqmenu {

namespace {

platform::Nullable<std::string> field_value(std::string_view field) {
  if (field.empty()) return platform::null;
  return std::string(field);
}

void append_field(std::string& out, const platform::Nullable<std::string>& value) {
  if (value) out += *value;
}

// File systems keep file times no finer than this (two seconds on the
// coarsest); a write within it of another may leave the times unchanged.
constexpr std::int64_t racy_window_s = 2;

// As many symbolic links as the system follows in one name.
constexpr int link_limit = 40;

std::size_t content_hash(QByteArrayView bytes) { return qHash(bytes, 0); }

QString system_reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The system's own words for a failed write: the errno of the call that
// failed; a write that stopped short without one has none to give.
QString failure_reason(int error) { return error > 0 ? system_reason(error) : QStringLiteral("写入未完成"); }

// A file name for messages. Each folder's name is decoded on its own: a
// folder copied from an older installation carries a GBK name, the folders
// around it may carry UTF-8 ones.
QString shown_name(const QByteArray& path) {
  QStringList shown;
  for (const QByteArray& part : path.split('/')) {
    shown << (QUtf8StringView(part).isValidUtf8()
                  ? QString::fromUtf8(part)
                  : QString::fromStdString(platform::codec::gbk_to_utf8(
                        std::string_view(part.constData(), static_cast<std::size_t>(part.size())))));
  }
  return shown.join(u'/');
}

// The working directory as the system names it. Qt's text form of it loses
// the bytes of a name that is not UTF-8 (a GBK folder name). Empty when the
// system cannot tell it.
QByteArray working_directory() {
  const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  return cwd ? QByteArray(cwd.get()) : QByteArray();
}

// An open file or folder, closed with its holder.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { close(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      close();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  // 0, or the errno of a close that failed: some file systems report a
  // failed write only here.
  int close() {
    if (fd_ < 0) return 0;
    const int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// The name a save writes, in the folder that holds it: the menu file's own,
// or one a symbolic link leads to, held open here.
struct Place {
  Fd held;
  int dir = -1;
  std::string name;
  int error = 0;  // why there is none
};

// The file a save replaces: where a chain of symbolic links ends, so that
// each link stays a link. A relative target is taken from the folder of its
// own link. A link to nothing ends there: its target is created.
Place save_target(int dir) {
  Place place;
  place.dir = dir;
  place.name = menu_file_name;
  std::string target(PATH_MAX, '\0');
  for (int links = 0;; ++links) {
    const ssize_t got = ::readlinkat(place.dir, place.name.c_str(), target.data(), target.size());
    if (got < 0) {
      // No link (EINVAL), or nothing there (ENOENT): the name itself.
      if (errno != EINVAL && errno != ENOENT) place.error = errno;
      return place;
    }
    if (links == link_limit) {
      place.error = ELOOP;
      return place;
    }
    if (static_cast<std::size_t>(got) == target.size()) {
      place.error = ENAMETOOLONG;
      return place;
    }
    std::string_view next(target.data(), static_cast<std::size_t>(got));
    if (const auto slash = next.rfind('/'); slash != std::string_view::npos) {
      const std::string folder(slash == 0 ? next.substr(0, 1) : next.substr(0, slash));
      Fd opened(::openat(place.dir, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      if (opened.get() < 0) {
        place.error = errno;
        return place;
      }
      place.held = std::move(opened);
      place.dir = place.held.get();
      next.remove_prefix(slash + 1);
    }
    if (next.empty()) {  // a link to a folder's name ending in '/'
      place.error = EISDIR;
      return place;
    }
    place.name = std::string(next);
  }
}

// A new file beside `target`, named after it, that no other program has
// open; its name in `temp`. `mode` before the umask.
int create_beside(const Place& target, mode_t mode, std::string& temp) {
  static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr int count = sizeof letters - 1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target.name + '.';
    for (int i = 0; i < 6; ++i) temp += letters[QRandomGenerator::global()->bounded(count)];
    const int fd = ::openat(target.dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The replacing file takes the replaced one's owner (where this process may
// give it away) and permission bits; the bits come last, since a change of
// owner clears set-user-ID bits. Failures leave the defaults: the content is
// what matters.
void keep_owner_and_mode(int fd, const struct stat& old) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return;
  if ((st.st_uid != old.st_uid || st.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    [[maybe_unused]] const int group_only = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  [[maybe_unused]] const int mode = ::fchmod(fd, old.st_mode & 07777);
}

// Every byte of `text` to `fd`; 0, or the errno of the write that failed
// (-1 for one that stopped short without an error).
int write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return -1;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// A column as the list heads it; seq, which the list does not show, by its
// meaning.
QString column_name(const MenuList& list, Column column) {
  const auto heading = [&](MenuList::ViewColumn view) { return list.headerData(view, Qt::Horizontal).toString(); };
  switch (column) {
    case Column::seq: return QStringLiteral("序号");
    case Column::fn1: return heading(MenuList::view_fn1);
    case Column::fn2: return heading(MenuList::view_fn2);
    case Column::menuitem: return heading(MenuList::view_menuitem);
    case Column::progdata: return heading(MenuList::view_progdata);
  }
  return {};
}

// Why the list cannot be written as it stands: the value at `place` would
// split its item's line.
QString splitting_value(const MenuList& list, const ValuePlace& place) {
  return QStringLiteral("第 %1 项的%2%3")
      .arg(place.row)
      .arg(column_name(list, place.column), place.column == Column::progdata
                                                ? QStringLiteral("含有回车或换行")
                                                : QStringLiteral("含有制表符、回车或换行"));
}

}  // namespace

MenuFile::MenuFile(const QByteArray& dir)
    : dir_(::open(dir.isEmpty() ? "." : dir.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)),
      dir_error_(dir_ < 0 ? errno : 0),
      path_(menu_file_path(dir.isEmpty() ? working_directory() : dir)),
      name_(shown_name(path_)) {}

MenuFile::~MenuFile() {
  if (dir_ >= 0) ::close(dir_);
}

MenuFile::Stamp MenuFile::stamp_of(const struct stat& st) {
  return {true,
          static_cast<std::int64_t>(st.st_size),
          {st.st_mtim.tv_sec, st.st_mtim.tv_nsec},
          {st.st_ctim.tv_sec, st.st_ctim.tv_nsec},
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino)};
}

MenuFile::Time MenuFile::now() {
  timespec t{};
  ::clock_gettime(CLOCK_REALTIME, &t);
  return {t.tv_sec, t.tv_nsec};
}

// Reads the file whole if it is a regular file. Opened without waiting, so a
// named pipe without a writer cannot hold the program; checked again on the
// open file, so nothing swapped in between is read.
MenuFile::Read MenuFile::read_file() const {
  Read read;
  struct stat st {};
  if (::fstatat(dir_, menu_file_name, &st, 0) != 0) {
    read.reason = system_reason(errno);
    return read;
  }
  if (!S_ISREG(st.st_mode)) {
    read.reason = not_a_file;
    return read;
  }
  const Fd fd(::openat(dir_, menu_file_name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    read.reason = system_reason(errno);
    return read;
  }
  const auto done = [&](const QString& reason) {
    read.reason = reason;
    return read;
  };
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return done(not_a_file);
  // Read to the end, however the size changes meanwhile.
  qsizetype used = 0;
  read.bytes.resize(std::max<qsizetype>(static_cast<qsizetype>(st.st_size) + 1, 4096));
  for (;;) {
    if (used == read.bytes.size()) read.bytes.resize(read.bytes.size() * 2);
    const ssize_t got = ::read(fd.get(), read.bytes.data() + used, static_cast<std::size_t>(read.bytes.size() - used));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return done(system_reason(errno));
    if (got == 0) break;
    used += got;
  }
  read.bytes.truncate(used);
  // Taken after the read, so a write during it shows as a change later.
  if (::fstat(fd.get(), &st) == 0) read.stamp = stamp_of(st);
  return done({});
}

QByteArray menu_file_path(const QByteArray& dir) {
  if (dir.isEmpty()) return menu_file_name;
  return dir.endsWith('/') ? dir + menu_file_name : dir + '/' + menu_file_name;
}

MenuItem parse_menu_line(std::string_view line) {
  MenuItem item;
  // The first four TABs end seq, fn1, fn2 and menuitem; progdata is the rest.
  std::string_view fields[5];
  std::size_t count = 0;
  while (count < 4) {
    const auto tab = line.find('\t');
    if (tab == std::string_view::npos) break;
    fields[count++] = line.substr(0, tab);
    line.remove_prefix(tab + 1);
  }
  fields[count++] = line;
  item.fields = static_cast<int>(count);
  item.seq = field_value(fields[0]);
  if (count > 1) item.fn1 = field_value(fields[1]);
  if (count > 2) item.fn2 = field_value(fields[2]);
  if (count > 3) item.menuitem = field_value(fields[3]);
  if (count > 4) item.progdata = field_value(fields[4]);
  return item;
}

bool splits_line(Column column, std::string_view value) {
  return value.find_first_of(column == Column::progdata ? std::string_view("\r\n") : std::string_view("\t\r\n")) !=
         std::string_view::npos;
}

std::vector<MenuItem> parse_menu_text(std::string_view text) {
  std::vector<MenuItem> items;
  items.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  std::size_t start = 0;
  bool first = true;
  while (start < text.size()) {
    // LF, CR LF and a lone CR each end a line.
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    // The heading never begins with TAB; an item line this program wrote
    // always does, so a file without its heading keeps its first item.
    const bool heading = first && !line.starts_with('\t');
    first = false;
    if (!heading && !platform::text::is_blank(line)) items.push_back(parse_menu_line(line));
  }
  return items;
}

std::string menu_text(const MenuList& list, std::optional<ValuePlace>* split) {
  const auto size = [](const platform::Nullable<std::string>& v) { return v ? v->size() : 0; };
  std::size_t total = menu_file_heading.size() + 2;
  for (long r = 1; r <= list.row_count(); ++r) {
    const MenuItem& item = *list.item(r);
    total += 6 + size(item.seq) + size(item.fn1) + size(item.fn2) + size(item.menuitem) + size(item.progdata);
  }
  std::string text;
  text.reserve(total);  // one allocation, however long the menu
  text += menu_file_heading;
  text += "\r\n";
  for (long r = 1; r <= list.row_count(); ++r) {
    const MenuItem& item = *list.item(r);
    // By Column: seq, fn1, fn2, menuitem, progdata.
    const platform::Nullable<std::string>* values[] = {&item.seq, &item.fn1, &item.fn2, &item.menuitem,
                                                       &item.progdata};
    // As many fields as the line held when read, and more only for a value.
    int fields = std::clamp(item.fields, 1, 5);
    for (int c = 4; c >= fields; --c) {
      if (*values[c]) {
        fields = c + 1;
        break;
      }
    }
    const std::size_t line_at = text.size();
    std::size_t flow_at = std::string::npos;  // where progdata begins, when written
    append_field(text, item.seq);
    for (int c = 1; c < fields; ++c) {
      text += '\t';
      if (c == 4) flow_at = text.size();
      append_field(text, *values[c]);
    }
    // The line as written may hold no line end, and TABs before the flow
    // only as separators: exactly when no value splits it (splits_line).
    // Looked at whole, while its bytes are at hand, as a look at each value
    // on its own would cost a save several times as much; only a line that
    // fails is looked at value by value, to name the value.
    const std::string_view line = std::string_view(text).substr(line_at);
    const std::string_view before_flow = line.substr(0, flow_at == std::string::npos ? line.size() : flow_at - line_at);
    const bool whole = std::memchr(line.data(), '\n', line.size()) == nullptr &&
                       std::memchr(line.data(), '\r', line.size()) == nullptr &&
                       std::count(before_flow.begin(), before_flow.end(), '\t') == fields - 1;
    if (!whole) {
      if (split) {
        *split = ValuePlace{r, Column::seq};
        for (int c = 0; c < 5; ++c) {
          if (*values[c] && splits_line(static_cast<Column>(c), **values[c])) {
            *split = ValuePlace{r, static_cast<Column>(c)};
            break;
          }
        }
      }
      return {};
    }
    text += "\r\n";
  }
  return text;
}

FileResult MenuFile::load(MenuList& list) {
  list.assign({});
  unreadable_.clear();
  known_ = {};
  if (dir_ < 0) {
    if (dir_error_ == ENOENT) return {FileResult::missing, {}};  // no folder holds no file
    unreadable_ = system_reason(dir_error_);
    return {FileResult::failed, unreadable_};
  }
  struct stat st {};
  if (::fstatat(dir_, menu_file_name, &st, 0) != 0 && errno == ENOENT &&
      ::fstatat(dir_, menu_file_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    return {FileResult::missing, {}};  // a link to nothing is no missing file
  }
  Read read = read_file();
  if (!read.reason.isEmpty()) {
    unreadable_ = read.reason;
    return {FileResult::failed, unreadable_};
  }
  known_ = {read.stamp, content_hash(read.bytes), now()};
  list.assign(parse_menu_text(std::string_view(read.bytes.constData(), static_cast<std::size_t>(read.bytes.size()))));
  return {};
}

QString MenuFile::changed_on_disk() const {
  struct stat st {};
  if (::fstatat(dir_, menu_file_name, &st, 0) != 0) {
    // Gone: nothing stored there is lost by writing the list again.
    return errno == ENOENT ? QString() : system_reason(errno);
  }
  if (!S_ISREG(st.st_mode)) return not_a_file;
  if (!known_.stamp.exists) return changed_elsewhere;
  // A write that lands within the file system's time resolution of the one
  // remembered leaves size and times as they were: only the content tells.
  // A new time or inode alone (a second program saving the same menu again)
  // is no change either: nothing on disk would be lost.
  const Time settled{known_.seen.sec - racy_window_s, known_.seen.nsec};
  if (stamp_of(st) == known_.stamp && known_.stamp.mtime <= settled && known_.stamp.ctime <= settled) return {};
  const Read read = read_file();
  if (!read.reason.isEmpty()) return read.reason;
  return content_hash(read.bytes) == known_.hash ? QString() : changed_elsewhere;
}

void MenuFile::remember_own_write() {
  const Read read = read_file();
  if (read.reason.isEmpty()) known_ = {read.stamp, content_hash(read.bytes), now()};
}

FileResult MenuFile::save(const MenuList& list) {
  // A file-size limit must make the write fail (EFBIG), not end the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (!unreadable_.isEmpty()) return {FileResult::refused, unreadable_};
  if (dir_ < 0) return {FileResult::failed, system_reason(dir_error_)};
  // A TAB, CR or LF where the layout takes none would read back as other
  // items or shift the line's fields. Looked at before the disk is touched:
  // the list, not the file, is at fault, and nothing remembered of the file
  // changes, so the next save with the value gone writes as any other.
  std::optional<ValuePlace> split;
  const std::string text = menu_text(list, &split);
  if (split) return {FileResult::failed, splitting_value(list, *split)};
  if (const QString changed = changed_on_disk(); !changed.isEmpty()) return {FileResult::refused, changed};

  const Place target = save_target(dir_);
  if (target.error != 0) return {FileResult::failed, system_reason(target.error)};
  const char* const name = target.name.c_str();
  struct stat old {};
  const bool replaces = ::fstatat(target.dir, name, &old, 0) == 0;
  // A file this process may not write is not replaced, even where the
  // folder would let a new file take its place.
  if (replaces && ::faccessat(target.dir, name, W_OK, AT_EACCESS) != 0) {
    return {FileResult::failed, system_reason(errno)};
  }

  // Until its bits are the old file's, the new file is this process's alone.
  std::string temp;
  Fd fd(create_beside(target, replaces ? 0600 : 0666, temp));
  const bool in_place = fd.get() < 0 && replaces && (errno == EACCES || errno == EPERM || errno == EROFS);
  if (in_place) {
    // The folder takes no new file: the file itself is written over, cut
    // short only after a last look at it, since whatever another program
    // wrote there meanwhile goes with it.
    fd = Fd(::openat(target.dir, name, O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() >= 0) {
      if (const QString changed = changed_on_disk(); !changed.isEmpty()) return {FileResult::refused, changed};
      if (::ftruncate(fd.get(), 0) != 0) return {FileResult::failed, system_reason(errno)};
    }
  }
  if (fd.get() < 0) return {FileResult::failed, system_reason(errno)};
  if (replaces && !in_place) keep_owner_and_mode(fd.get(), old);

  const auto fail = [&](int error) -> FileResult {
    fd.close();
    // Written in place, the file now holds this program's own broken write:
    // the next save may replace it.
    if (in_place) {
      remember_own_write();
    } else {
      ::unlinkat(target.dir, temp.c_str(), 0);
    }
    return {FileResult::failed, failure_reason(error)};
  };
  if (const int error = write_all(fd.get(), text); error != 0) return fail(error);
  // Some file systems report a full disk only when the data goes to the
  // disk; those that cannot sync (EINVAL, EROFS) report a failed write at
  // the close at the latest, so the file is closed before it replaces the
  // old one. A second handle stays open for the new file's stamp.
  if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) return fail(errno);
  const Fd kept(::dup(fd.get()));
  if (const int error = fd.close(); error != 0) return fail(error);
  if (!in_place) {
    // Another look just before the rename: a write by another program during
    // the write and the sync (seconds on a slow disk) would be lost with it.
    if (const QString changed = changed_on_disk(); !changed.isEmpty()) {
      ::unlinkat(target.dir, temp.c_str(), 0);
      return {FileResult::refused, changed};
    }
    if (::renameat(target.dir, temp.c_str(), target.dir, name) != 0) return fail(errno);
  }
  // The stamp is taken after the rename, since the rename gives the file a
  // new status-change time: one taken before it would never match the file
  // again, and every later save would have to read the file to compare.
  struct stat done {};
  Stamp stamp;
  stamp.exists = true;
  if (kept.get() >= 0 && ::fstat(kept.get(), &done) == 0) stamp = stamp_of(done);
  known_ = {stamp, content_hash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))), now()};
  return {};
}

}  // namespace wuqmenu
