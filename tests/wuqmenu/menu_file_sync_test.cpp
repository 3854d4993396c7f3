// The menu file's save at the moments between its system calls: another
// program writing the file while the new one is synced, or just before a
// write in place, and a file system that reports a failed write only when
// the file is closed. The calls are this program's own (interposed_calls.h),
// so the save meets each event where it would on a real machine.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "tests/wuqmenu/disk_rig.h"
#include "tests/wuqmenu/interposed_calls.h"
#include "tests/wuqmenu/native_files.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/menu_list.h"

namespace wuqmenu {
namespace {

using platform::null;

const std::string kOurs = std::string(menu_file_heading) + "\r\n\tA\t!\tours\t\r\n";
const std::string kTheirs = std::string(menu_file_heading) + "\r\n\tA\t!\tTHEM\t\r\n";  // the same size
const std::string kSaved = kOurs + "\tB\t!\tnew\t\r\n";

// A menu file of kOurs, loaded, and a list with one item more. In place:
// its folder takes no new file, for this process too (root's overrides
// dropped while a save runs).
class SaveRig {
 public:
  explicit SaveRig(bool in_place) : folder_(QFile::encodeName(dir_.path())), in_place_(in_place) {
    EXPECT_TRUE(write_bytes(path(), kOurs));
    EXPECT_EQ(file_.load(list_).status, FileResult::ok);
    list_.append({null, "B", "!", "new", null});
    if (in_place_) {
      EXPECT_EQ(chmod(folder_.constData(), 0555), 0);
    }
  }
  ~SaveRig() { chmod(folder_.constData(), 0700); }
  SaveRig(const SaveRig&) = delete;
  SaveRig& operator=(const SaveRig&) = delete;

  FileResult save() {
    std::optional<AsOrdinaryUser> user;
    if (in_place_) user.emplace();
    return file_.save(list_);
  }
  QByteArray path() const { return menu_file_path(folder_); }
  std::string on_disk() const { return read_bytes(path()).value_or("<unreadable>"); }
  QStringList files() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

 private:
  QTemporaryDir dir_;
  QByteArray folder_;
  bool in_place_;
  MenuFile file_{folder_};
  MenuList list_;
};

// How a save writes: a new file beside the old one, or in place.
struct Way {
  const char* label;
  bool in_place;
};

// Another program writes the file after the save looked at it first: while
// the new file is synced (which can take seconds), or, where the file is
// written in place, just before it is cut short. The save is refused and
// the file left as the other program wrote it.
TEST(MenuFileSaveMoments, AWriteByAnotherProgramDuringTheSaveIsNotReplaced) {
  for (const Way& c : {Way{"while the new file is synced", false}, Way{"before a write in place", true}}) {
    SCOPED_TRACE(c.label);
    SaveRig rig(c.in_place);
    const auto other_program = [&] { ASSERT_TRUE(write_bytes(rig.path(), kTheirs)); };
    if (c.in_place) {
      interposed::before_next_faccessat(other_program);
    } else {
      interposed::during_next_fsync(other_program);
    }
    const int runs = interposed::armed_calls_run();
    const FileResult saved = rig.save();
    ASSERT_EQ(interposed::armed_calls_run(), runs + 1) << "the other program never wrote";
    EXPECT_EQ(saved.status, FileResult::refused);
    EXPECT_EQ(saved.reason.toStdString(), changed_elsewhere.toStdString());
    EXPECT_EQ(rig.on_disk(), kTheirs);
    EXPECT_EQ(rig.files(), QStringList{"wuq_Menu.txt"});  // no new file left
  }
}

// Where the file system cannot sync, a failed write shows only at the close:
// the save fails with the system's reason. A new file is then never put in
// the old one's place; a file written in place holds this program's own
// write, which the next save replaces.
TEST(MenuFileSaveMoments, AFailedCloseFailsTheSave) {
  for (const Way& c : {Way{"a new file", false}, Way{"written in place", true}}) {
    SCOPED_TRACE(c.label);
    SaveRig rig(c.in_place);
    interposed::fail_close_after_next_fsync(EIO);
    const int runs = interposed::armed_calls_run();
    const FileResult failed = rig.save();
    ASSERT_EQ(interposed::armed_calls_run(), runs + 2) << "the sync or the close was the library's";
    EXPECT_EQ(failed.status, FileResult::failed);
    EXPECT_EQ(failed.reason.toStdString(), QString::fromLocal8Bit(std::strerror(EIO)).toStdString());
    if (!c.in_place) {
      EXPECT_EQ(rig.on_disk(), kOurs);  // the old file whole
    }
    EXPECT_EQ(rig.files(), QStringList{"wuq_Menu.txt"});

    const FileResult saved = rig.save();
    EXPECT_EQ(saved.status, FileResult::ok) << saved.reason.toStdString();
    EXPECT_EQ(rig.on_disk(), kSaved);
  }
}

}  // namespace
}  // namespace wuqmenu
