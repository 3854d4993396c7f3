// The menu list and the menu file without a window: the line layout, what a
// save writes, what a load makes of every kind of line, and the failures on
// real file systems (full, changed by another program, read-only, not a file).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/wuqmenu/disk_rig.h"
#include "tests/wuqmenu/file_size_limit.h"
#include "tests/wuqmenu/native_files.h"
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

void write_file(const QByteArray& path, const std::string& bytes) { ASSERT_TRUE(write_bytes(path, bytes)); }

std::string read_file(const QByteArray& path) { return read_bytes(path).value_or("<unreadable>"); }

// The menu file in a folder Qt made.
QByteArray menu_in(const QString& dir) { return menu_file_path(QFile::encodeName(dir)); }
// The folder of a menu file's full name.
QByteArray folder_of(const QByteArray& path) { return path.left(path.lastIndexOf('/')); }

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
      {"short line", "\tB\t+", {null, "B", "+", null, null, 3}},
      {"seq only", "7", {"7", null, null, null, null, 1}},
      {"seq kept as its text", " 007\tA\t!\tn\t", {" 007", "A", "!", "n", null}},
      {"seq not a number", "x\tA\t!\tn\t", {"x", "A", "!", "n", null}},
      {"GBK name", "\tA\t1\t" + kGbkTrail5C + "\t", {null, "A", "1", kGbkTrail5C, null}},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_menu_line(c.line), c.want) << c.label;
}

TEST(MenuText, LineEndsAndTheHeading) {
  struct Case {
    const char* label;
    std::string text;
    std::vector<std::string> names;  // menuitem of each item, in order
  };
  const Case cases[] = {
      {"CR LF", "h\r\n\tA\t!\ta\t\r\n\tB\t!\tb\t\r\n", {"a", "b"}},
      {"LF", "h\n\tA\t!\ta\t\n\tB\t!\tb\t", {"a", "b"}},
      {"lone CR", "h\r\tA\t!\ta\t\r\tB\t!\tb\t\r", {"a", "b"}},
      {"mixed", "h\r\tA\t!\ta\t\n\tB\t!\tb\t\r\n\tC\t!\tc", {"a", "b", "c"}},
      {"CR CR LF is an empty line, then a line end", "h\r\r\n\tA\t!\ta\t\r\r\n", {"a"}},
      {"blank lines skipped", "h\r\n\r\n\n   \r\tA\t!\ta\t", {"a"}},
      {"no heading: a first line beginning with TAB is an item", "\tA\t!\ta\t\r\n\tB\t!\tb\t", {"a", "b"}},
      {"a first line of seq text is the heading", "5\tA\t!\tx\t\r\n\tB\t!\tb\t", {"b"}},
      {"the written heading", kHeading + "\tA\t!\ta\t", {"a"}},
      {"heading alone", kHeading, {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const MenuItem& item : parse_menu_text(c.text)) names.push_back(item.menuitem.value_or("<none>"));
    EXPECT_EQ(names, c.names) << c.label;
  }
}

// A line that loaded is saved as it stood, only its line end made CR LF; a
// short line gains a field only for a value given to it.
TEST(MenuFile, WhatIsReadIsWrittenBack) {
  const std::string lines[] = {
      "abc\tA\t!\tn\t", "007\tA\t!\tn\tf", " 5\tA\t!\tn\t", "-0\tA", "\tB\t+", "7", "\t", "\tA\t!\tn\t" + kFlow,
      "\t\t\t\t",
  };
  const char* ends[] = {"\n", "\r", "\r\n"};
  QTemporaryDir dir;
  const QByteArray path = menu_in(dir.path());
  std::string in = "heading\r";
  std::string want = kHeading;
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    in += lines[i] + ends[i % 3];
    want += lines[i] + "\r\n";
  }
  write_file(path, in);
  MenuFile file(folder_of(path));
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  ASSERT_EQ(list.row_count(), static_cast<long>(std::size(lines)));
  ASSERT_EQ(file.save(list).status, FileResult::ok);
  EXPECT_EQ(read_file(path), want);

  // A value given to a short line's missing column adds the fields up to it.
  ASSERT_EQ(list.set(5, Column::menuitem, "sub"), 1);
  ASSERT_EQ(list.set(6, Column::fn1, "C"), 1);
  ASSERT_EQ(file.save(list).status, FileResult::ok);
  const std::string text = read_file(path);
  EXPECT_NE(text.find("\r\n\tB\t+\tsub\r\n7\tC\r\n"), std::string::npos) << text;
}

TEST(MenuFile, SaveAndLoadGiveBackEveryValueByteForByte) {
  QTemporaryDir dir;
  MenuFile file(QFile::encodeName(dir.path()));
  MenuList list;
  list.append({null, "A", "!", kGbkTrail5C, kFlow});
  list.append({null, "B", "+", "sub", null});
  list.append({null, "B", "1", "x$y\\z", "no flow \\q $"});
  list.append({});
  list.append({"42", "C", "!", "last", "$$\\a8\t\t"});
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
  MenuFile file(QFile::encodeName(dir.path()));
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
  const QByteArray path = menu_in(dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QString::fromLatin1(menu_file_name)));  // exists, but is no file
  MenuFile file(folder_of(path));
  MenuList list;
  const FileResult loaded = file.load(list);
  EXPECT_EQ(loaded.status, FileResult::failed);
  EXPECT_FALSE(loaded.reason.isEmpty());
  list.append({null, "A", "!", "a", null});
  const FileResult saved = file.save(list);
  EXPECT_EQ(saved.status, FileResult::refused);
  EXPECT_FALSE(saved.reason.isEmpty());
  EXPECT_TRUE(QFileInfo(QFile::decodeName(path)).isDir());
}

TEST(MenuFile, FailedSaveLeavesTheOldFileWholeAndTheListChanged) {
  QTemporaryDir dir;
  const QByteArray path = menu_in(dir.path());
  const std::string old = kHeading + "\tA\t!\told\t\r\n";
  write_file(path, old);
  MenuFile file(folder_of(path));
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  list.append({null, "B", "!", "new", std::string(64 * 1024, 'x')});
  {
    const FileSizeLimit full_disk(4096);  // the write stops part way, as on a full disk
    const FileResult failed = file.save(list);
    EXPECT_EQ(failed.status, FileResult::failed);
    EXPECT_EQ(failed.reason.toStdString(), QString::fromLocal8Bit(std::strerror(EFBIG)).toStdString());  // the system's reason, not "Unknown error"
  }
  EXPECT_EQ(read_file(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QString::fromLatin1(menu_file_name)});
  EXPECT_EQ(list.row_count(), 2);
  EXPECT_EQ(file.save(list).status, FileResult::ok);  // room again: the change reaches the file
  EXPECT_EQ(read_file(path).size(), old.size() + 64 * 1024 + 11);
}

std::string menu_of(const std::string& name, std::size_t flow_bytes) {
  return kHeading + "\tA\t!\t" + name + "\t" + std::string(flow_bytes, 'x') + "\r\n";
}

QStringList files_in(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::System | QDir::Hidden); }

// A full disk: a small save fails where the system would first buffer it,
// a large one in the middle of its writes. Either way the old file stays.
TEST(MenuFile, FullDiskFailsTheSaveAndKeepsTheOldFile) {
  struct Case {
    const char* label;
    std::size_t flow_bytes;
  };
  const Case cases[] = {{"small menu", 40}, {"large menu", 64 * 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const SmallDisk disk(256);
    if (!disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
    const QByteArray path = menu_in(disk.path());
    const std::string old = menu_of("old", c.flow_bytes);
    write_file(path, old);
    MenuFile file(folder_of(path));
    MenuList list;
    ASSERT_EQ(file.load(list).status, FileResult::ok);
    list.append({null, "B", "!", "new", null});
    ASSERT_TRUE(disk.fill());

    const FileResult failed = file.save(list);
    EXPECT_EQ(failed.status, FileResult::failed);
    EXPECT_EQ(failed.reason.toStdString(), QString::fromLocal8Bit(std::strerror(ENOSPC)).toStdString());
    EXPECT_EQ(read_file(path), old);
    EXPECT_EQ(files_in(disk.path()), (QStringList{"filler", "wuq_Menu.txt"}));  // no temporary file left
    EXPECT_EQ(list.row_count(), 2);

    disk.empty();
    ASSERT_EQ(file.save(list).status, FileResult::ok);
    EXPECT_EQ(read_file(path), old + "\tB\t!\tnew\t\r\n");
  }
}

// A TAB, CR or LF in a value would read back as other items or shift the
// line's fields: the save fails before anything is written, naming the item
// by its row and the column by its heading, and saves once the value is
// gone. The page flow's TABs are its own and are saved.
TEST(MenuFile, ValueThatWouldSplitItsLineFailsTheSaveAndNamesIt) {
  struct Field {
    N MenuItem::*member;
    const char* name;
    std::size_t index;  // in the line
  };
  const Field fields[] = {{&MenuItem::seq, "序号", 0},
                          {&MenuItem::fn1, "功能码1", 1},
                          {&MenuItem::fn2, "功能码2", 2},
                          {&MenuItem::menuitem, "菜单栏名称", 3},
                          {&MenuItem::progdata, "业务流程数据", 4}};
  const std::string old = kHeading + "\tA\t!\ta\t\r\n\tB\t!\tb\t\r\n\tC\t!\tc\t\r\n";
  const auto with_third = [&](std::size_t index, const std::string& value) {
    std::vector<std::string> line = {"", "C", "!", "c", ""};
    line[index] = value;
    return kHeading + "\tA\t!\ta\t\r\n\tB\t!\tb\t\r\n" + line[0] + '\t' + line[1] + '\t' + line[2] + '\t' + line[3] +
           '\t' + line[4] + "\r\n";
  };
  for (const Field& f : fields) {
    for (const auto& [splitter, label] : {std::pair{'\t', "TAB"}, std::pair{'\r', "CR"}, std::pair{'\n', "LF"}}) {
      SCOPED_TRACE(std::string(f.name) + " with " + label);
      QTemporaryDir dir;
      const QByteArray path = menu_in(dir.path());
      write_file(path, old);
      MenuFile file(folder_of(path));
      MenuList list;
      ASSERT_EQ(file.load(list).status, FileResult::ok);
      MenuItem item = *list.item(3);
      item.*f.member = std::string("x") + splitter + "y";
      ASSERT_EQ(list.set_item(3, item), 1);

      const FileResult saved = file.save(list);
      if (f.member == &MenuItem::progdata && splitter == '\t') {
        EXPECT_EQ(saved.status, FileResult::ok) << saved.reason.toStdString();
        EXPECT_EQ(read_file(path), with_third(f.index, "x\ty"));
        MenuList again;
        ASSERT_EQ(file.load(again).status, FileResult::ok);
        EXPECT_EQ(again.get(3, Column::progdata), N("x\ty"));
        continue;
      }
      EXPECT_EQ(saved.status, FileResult::failed);
      EXPECT_EQ(saved.reason.toStdString(),
                std::string("第 3 项的") + f.name +
                    (f.member == &MenuItem::progdata ? "含有回车或换行" : "含有制表符、回车或换行"));
      EXPECT_EQ(read_file(path), old);
      EXPECT_EQ(files_in(dir.path()), QStringList{"wuq_Menu.txt"});  // no temporary file left

      item.*f.member = "xy";
      ASSERT_EQ(list.set_item(3, item), 1);
      EXPECT_EQ(file.save(list).status, FileResult::ok);
      EXPECT_EQ(read_file(path), with_third(f.index, "xy"));
    }
  }
}

// A folder copied from an older installation carries a GBK name, which is no
// UTF-8: the file there is read and written all the same, and messages show
// its name decoded as far as it goes.
TEST(MenuFile, FolderOfAnyNameHoldsTheFile) {
  struct Case {
    const char* label;
    QByteArray folder;
    QString shown;
  };
  const Case cases[] = {
      {"GBK", "\xB2\xCB\xB5\xA5", QString::fromUtf8("菜单")},
      {"UTF-8", "\xE8\x8F\x9C\xE5\x8D\x95", QString::fromUtf8("菜单")},
      {"neither", "menu\xFF", QStringLiteral("menu?")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const NamedFolder folder(c.folder);
    ASSERT_TRUE(folder.made());
    const QByteArray path = menu_file_path(folder.path());
    write_file(path, menu_of("old", 4));
    MenuFile file(folder.path());
    EXPECT_EQ(file.name().toStdString(), (folder.parent() + '/' + c.shown + "/wuq_Menu.txt").toStdString());
    MenuList list;
    ASSERT_EQ(file.load(list).status, FileResult::ok);
    ASSERT_EQ(list.row_count(), 1);
    list.append({null, "B", "!", "new", null});
    ASSERT_EQ(file.save(list).status, FileResult::ok);
    EXPECT_EQ(read_file(path), menu_of("old", 4) + "\tB\t!\tnew\t\r\n");
  }
}

// However long the working directory's full name, the file there is read
// and written: at the limit only the temporary file's name is too long,
// beyond it every full name is.
TEST(MenuFile, WorkingDirectoryOfAnyDepthHoldsTheFile) {
  struct Case {
    const char* label;
    std::size_t folder_bytes;
  };
  const Case cases[] = {{"the file's name fits, its temporary file's does not", PATH_MAX - 20},
                        {"beyond every full name", PATH_MAX + 1000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const DeepWorkingDirectory deep(c.folder_bytes);
    ASSERT_TRUE(deep.made());
    write_file(menu_file_name, menu_of("old", 4));
    MenuFile file;
    EXPECT_EQ(file.path().size(), static_cast<qsizetype>(c.folder_bytes + 13));  // the name for messages, whole
    MenuList list;
    ASSERT_EQ(file.load(list).status, FileResult::ok);
    ASSERT_EQ(list.row_count(), 1);
    list.append({null, "B", "!", "new", null});
    const FileResult saved = file.save(list);
    EXPECT_EQ(saved.status, FileResult::ok) << saved.reason.toStdString();
    EXPECT_EQ(read_file(menu_file_name), menu_of("old", 4) + "\tB\t!\tnew\t\r\n");
  }
}

// A folder missing at open holds no file: the list starts empty, and a save
// says why it cannot write there.
TEST(MenuFile, MissingFolderIsAMissingFileThatCannotBeSaved) {
  QTemporaryDir dir;
  const QByteArray gone = QFile::encodeName(dir.path()) + "/gone";
  MenuFile file(gone);
  MenuList list;
  EXPECT_EQ(file.load(list).status, FileResult::missing);
  list.append({null, "A", "!", "a", null});
  const FileResult saved = file.save(list);
  EXPECT_EQ(saved.status, FileResult::failed);
  EXPECT_EQ(saved.reason.toStdString(), QString::fromLocal8Bit(std::strerror(ENOENT)).toStdString());
}

// Messages show each folder's name as it is named: a GBK folder inside a
// UTF-8 one, and the other way round.
TEST(MenuFile, MessagesDecodeEachFolderNameOnItsOwn) {
  const QByteArray zhang_utf8 = "\xE5\xBC\xA0\xE4\xB8\x89";  // 张三
  const QByteArray menu_gbk = "\xB2\xCB\xB5\xA5";            // 菜单
  struct Case {
    const char* label;
    QByteArray folder;
    QString shown;
  };
  const Case cases[] = {
      {"UTF-8 parent, GBK child", "/home/" + zhang_utf8 + '/' + menu_gbk, QString::fromUtf8("/home/张三/菜单")},
      {"GBK parent, UTF-8 child", "/srv/" + menu_gbk + '/' + zhang_utf8, QString::fromUtf8("/srv/菜单/张三")},
      {"a name that is neither", "/srv/" + zhang_utf8 + "/menu\xFF", QString::fromUtf8("/srv/张三/menu?")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MenuFile(c.folder).name().toStdString(), (c.shown + "/wuq_Menu.txt").toStdString()) << c.label;
  }
}

bool is_link(const QByteArray& path) {
  struct stat st {};
  return lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The menu file may be a symbolic link, or the first of a chain of them: a
// save writes the file where the chain ends, also after that file has gone,
// and every link stays as it was.
TEST(MenuFile, ALinkStaysALinkAndTheFileItLeadsToIsWritten) {
  struct Link {
    const char* at;      // in the test's folder
    std::string target;  // "@" stands for the test's folder
  };
  struct Case {
    const char* label;
    std::vector<Link> links;
    const char* file;  // where the chain ends
  };
  const Case cases[] = {
      {"to another folder by its full name", {{"menu/wuq_Menu.txt", "@/store/real.txt"}}, "store/real.txt"},
      {"relative", {{"menu/wuq_Menu.txt", "../store/real.txt"}}, "store/real.txt"},
      // The second link's target is taken from its own folder.
      {"a chain", {{"menu/wuq_Menu.txt", "../other/hop"}, {"other/hop", "real.txt"}}, "other/real.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const auto in_root = [&](const char* name) { return QByteArray(root + '/' + name); };
    for (const char* folder : {"menu", "store", "other"}) ASSERT_EQ(mkdir(in_root(folder).constData(), 0700), 0);
    for (const Link& link : c.links) {
      QByteArray target = QByteArray::fromStdString(link.target);
      target.replace('@', root);
      ASSERT_EQ(symlink(target.constData(), in_root(link.at).constData()), 0);
    }
    const QByteArray file_path = in_root(c.file);
    write_file(file_path, menu_of("old", 4));
    MenuFile file(in_root("menu"));
    MenuList list;
    ASSERT_EQ(file.load(list).status, FileResult::ok);
    list.append({null, "B", "!", "new", null});
    ASSERT_EQ(file.save(list).status, FileResult::ok);
    ASSERT_EQ(unlink(file_path.constData()), 0);
    list.append({null, "C", "!", "after", null});
    const FileResult saved = file.save(list);
    EXPECT_EQ(saved.status, FileResult::ok) << saved.reason.toStdString();
    for (const Link& link : c.links) EXPECT_TRUE(is_link(in_root(link.at))) << link.at;
    EXPECT_EQ(read_file(file_path), menu_of("old", 4) + "\tB\t!\tnew\t\r\n\tC\t!\tafter\t\r\n");
    EXPECT_EQ(files_in(dir.path() + "/menu"), QStringList{"wuq_Menu.txt"});

    // A link to nothing at open is no missing file: it is not replaced.
    ASSERT_EQ(unlink(file_path.constData()), 0);
    MenuFile later(in_root("menu"));
    EXPECT_EQ(later.load(list).status, FileResult::failed);
    EXPECT_EQ(later.save(list).status, FileResult::refused);
    EXPECT_TRUE(is_link(in_root("menu/wuq_Menu.txt")));
    EXPECT_FALSE(read_bytes(file_path));
  }
}

void set_mtime(const QByteArray& path, const timespec& when) {
  const timespec both[2] = {when, when};
  ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), both, 0), 0);
}

timespec mtime_of(const QByteArray& path) {
  struct stat st {};
  stat(path.constData(), &st);
  return st.st_mtim;
}

timespec ctime_of(const QByteArray& path) {
  struct stat st {};
  stat(path.constData(), &st);
  return st.st_ctim;
}

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Waits until the wall clock is more than two seconds (the coarsest file
// time) past the file's status-change time: a load from then on takes the
// file's times as settled, so that a later write shows in them.
void wait_until_settled(const QByteArray& path) {
  const timespec changed = ctime_of(path);
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::time_t past = now.tv_sec - 2;
    if (past > changed.tv_sec || (past == changed.tv_sec && now.tv_nsec > changed.tv_nsec)) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A file time after 2262 or before 1677 counts in nanoseconds beyond 64
// bits; the file is read, written and watched for changes all the same.
// Times a file system cannot keep are tried on a small disk of memory,
// which keeps any.
TEST(MenuFile, FileTimesFarFromNowAreTimesLikeAny) {
  const SmallDisk disk(256);
  const QString where = disk.skip_reason().empty() ? disk.path() : QDir::tempPath();
  for (const std::time_t seconds : {std::time_t{10'000'000'000}, std::time_t{-10'000'000'000}}) {
    SCOPED_TRACE(seconds);
    QTemporaryDir dir(where + "/far-XXXXXX");
    const QByteArray path = menu_in(dir.path());
    write_file(path, menu_of("ours", 4));
    set_mtime(path, {seconds, 0});
    if (mtime_of(path).tv_sec != seconds) GTEST_SKIP() << "the file system here keeps no time " << seconds;
    MenuFile file(folder_of(path));
    MenuList list;
    ASSERT_EQ(file.load(list).status, FileResult::ok);
    list.append({null, "B", "!", "new", null});
    ASSERT_EQ(file.save(list).status, FileResult::ok);
    const std::string saved = read_file(path);
    EXPECT_EQ(saved, menu_of("ours", 4) + "\tB\t!\tnew\t\r\n");

    // Rewritten by another program, same size, that far time given it.
    std::string theirs = saved;
    theirs.replace(theirs.find("ours"), 4, "THEM");
    write_file(path, theirs);
    set_mtime(path, {seconds, 0});
    const FileResult refused = file.save(list);
    EXPECT_EQ(refused.status, FileResult::refused);
    EXPECT_EQ(read_file(path), theirs);
  }
}

// Whatever changed the file on disk since this program read or wrote it, the
// save is refused and the file left as the other program made it; the list
// keeps its change.
TEST(MenuFile, FileChangedByAnotherProgramIsNotOverwritten) {
  const std::string ours = menu_of("ours", 4);
  const auto put_old_time_back = [](const QByteArray& path) {
    const timespec before = mtime_of(path);
    const timespec loaded = ctime_of(path);
    std::string text = read_file(path);
    text.replace(text.find("ours"), 4, "LATE");
    write_file(path, text);
    // Later than the load: the status-change time has moved on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      set_mtime(path, before);
    } while (same_time(ctime_of(path), loaded) && std::chrono::steady_clock::now() < deadline);
    ASSERT_FALSE(same_time(ctime_of(path), loaded));
  };
  struct Case {
    const char* label;
    bool file_at_load;
    std::function<void(const QByteArray& path)> other_program;
    bool old_file = false;  // its times an hour back at load, so that they alone tell it unchanged
    bool settled = false;   // its status-change time too old at load for a write to hide in it
  };
  const Case cases[] = {
      {"a second editor saved", true,
       [](const QByteArray& path) {
         MenuFile second(folder_of(path));
         MenuList list;
         ASSERT_EQ(second.load(list).status, FileResult::ok);
         list.append({null, "Z", "!", "theirs", null});
         ASSERT_EQ(second.save(list).status, FileResult::ok);
       }},
      {"rewritten in place, same size, same time", true,
       [](const QByteArray& path) {
         const timespec before = mtime_of(path);
         std::string text = read_file(path);
         text.replace(text.find("ours"), 4, "THEM");
         write_file(path, text);
         set_mtime(path, before);
       }},
      {"replaced by a copy, same size and time", true,
       [](const QByteArray& path) {
         const timespec before = mtime_of(path);
         const QByteArray copy = path + ".copy";
         std::string text = read_file(path);
         text.replace(text.find("ours"), 4, "COPY");
         write_file(copy, text);
         set_mtime(copy, before);
         ASSERT_TRUE(std::rename(copy.constData(), path.constData()) == 0);
       }},
      {"created after a load that found none", false, [](const QByteArray& path) { write_file(path, kHeading); }},
      {"rewritten in place later, same size, its old time put back", true, put_old_time_back, true},
      // Only the status-change time tells this one: size and times as they
      // were, and all of them settled when the file was read.
      {"rewritten in place long after its last change, same size, its old time put back", true, put_old_time_back,
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const QByteArray path = menu_in(dir.path());
    if (c.file_at_load) write_file(path, ours);
    if (c.old_file) set_mtime(path, {std::time(nullptr) - 3600, 0});
    if (c.settled) wait_until_settled(path);
    MenuFile file(folder_of(path));
    MenuList list;
    file.load(list);
    list.append({null, "B", "!", "new", null});
    c.other_program(path);
    const std::string theirs = read_file(path);

    const FileResult refused = file.save(list);
    EXPECT_EQ(refused.status, FileResult::refused);
    EXPECT_EQ(refused.reason.toStdString(), changed_elsewhere.toStdString());
    EXPECT_EQ(read_file(path), theirs);
    EXPECT_EQ(file.save(list).status, FileResult::refused);  // and at every later save
    EXPECT_EQ(list.row_count(), c.file_at_load ? 2 : 1);
  }
}

TEST(MenuFile, OwnSavesAnOldUnchangedFileAndADeletedOneAreWritten) {
  QTemporaryDir dir;
  const QByteArray path = menu_in(dir.path());
  const timespec old_time = {std::time(nullptr) - 3600, 0};
  write_file(path, menu_of("old", 4));
  set_mtime(path, old_time);
  MenuFile file(folder_of(path));
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  // Rewritten in place as it stood, its time put back: nothing there is lost.
  write_file(path, menu_of("old", 4));
  set_mtime(path, old_time);
  for (const char* name : {"a", "b", "c"}) {
    list.append({null, "B", "!", name, null});
    ASSERT_EQ(file.save(list).status, FileResult::ok) << name;  // its own last save is no change
  }
  // Saved again as it stands by another program (new time, new inode):
  // nothing stored there is lost by writing the list over it.
  const std::string same = read_file(path);
  ASSERT_EQ(unlink(path.constData()), 0);
  write_file(path, same);
  set_mtime(path, {std::time(nullptr) + 5, 0});
  list.append({null, "B", "!", "d", null});
  ASSERT_EQ(file.save(list).status, FileResult::ok);
  list.delete_row(list.row_count());
  ASSERT_EQ(file.save(list).status, FileResult::ok);
  ASSERT_EQ(unlink(path.constData()), 0);  // nothing stored is lost by writing it again
  ASSERT_EQ(file.save(list).status, FileResult::ok);
  EXPECT_EQ(read_file(path), menu_of("old", 4) + "\tB\t!\ta\t\r\n\tB\t!\tb\t\r\n\tB\t!\tc\t\r\n");
}

struct ModeCase {
  const char* label;
  mode_t mode;
  bool folder_read_only;
  bool other_owner;
};

// Saves a menu over a file of `c.mode` (and another owner): the file keeps
// its bits and owner, and where the folder takes no new file it is written
// in place.
void expect_mode_and_owner_kept(const ModeCase& c) {
  SCOPED_TRACE(c.label);
  QTemporaryDir dir;
  const QByteArray path = menu_in(dir.path());
  write_file(path, kHeading);
  ASSERT_EQ(chmod(path.constData(), c.mode), 0);
  if (c.other_owner && chown(path.constData(), 4321, 4322) != 0) {
    GTEST_SKIP() << c.label << ": no other owner here: " << std::strerror(errno);
  }
  if (c.mode == 0444 && access(path.constData(), W_OK) != 0) {
    GTEST_SKIP() << c.label << ": only root may write a file of mode 0444";
  }
  struct stat before {};
  stat(path.constData(), &before);
  MenuFile file(folder_of(path));
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  list.append({null, "A", "!", "a", null});
  const QByteArray folder = QFile::encodeName(dir.path());
  if (c.folder_read_only) {
    ASSERT_EQ(chmod(folder.constData(), 0555), 0);
  }
  FileResult saved;
  {
    std::optional<AsOrdinaryUser> user;  // root writes into any folder, so stops being root here
    if (c.folder_read_only) user.emplace();
    saved = file.save(list);
  }
  chmod(folder.constData(), 0700);
  EXPECT_EQ(saved.status, FileResult::ok) << saved.reason.toStdString();
  EXPECT_EQ(read_file(path), kHeading + "\tA\t!\ta\t\r\n");
  struct stat after {};
  stat(path.constData(), &after);
  EXPECT_EQ(after.st_mode & 07777, c.mode);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (c.folder_read_only) {
    EXPECT_EQ(after.st_ino, before.st_ino);
  }
  EXPECT_EQ(files_in(dir.path()), QStringList{"wuq_Menu.txt"});
}

TEST(MenuFile, SaveKeepsModeAndWritesInPlaceInAReadOnlyFolder) {
  for (const ModeCase& c :
       {ModeCase{"0640", 0640, false, false}, ModeCase{"0600 in a read-only folder", 0600, true, false}}) {
    expect_mode_and_owner_kept(c);
  }
}

// What only root can set up; skipped where the test runs without it.
TEST(MenuFile, SaveByRootKeepsAReadOnlyModeAndAnotherOwner) {
  for (const ModeCase& c :
       {ModeCase{"0444, saved by root", 0444, false, false}, ModeCase{"another owner's 0664", 0664, false, true}}) {
    expect_mode_and_owner_kept(c);
  }
}

// Written in place, a failed save can leave the file cut short: it is this
// program's own write, so the next save writes the file whole.
TEST(MenuFile, FailedSaveInPlaceIsMadeGoodByTheNext) {
  QTemporaryDir dir;
  const QByteArray path = menu_in(dir.path());
  const QByteArray folder = QFile::encodeName(dir.path());
  write_file(path, kHeading);
  MenuFile file(folder_of(path));
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  list.append({null, "A", "!", "a", std::string(64 * 1024, 'x')});
  ASSERT_EQ(chmod(folder.constData(), 0555), 0);
  FileResult failed;
  FileResult saved;
  {
    const AsOrdinaryUser user;
    {
      const FileSizeLimit limit(4096);
      failed = file.save(list);
    }
    saved = file.save(list);
  }
  chmod(folder.constData(), 0700);
  EXPECT_EQ(failed.status, FileResult::failed);
  EXPECT_EQ(failed.reason.toStdString(), QString::fromLocal8Bit(std::strerror(EFBIG)).toStdString());
  EXPECT_EQ(saved.status, FileResult::ok) << saved.reason.toStdString();
  EXPECT_EQ(read_file(path), kHeading + "\tA\t!\ta\t" + std::string(64 * 1024, 'x') + "\r\n");
}

TEST(MenuFile, ReadOnlyFileOfAnOrdinaryUserIsNotReplaced) {
  QTemporaryDir dir;
  const QByteArray path = menu_in(dir.path());
  write_file(path, kHeading);
  ASSERT_EQ(chmod(path.constData(), 0444), 0);
  MenuFile file(folder_of(path));
  MenuList list;
  ASSERT_EQ(file.load(list).status, FileResult::ok);
  list.append({null, "A", "!", "a", null});
  const AsOrdinaryUser user;
  const FileResult saved = file.save(list);
  EXPECT_EQ(saved.status, FileResult::failed);
  EXPECT_EQ(saved.reason.toStdString(), QString::fromLocal8Bit(std::strerror(EACCES)).toStdString());
  EXPECT_EQ(read_file(path), kHeading);
}

// A named pipe or a device is neither waited on nor replaced.
TEST(MenuFile, OnlyARegularFileIsReadOrReplaced) {
  struct Case {
    const char* label;
    std::function<bool(const QByteArray& path)> make;
  };
  const Case cases[] = {
      {"named pipe", [](const QByteArray& p) { return mkfifo(p.constData(), 0644) == 0; }},
      {"link to a device", [](const QByteArray& p) { return symlink("/dev/zero", p.constData()) == 0; }},
      {"folder", [](const QByteArray& p) { return mkdir(p.constData(), 0755) == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    QTemporaryDir dir;
    const QByteArray path = menu_in(dir.path());
    ASSERT_TRUE(c.make(path));
    // Were the pipe opened to be read, this writer would let the open return.
    std::atomic<bool> loaded = false;
    std::thread writer([&] {
      for (int i = 0; i < 300 && !loaded; ++i) {
        const int fd = open(path.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) return static_cast<void>(close(fd));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    MenuFile file(folder_of(path));
    MenuList list;
    const FileResult load = file.load(list);
    loaded = true;
    writer.join();
    EXPECT_EQ(load.status, FileResult::failed);
    EXPECT_EQ(load.reason.toStdString(), not_a_file.toStdString());
    list.append({null, "A", "!", "a", null});
    EXPECT_EQ(file.save(list).status, FileResult::refused);

    // Put there after a load that found no file: still not replaced.
    QTemporaryDir later;
    const QByteArray later_path = menu_in(later.path());
    MenuFile fresh(folder_of(later_path));
    ASSERT_EQ(fresh.load(list).status, FileResult::missing);
    ASSERT_TRUE(c.make(later_path));
    list.append({null, "A", "!", "a", null});
    const FileResult saved = fresh.save(list);
    EXPECT_EQ(saved.status, FileResult::refused);
    EXPECT_EQ(saved.reason.toStdString(), not_a_file.toStdString());
    struct stat st {};
    ASSERT_EQ(lstat(later_path.constData(), &st), 0);
    EXPECT_FALSE(S_ISREG(st.st_mode));
  }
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
