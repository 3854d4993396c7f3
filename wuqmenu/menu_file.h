#pragma once
// The menu file "wuq_Menu.txt" in the program's working directory: GBK text,
// a heading line, then one line per menu item in list order:
//   seq TAB fn1 TAB fn2 TAB menuitem TAB progdata
// A page-flow text holds TABs of its own, so at load the first four TABs of a
// line separate the columns and everything after the fourth is progdata,
// TABs included; a flow comes back byte for byte and a plain line keeps the
// plain layout. Lines end in CR LF when written; LF, CR LF and a lone CR all
// end a line when read. A value holding a line end of its own cannot be kept
// in this layout.
//
// Every item line this program writes begins with TAB (its seq is empty) and
// the heading never does, so a first line that begins with TAB is an item of
// a file written without a heading.
//
// The file is named by bytes, as the system names it: a folder copied from an
// older installation carries a GBK name, which no Unicode text gives back.
// It is reached through a handle of its folder, opened once, so neither the
// folder's name nor its depth matters after that; only messages show the
// name, decoded.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wuqmenu/menu_list.h"

struct stat;

namespace wuqmenu {

inline constexpr const char* menu_file_name = "wuq_Menu.txt";
inline constexpr std::string_view menu_file_heading = "seq\tfn1\tfn2\tmenuitem\tprogdata";

struct FileResult {
  enum Status {
    ok,
    missing,  // load: there is no file (the list starts empty; not an error)
    failed,   // the file could not be read or written; `reason` says why
    refused,  // save: the file is not overwritten, because it could not be
              // read at open, is no regular file, or was changed on disk by
              // another program since this one last read or wrote it
  };
  Status status = ok;
  QString reason;  // the system's reason, for the user
};

// What a save gives as its reason when the file changed on disk.
inline const QString changed_elsewhere = QStringLiteral("文件已被其他程序修改，未覆盖");
// What a load or save gives as its reason for a path that is no regular file.
inline const QString not_a_file = QStringLiteral("不是普通文件");

// One menu file. Remembers a read failure at load, so that a file that
// exists but could not be read is never replaced by what the list holds, and
// what it last read or wrote, so that a file another program has changed
// since is never replaced either.
//
// Owns a handle of the file's folder, opened at construction and closed with
// the MenuFile; it is neither copied nor moved.
class MenuFile {
 public:
  // The menu file in the folder `dir` (the bytes that name it; empty: the
  // working directory as it is now). A folder that cannot be opened (gone,
  // no folder, not searchable) gives every load and save the reason why.
  explicit MenuFile(const QByteArray& dir = {});
  ~MenuFile();
  MenuFile(const MenuFile&) = delete;
  MenuFile& operator=(const MenuFile&) = delete;

  // The file's full name as the system names it (for messages and for
  // tests: a folder's name may be too long for the system to take it).
  const QByteArray& path() const { return path_; }
  // The full name as a message shows it: each folder's name decoded on its
  // own, as UTF-8 where it is UTF-8, else as GBK (a byte that is neither
  // shows as '?').
  const QString& name() const { return name_; }

  // Replaces the list's rows with the file's items (the heading line and
  // blank lines, empty or of spaces alone, skipped; every other line one item;
  // a short line leaves its missing columns without value; an empty field is
  // read as no value). Only a regular file is read; a named pipe or a device
  // is `failed` at once, without waiting for a writer. `missing` when there is
  // no file and when its folder is gone; `failed` (with the reason) for a
  // file that cannot be read, a link to nothing, and a folder that could not
  // be opened for any other reason. On `missing` and `failed` the list is
  // left empty.
  FileResult load(MenuList& list);

  // Writes the whole list through a temporary file beside the old one, which
  // it replaces only once every byte is written, flushed and the file closed,
  // so a failed save leaves the old file byte for byte. Where the folder takes
  // no new file but the menu file is writable, the file is written in place
  // instead (a failure there can leave it cut short; the next save writes it
  // whole). The replaced file's permission bits, and its owner where this
  // process may set it, are kept. A symbolic link stays a link: its final
  // target (a chain followed, each relative target taken from its link's
  // folder) is what is written, created anew where it has gone.
  // `ok` when written; `failed`, with the system's reason, when the file or
  // its folder could not be written (a file-size limit included: the save
  // ignores SIGXFSZ for the process, so the limit cannot end the program);
  // `failed` too when a value would split its item's line (splits_line),
  // looked at before the file is (only a failed load and a folder that could
  // not be opened are reported first): the reason names the first such
  // value's row, from 1, and its column as the list heads it ("序号" for
  // seq), nothing is written, and once the value is gone the list saves as
  // any other; `refused` after a failed load, for a path that is no regular
  // file, and when the file changed on disk since the last load or save
  // (looked at before the write and again just before the new file takes
  // its place). The list is not touched.
  FileResult save(const MenuList& list);

 private:
  // A file time, as the system keeps it: any second, however far from now.
  struct Time {
    std::int64_t sec = 0;
    std::int64_t nsec = 0;
    auto operator<=>(const Time&) const = default;
  };
  // What a stat tells of the file, as far as a change shows in it. Another
  // program can put the modification time back (a copy keeping times, a
  // touch); the status-change time no program can set.
  struct Stamp {
    bool exists = false;
    std::int64_t size = 0;
    Time mtime;
    Time ctime;
    std::uint64_t dev = 0;
    std::uint64_t ino = 0;
    bool operator==(const Stamp&) const = default;
  };
  // The file as this program last read or wrote it.
  struct Known {
    Stamp stamp;
    std::size_t hash = 0;  // of the content
    Time seen;             // wall clock when it was taken
  };
  struct Read {
    QByteArray bytes;
    Stamp stamp;
    QString reason;  // empty when read
  };
  static Stamp stamp_of(const struct stat& st);
  static Time now();
  Read read_file() const;
  // Empty when the file on disk is what `known_` says, or is gone; else the
  // reason not to overwrite it.
  QString changed_on_disk() const;
  // Remembers the file as it is now on disk: after a failed write that left
  // this program's own bytes there, which the next save may replace.
  void remember_own_write();

  int dir_ = -1;        // the folder's handle; -1 when it could not be opened
  int dir_error_ = 0;   // why not
  QByteArray path_;
  QString name_;
  QString unreadable_;  // the reason the load failed; empty when it did not
  Known known_;
};

// The menu file's full name in the folder `dir`, both as the system names
// them; the file name alone for an empty `dir`.
QByteArray menu_file_path(const QByteArray& dir);

// True when `value` in `column` would split its item's line: a CR or an LF
// anywhere, or a TAB outside the page flow (whose TABs are its own format and
// are read back as part of it). GBK's trail bytes never take these values, so
// the bytes are looked at one by one. The reader never makes such a value;
// what puts one into the list (a dialog) or writes one (a save) refuses it.
bool splits_line(Column column, std::string_view value);

// The line layout on its own (the file and its benchmarks).
std::vector<MenuItem> parse_menu_text(std::string_view text);  // the whole file
MenuItem parse_menu_line(std::string_view line);
// Where a value stands in the list: its row, from 1, and its column.
struct ValuePlace {
  long row = 0;
  Column column = Column::seq;
};
// The whole file. A value that would split its line (splits_line) stops it:
// the text is then empty (a file holds at least its heading), and `split`,
// when given, says where the first such value stands.
std::string menu_text(const MenuList& list, std::optional<ValuePlace>* split = nullptr);

}  // namespace wuqmenu
