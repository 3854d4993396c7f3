// The menu file as whatever a disk or a hand-edit left in it.
// Properties: lines end at LF, CR LF or a lone CR; the first line is the
// heading unless it begins with TAB; every other line that is not blank
// becomes exactly one item; an item's columns are the line's fields at its
// first four TABs, nothing cut, seq its text as it stands, an empty field
// without value, progdata everything after the fourth TAB with its TABs byte
// for byte; a save writes the heading and every item line as it was read,
// loading the save gives the same items, and a second save writes the same
// bytes; the file on disk loads and saves as the text does; the download record of each item is its row number from 0,
// the codes, the name and the converted flow, in that order.
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/menu_list.h"
#include "wuqmenu/menu_record.h"

namespace {

using fuzz::check;
using wuqmenu::MenuItem;
using Text = platform::Nullable<std::string>;

// The file's item lines, each without its line end: lines end at LF, CR LF
// or a lone CR; the first line is the heading unless it begins with TAB;
// blank lines (empty or spaces alone) are no items.
std::vector<std::string_view> item_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  bool first = true;
  while (!text.empty()) {
    const auto end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    std::size_t skip = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++skip;
    text.remove_prefix(skip);
    const bool heading = first && !line.starts_with('\t');
    first = false;
    if (!heading && line.find_first_not_of(' ') != std::string_view::npos) lines.push_back(line);
  }
  return lines;
}

// One line's item against the line: seq is the text before the first TAB;
// the text columns present are the fields after it, up to four of them,
// joined again by TAB they give the rest of the line whole; absent columns
// have no value.
void check_item(std::string_view line, const MenuItem& item) {
  const auto first_tab = line.find('\t');
  const std::string_view seq_text = line.substr(0, first_tab);
  check(item.seq.value_or("") == seq_text && (!item.seq || !item.seq->empty()), "seq is the line's text before the first TAB");
  const Text MenuItem::*columns[] = {&MenuItem::fn1, &MenuItem::fn2, &MenuItem::menuitem, &MenuItem::progdata};
  if (first_tab == std::string_view::npos) {
    check(item.fields == 1, "a line without TAB is one field");
    for (const auto column : columns) check(!(item.*column), "a line without TAB has only seq");
    return;
  }
  std::string_view rest = line.substr(first_tab + 1);
  std::string joined;
  for (std::size_t i = 0; i < 4; ++i) {
    const Text& value = item.*columns[i];
    check(!value || !value->empty(), "an empty field has no value");
    if (i > 0) joined += '\t';
    joined += value.value_or("");
    const bool last = i == 3 || rest.find('\t') == std::string_view::npos;
    if (last) {
      check(item.fields == static_cast<int>(i) + 2, "the item knows how many fields its line held");
      check(value.value_or("") == rest, "the last column present keeps the rest of the line");
      for (std::size_t j = i + 1; j < 4; ++j) check(!(item.*columns[j]), "columns past the line have no value");
      break;
    }
    check(value.value_or("").find('\t') == std::string::npos, "only progdata holds a TAB");
    rest.remove_prefix(rest.find('\t') + 1);
  }
  check(joined == line.substr(first_tab + 1), "no text is cut");
}

// The download record: row number from 0, TAB, fn1 fn2, TAB, menuitem, TAB,
// the terminal's form of the flow.
void check_record(long row, const MenuItem& item) {
  const std::string record = wuqmenu::menu_record(row, item);
  std::string_view r = record;
  const std::string number = std::to_string(row - 1) + '\t';
  check(r.starts_with(number), "the record starts with the row number from 0");
  r.remove_prefix(number.size());
  const std::string codes = item.fn1.value_or("") + item.fn2.value_or("") + '\t';
  check(r.starts_with(codes), "the codes follow the number");
  r.remove_prefix(codes.size());
  const std::string name = item.menuitem.value_or("") + '\t';
  check(r.starts_with(name), "the name follows the codes");
  r.remove_prefix(name.size());
  check(r == wuqmenu::terminal_flow(item.progdata.value_or("")), "the converted flow ends the record");
}

std::string file_bytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The same text through a file on disk, in a folder of this process's own.
void check_on_disk(std::string_view text, const wuqmenu::MenuList& loaded, const std::string& saved) {
  static QTemporaryDir dir;
  check(dir.isValid(), "a temporary folder");
  const QByteArray folder = QFile::encodeName(dir.path());
  const QByteArray path = wuqmenu::menu_file_path(folder);
  {
    QFile f(QFile::decodeName(path));
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate), "the input is written");
    check(f.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size()), "written whole");
  }
  wuqmenu::MenuFile file(folder);
  wuqmenu::MenuList list;
  check(file.load(list).status == wuqmenu::FileResult::ok, "an existing file loads");
  check(list.row_count() == loaded.row_count(), "the file loads as the text");
  for (long r = 1; r <= list.row_count(); ++r) check(*list.item(r) == *loaded.item(r), "the file's items are the text's");
  check(file.save(list).status == wuqmenu::FileResult::ok, "the load is saved");
  check(file_bytes(QFile::decodeName(path)) == saved, "the file saves as the text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<MenuItem> items = wuqmenu::parse_menu_text(text);
  const std::vector<std::string_view> lines = item_lines(text);
  check(items.size() == lines.size(), "one item per line that is not blank, the heading skipped");
  for (std::size_t i = 0; i < items.size(); ++i) check_item(lines[i], items[i]);

  wuqmenu::MenuList list;
  list.assign(items);
  for (long r = 1; r <= list.row_count(); ++r) check_record(r, *list.item(r));

  const std::string saved = wuqmenu::menu_text(list);
  std::string as_read = std::string(wuqmenu::menu_file_heading) + "\r\n";
  for (const std::string_view line : lines) {
    as_read += line;
    as_read += "\r\n";
  }
  check(saved == as_read, "the save is the heading and every item line as read, each ending in CR LF");
  check(wuqmenu::parse_menu_text(saved) == items, "loading the save gives the same items");
  wuqmenu::MenuList again;
  again.assign(wuqmenu::parse_menu_text(saved));
  check(wuqmenu::menu_text(again) == saved, "a second save writes the same bytes");

  // A save syncs to disk, which is slow: one input in sixteen, chosen by its
  // content so that a saved finding repeats, goes through a real file.
  if (std::hash<std::string_view>{}(text) % 16 == 0) check_on_disk(text, list, saved);
  return 0;
}
