// The menu list and the menu file without a window: the line layout, what a
// save writes, what a load makes of every kind of line, and the failures.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "tests/wuqmenu/file_size_limit.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/menu_list.h"

namespace wuqmenu {
namespace {

using platform::null;
using N = platform::Nullable<std::string>;

const std::string kHeading = "seq\tfn1\tfn2\tmenuitem\tprogdata\r\n";
// A flow with TABs, "$", backslashes and a GBK name whose trail byte is 0x5C.
const std::string kFlow = "$\\a4\tT\tR$\\a7\tU\\n2\tC:\\x\t";
const std::string kGbkTrail5C = "\xB1\x5C\xC7\xA9";  // two characters, the first ending in a backslash byte

void write_file(const QString& path, const std::string& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string read_file(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  const QByteArray b = f.readAll();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

TEST(MenuLine, FirstFourTabsSeparateTheColumnsAndProgdataKeepsTheRest) {
  struct Case {
    const char* label;
    std::string line;
    MenuItem want;
  };
  const Case cases[] = {
      {"plain", "\tA\t!\tname\tflow", {null, "A", "!", "name", "flow"}},
      {"flow with TABs", "\tA\t!\tn\t" + kFlow, {null, "A", "!", "n", kFlow}},
      {"empty fields have no value", "\tA\t\t\t", {null, "A", null, null, null}},
      {"short line", "\tB\t+", {null, "B", "+", null, null}},
      {"seq only", "7", {7, null, null, null, null}},
      {"seq not a number", "x\tA\t!\tn\t", {null, "A", "!", "n", null}},
      {"GBK name", "\tA\t1\t" + kGbkTrail5C + "\t", {null, "A", "1", kGbkTrail5C, null}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_menu_line(c.line), c.want) << c.label;
}

TEST(MenuText, HeadingSkippedBlankLinesSkippedLfAndCrlfRead) {
  const auto items = parse_menu_text("\tX\t!\tnot a heading\t\n\tA\t!\ta\t\r\n\r\n\n   \r\n\tB\t+\tb\t$\\a1\tt\r\n\tC\t1\tc");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].menuitem, N("a"));
  EXPECT_EQ(items[1].progdata, N("$\\a1\tt"));
  EXPECT_EQ(items[2].menuitem, N("c"));
  EXPECT_TRUE(parse_menu_text(kHeading).empty());
  EXPECT_TRUE(parse_menu_text("").empty());
}

TEST(MenuFile, SaveAndLoadGiveBackEveryValueByteForByte) {
  QTemporaryDir dir;
  MenuFile file(menu_file_path(dir.path()));
  MenuList list;
  list.append({null, "A", "!", kGbkTrail5C, kFlow});
  list.append({null, "B", "+", "sub", null});
  list.append({null, "B", "1", "x$y\\z", "no flow \\q $"});
  list.append({});
  list.append({42, "C", "!", "last", "$$\\a8\t\t"});
  ASSERT_EQ(file.save(list).status, FileResult::ok);

  const std::string text = read_file(file.path());
  EXPECT_EQ(text, kHeading + "\tA\t!\t" + kGbkTrail5C + "\t" + kFlow + "\r\n" + "\tB\t+\tsub\t\r\n" +
                      "\tB\t1\tx$y\\z\tno flow \\q $\r\n" + "\t\t\t\t\r\n" + "42\tC\t!\tlast\t$$\\a8\t\t\r\n");

  MenuList again;
  ASSERT_EQ(file.load(again).status, FileResult::ok);
  ASSERT_EQ(again.row_count(), list.row_count());
  for (long r = 1; r <= list.row_count(); ++r) EXPECT_EQ(*again.item(r), *list.item(r)) << "row " << r;
  ASSERT_EQ(file.save(again).status, FileResult::ok);
  EXPECT_EQ(read_file(file.path()), text);
}

TEST(MenuFile, EmptyListIsTheHeadingAloneAndMissingFileIsNoError) {
  QTemporaryDir dir;
  MenuFile file(menu_file_path(dir.path()));
  MenuList list;
  list.append({null, "A", "!", "a", null});
  EXPECT_EQ(file.load(list).status, FileResult::missing);
  EXPECT_EQ(list.row_count(), 0);
  ASSERT_EQ(file.save(list).status, FileResult::ok);
  EXPECT_EQ(read_file(file.path()), kHeading);
  EXPECT_EQ(file.load(list).status, FileResult::ok);
  EXPECT_EQ(list.row_count(), 0);
}

TEST(MenuFile, UnreadableFileIsReportedAndNeverOverwritten) {
  QTemporaryDir dir;
  const QString path = menu_file_path(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(menu_file_name)));  // exists, but is no file
  MenuFile file(path);
  MenuList list;
  const FileResult loaded = file.load(list);
  EXPECT_EQ(loaded.status, FileResult::failed);
  EXPECT_FALSE(loaded.reason.isEmpty());
  list.append({null, "A", "!", "a", null});
  const FileResult saved = file.save(list);
  EXPECT_EQ(saved.status, FileResult::refused);
  EXPECT_FALSE(saved.reason.isEmpty());
  EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST(MenuFile, FailedSaveLeavesTheOldFileWholeAndTheListChanged) {
  QTemporaryDir dir;
  const QString path = menu_file_path(dir.path());
  const std::string old = kHeading + "\tA\t!\told\t\r\n";
  write_file(path, old);
  MenuFile file(path);
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  list.append({null, "B", "!", "new", std::string(64 * 1024, 'x')});
  {
    const FileSizeLimit full_disk(4096);  // the write stops as on a full disk
    const FileResult failed = file.save(list);
    EXPECT_EQ(failed.status, FileResult::failed);
    EXPECT_FALSE(failed.reason.isEmpty());
  }
  EXPECT_EQ(read_file(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(menu_file_name)});
  EXPECT_EQ(list.row_count(), 2);
  EXPECT_EQ(file.save(list).status, FileResult::ok);  // room again: the change reaches the file
  EXPECT_EQ(read_file(path).size(), old.size() + 64 * 1024 + 11);
}

TEST(MenuList, RowsFromOneAndTheCurrentRowFollowsItsItem) {
  MenuList list;
  std::vector<long> moves;
  QObject::connect(&list, &MenuList::current_row_changed, [&](long r) { moves.push_back(r); });
  for (const char* name : {"a", "b", "c", "d"}) list.append({null, "A", "!", name, null});
  EXPECT_EQ(list.get(0, Column::menuitem), null);
  EXPECT_EQ(list.get(5, Column::menuitem), null);
  EXPECT_EQ(list.set(5, Column::fn1, "x"), -1);
  EXPECT_EQ(list.set(2, Column::seq, "x"), -1);
  EXPECT_EQ(list.set(2, Column::seq, "12"), 1);
  EXPECT_EQ(list.get(2, Column::seq), N("12"));
  EXPECT_EQ(list.set_current_row(5), -1);

  ASSERT_EQ(list.set_current_row(3), 1);                  // c
  EXPECT_EQ(list.delete_row(1), 1);                       // before it: c is row 2 now
  EXPECT_EQ(list.current_row(), 2);
  EXPECT_EQ(list.delete_row(2), 1);                       // c itself: d takes its place
  EXPECT_EQ(list.get(list.current_row(), Column::menuitem), N("d"));
  EXPECT_EQ(list.delete_row(2), 1);                       // the last row: the one before it
  EXPECT_EQ(list.current_row(), 1);
  EXPECT_EQ(list.delete_row(1), 1);
  EXPECT_EQ(list.current_row(), 0);
  EXPECT_EQ(list.delete_row(1), -1);
  EXPECT_EQ(moves, (std::vector<long>{3, 2, 2, 1, 0}));
}

TEST(MenuList, ShowsTheRowNumberAndTheValuesUnchanged) {
  MenuList list;
  list.append({null, "A", "!", "\xB2\xCB\xB5\xA5", "$\\a1\tT"});  // 菜单
  EXPECT_EQ(list.columnCount(), 5);
  EXPECT_EQ(list.headerData(4, Qt::Horizontal).toString(), QString::fromUtf8("业务流程数据"));
  EXPECT_EQ(list.data(list.index(0, MenuList::view_no)).toInt(), 1);
  EXPECT_EQ(list.data(list.index(0, MenuList::view_menuitem)).toString(), QString::fromUtf8("菜单"));
  EXPECT_EQ(list.data(list.index(0, MenuList::view_progdata)).toString(), QStringLiteral("$\\a1\tT"));
  EXPECT_FALSE(list.flags(list.index(0, 1)) & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace wuqmenu
