#include "wuqmenu/menu_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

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

}  // namespace

QString menu_file_path(const QString& dir) { return QDir(dir).filePath(QString::fromLatin1(menu_file_name)); }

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
  item.seq = seq_from_text(fields[0]);
  if (count > 1) item.fn1 = field_value(fields[1]);
  if (count > 2) item.fn2 = field_value(fields[2]);
  if (count > 3) item.menuitem = field_value(fields[3]);
  if (count > 4) item.progdata = field_value(fields[4]);
  return item;
}

std::vector<MenuItem> parse_menu_text(std::string_view text) {
  std::vector<MenuItem> items;
  items.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  std::size_t start = 0;
  bool heading = true;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (heading) {
      heading = false;
    } else if (!platform::text::is_blank(line)) {
      items.push_back(parse_menu_line(line));
    }
  }
  return items;
}

std::string menu_text(const MenuList& list) {
  const auto size = [](const platform::Nullable<std::string>& v) { return v ? v->size() : 0; };
  std::size_t total = menu_file_heading.size() + 2;
  for (long r = 1; r <= list.row_count(); ++r) {
    const MenuItem& item = *list.item(r);
    total += 11 + 6 + size(item.fn1) + size(item.fn2) + size(item.menuitem) + size(item.progdata);
  }
  std::string text;
  text.reserve(total);  // one allocation, however long the menu
  text += menu_file_heading;
  text += "\r\n";
  for (long r = 1; r <= list.row_count(); ++r) {
    const MenuItem& item = *list.item(r);
    if (item.seq) text += std::to_string(*item.seq);
    text += '\t';
    append_field(text, item.fn1);
    text += '\t';
    append_field(text, item.fn2);
    text += '\t';
    append_field(text, item.menuitem);
    text += '\t';
    append_field(text, item.progdata);
    text += "\r\n";
  }
  return text;
}

FileResult MenuFile::load(MenuList& list) {
  list.assign({});
  unreadable_.clear();
  const QFileInfo info(path_);
  if (!info.exists() && !info.isSymLink()) return {FileResult::missing, {}};
  QFile file(path_);
  QString reason;
  if (info.isDir()) {
    reason = QStringLiteral("Is a directory");
  } else if (!file.open(QIODevice::ReadOnly)) {
    reason = file.errorString();
  } else {
    const QByteArray bytes = file.readAll();
    if (file.error() == QFileDevice::NoError) {
      list.assign(parse_menu_text(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
      return {};
    }
    reason = file.errorString();
  }
  unreadable_ = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
  return {FileResult::failed, unreadable_};
}

FileResult MenuFile::save(const MenuList& list) const {
  if (!unreadable_.isEmpty()) return {FileResult::refused, unreadable_};
  const std::string text = menu_text(list);
  QSaveFile file(path_);
  if (!file.open(QIODevice::WriteOnly)) return {FileResult::failed, file.errorString()};
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return {FileResult::failed, reason};
  }
  if (!file.commit()) return {FileResult::failed, file.errorString()};
  return {};
}

}  // namespace wuqmenu
