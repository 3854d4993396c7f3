#pragma once
// The menu file "wuq_Menu.txt" in the program's working directory: GBK text,
// a heading line, then one line per menu item in list order:
//   seq TAB fn1 TAB fn2 TAB menuitem TAB progdata
// A page-flow text holds TABs of its own, so at load the first four TABs of a
// line separate the columns and everything after the fourth is progdata,
// TABs included; a flow comes back byte for byte and a plain line keeps the
// plain layout. Lines end in CR LF when written; LF alone is read as well.
// A value holding a line end of its own cannot be kept in this layout.
#include <QString>

#include <string>
#include <string_view>
#include <vector>

#include "wuqmenu/menu_list.h"

namespace wuqmenu {

inline constexpr const char* menu_file_name = "wuq_Menu.txt";
inline constexpr std::string_view menu_file_heading = "seq\tfn1\tfn2\tmenuitem\tprogdata";

struct FileResult {
  enum Status {
    ok,
    missing,  // load: there is no file (the list starts empty; not an error)
    failed,   // the file could not be read or written; `reason` says why
    refused,  // save: the file could not be read at open and is not overwritten
  };
  Status status = ok;
  QString reason;  // the system's reason, for the user
};

// One menu file. Remembers a read failure at load, so that a file that
// exists but could not be read is never replaced by what the list holds.
class MenuFile {
 public:
  explicit MenuFile(QString path) : path_(std::move(path)) {}

  const QString& path() const { return path_; }

  // Replaces the list's rows with the file's items (the heading line and
  // blank lines, empty or of spaces alone, skipped; every other line one item;
  // a short line leaves its missing columns without value; an empty field is
  // read as no value). On `missing` and `failed` the list is left empty.
  FileResult load(MenuList& list);

  // Writes the whole list through a temporary file that replaces the old one
  // only once it is complete, so a failed save leaves the old file whole.
  // `refused` after a failed load. The list is not touched.
  FileResult save(const MenuList& list) const;

 private:
  QString path_;
  QString unreadable_;  // the reason the load failed; empty when it did not
};

// The menu file's full name in `dir` (the working directory at open).
QString menu_file_path(const QString& dir);

// The line layout on its own (the file and its benchmarks).
std::vector<MenuItem> parse_menu_text(std::string_view text);  // the whole file
MenuItem parse_menu_line(std::string_view line);
std::string menu_text(const MenuList& list);  // the whole file

}  // namespace wuqmenu
