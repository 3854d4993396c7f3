// The download end to end: the real window, real sockets and the simulated
// switch. Checks the exact frames the switch receives, what the progress
// display shows and the one message that ends the download.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/text.h"
#include "platform/ui/screen_text.h"
#include "tests/support/simswitch.h"
#include "tests/wuqmenu/window_rig.h"

namespace wuqmenu {
namespace {

using wuqtest::Frame;
using wuqtest::Reply;
using Frames = std::vector<std::string>;

const QString kSuccess = QString::fromUtf8("下载菜单项目成功完成");
const QString kFailure = QString::fromUtf8("下载菜单项目失败！");
const QString kClearRefused = QString::fromUtf8("复位菜单失败！");

// Two items, the second with a two-page flow.
const std::string kTwoItems =
    kHeadingLine + "\tA\t!\tone\t\r\n" + "\tB\t!\ttwo\t$\\a4\tT\tR$\\a7\tU\\nV\r\n";
const std::string kRecord1 = "0\tA!\tone\t";
const std::string kRecord2 = "1\tB!\ttwo\t\x07" "4\tT\tR\t\x07" "7\tU\nV";

// A terminal's save command, the last of its frames. Its answer is never
// examined, so the switch may hold it as long as a test needs.
bool is_save(const Frame& f) { return f.head == "work" && f.data == "D"; }

// Builds the frames a download should send, numbering them as it goes.
class Expected {
 public:
  explicit Expected(int first_seq = 1) : seq_(first_seq) {}
  Expected& rooms() { return add("confD5" + next() + "000"); }
  Expected& clear(char term) { return add(work(term) + next() + "0013\t5"); }
  Expected& record(char term, const std::string& record) {
    const std::string data = "3\t" + record;
    return add(work(term) + next() + platform::text::zero_pad(static_cast<long long>(data.size())) + data);
  }
  Expected& save(char term) { return add(work(term) + next() + "001D"); }
  Expected& terminal(char term) { return clear(term).record(term, kRecord1).record(term, kRecord2).save(term); }
  Frames frames;

 private:
  static std::string work(char term) { return std::string("work") + term + "?"; }
  std::string next() { return platform::text::zero_pad(seq_++); }
  Expected& add(std::string f) {
    frames.push_back(std::move(f));
    return *this;
  }
  int seq_;
};

class Download : public ::testing::Test {
 protected:
  // `variant`: the waits of the window's commands, short unless given.
  void start(const std::string& menu, const std::string& rooms,
             const wuq::WuqVariant& variant = wuqtest::short_waits(wuq::WuqVariant::wuqmenu())) {
    wuqtest::SimSwitchOptions options;
    options.script.rooms = rooms;
    sw = std::make_unique<wuqtest::SimSwitch>(options);
    rig = std::make_unique<WindowRig>(menu, true, QByteArray(), WindowRig::Told::folder, variant);
    rig->control<QLineEdit>("sle_1")->setText("127.0.0.2");
  }
  // Clicks the download button with `filter` typed as the room; returns the
  // frames the switch received for it.
  Frames download(const QString& filter = {}) {
    rig->control<QLineEdit>("em_1")->setText(filter);
    const std::size_t before = sw->frame_count();
    QTest::mouseClick(rig->control<QPushButton>("cb_7"), Qt::LeftButton);
    Frames out;
    for (const Frame& f : sw->frames())
      if (f.index > before) out.push_back(f.raw);
    return out;
  }
  QString last_message() const { return rig->messages.shown().empty() ? QString() : rig->messages.shown().back().text; }
  QProgressBar* bar() const { return rig->control<QProgressBar>("hpb_1"); }
  QLabel* status() const { return rig->control<QLabel>("st_1"); }
  // A download is under way from its click until its closing message has
  // been shown: the window disables its download button for that long.
  bool downloading() const { return !rig->control<QPushButton>("cb_7")->isEnabled(); }
  // Runs `look` once, at the first turn of the event loop during the next
  // download; looked() tells whether it has run. The first turn of the
  // download's first wait is such a turn.
  void look_once_during_download(std::function<void()> look) {
    not_looked_yet();
    auto* timer = new QTimer(rig->win.get());
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, timer, [this, timer, look] {
      if (!downloading()) return;
      timer->stop();
      timer->deleteLater();
      look();
      looked_now();
    });
    timer->start();
  }
  // Runs `look` once while the download waits for the switch's answer to
  // the first frame that `held` picks, which the switch gives only once the
  // look has run: the look surely finds the download where `held` keeps it.
  // The switch itself hands the look to the window's thread, so nothing
  // polls for that moment and takes the machine's time from the switch's
  // thread while it answers the frames before. (Bounded, so that a look that
  // never comes fails the test instead of hanging it.)
  void look_while_the_switch_holds(std::function<bool(const Frame&)> held, std::function<void()> look) {
    not_looked_yet();
    QObject* window = rig->win.get();
    auto handed = std::make_shared<bool>(false);  // the switch copies its handler for every frame
    sw->set_handler([this, window, held, look, handed](const Frame& f) {
      if (!*handed && held(f)) {
        *handed = true;
        QMetaObject::invokeMethod(
            window,
            [this, look] {
              if (!downloading()) return;
              look();
              looked_now();
            },
            Qt::QueuedConnection);
        std::unique_lock<std::mutex> lock(look_mutex_);
        look_done_.wait_for(lock, std::chrono::seconds(5), [this] { return looked_; });
      }
      return sw->default_replies(f);
    });
  }
  bool looked() {
    const std::lock_guard<std::mutex> lock(look_mutex_);
    return looked_;
  }

  // Space pressed twice wherever the keyboard is, once the download runs, as
  // by a user who saw nothing happen: the presses that reached a control
  // while the download was under way, and the last control they reached.
  struct SpacePresses {
    int delivered = 0;
    QString at;
  };
  using Presses = std::shared_ptr<SpacePresses>;
  Presses press_space_twice_during_download() {
    auto presses = std::make_shared<SpacePresses>();
    look_once_during_download([this, presses] {
      for (int i = 0; i < 2; ++i) {
        QWidget* at = QApplication::focusWidget();
        if (at == nullptr || !downloading()) continue;
        presses->at = at->objectName();
        QTest::keyClick(at, Qt::Key_Space);
        ++presses->delivered;
      }
    });
    return presses;
  }

 private:
  void not_looked_yet() {
    const std::lock_guard<std::mutex> lock(look_mutex_);
    looked_ = false;
  }
  void looked_now() {
    const std::lock_guard<std::mutex> lock(look_mutex_);
    looked_ = true;
    look_done_.notify_all();
  }
  // Declared before the switch, so that they outlive its thread.
  std::mutex look_mutex_;  // the switch's thread may wait for the look
  std::condition_variable look_done_;
  bool looked_ = false;

 protected:
  std::unique_ptr<wuqtest::SimSwitch> sw;
  std::unique_ptr<WindowRig> rig;
};

TEST_F(Download, TwoTerminalsGetTheWholeMenuInListOrder) {
  start(kTwoItems, "1:101\t2:102");
  EXPECT_EQ(download(), Expected().rooms().terminal('1').terminal('2').frames);
  ASSERT_EQ(rig->messages.shown().size(), 1u);
  EXPECT_EQ(rig->messages.shown()[0].icon, platform::ui::Icon::Information);
  EXPECT_EQ(rig->messages.shown()[0].title, QString::fromUtf8("提示信息"));
  EXPECT_EQ(last_message(), kSuccess);
  EXPECT_TRUE(bar()->isHidden());
  EXPECT_TRUE(status()->isHidden());
  EXPECT_EQ(bar()->maximum(), 2);
  EXPECT_EQ(bar()->value(), 2);
  EXPECT_EQ(status()->text(), "2:102 ->two");  // the list's last entry keeps its blank
  EXPECT_TRUE(rig->control<QPushButton>("cb_7")->isEnabled());
  EXPECT_TRUE(rig->control<QPushButton>("cb_1")->isEnabled());
}

TEST_F(Download, RoomFilterIsExactAndCaseSensitive) {
  start(kTwoItems, "1:Red\t2: Blue \t3:red\t4:Blue");
  struct Case {
    const char* filter;
    std::vector<char> terminals;
  };
  const Case cases[] = {
      {"Red", {'1'}},
      {"red", {'3'}},
      {"Blue", {'2', '4'}},  // the room name is trimmed, and the last entry's blank too
      {" Blue", {}},         // the filter is not
      {"  ", {}},
      {"Green", {}},
  };
  int seq = 1;
  for (const Case& c : cases) {
    Expected want(seq);
    want.rooms();
    for (char t : c.terminals) want.terminal(t);
    EXPECT_EQ(download(QString::fromLatin1(c.filter)), want.frames) << "filter '" << c.filter << "'";
    EXPECT_EQ(last_message(), kSuccess) << c.filter;
    seq += static_cast<int>(want.frames.size());
  }
}

TEST_F(Download, RefusedRecordStillSavesThatTerminalGoesOnAndEndsInFailure) {
  start(kTwoItems, "1:a\t2:b\t3:c");
  sw->set_handler([this](const Frame& f) -> std::vector<Reply> {
    if (f.head == "work" && f.term == "2" && f.data.rfind("3\t0\t", 0) == 0)
      return {{"work2!" + f.seq + "000" + "0"}};  // the terminal refuses its first record
    return sw->default_replies(f);
  });
  EXPECT_EQ(download(),
            Expected().rooms().terminal('1').clear('2').record('2', kRecord1).save('2').terminal('3').frames);
  EXPECT_EQ(last_message(), kFailure);
  EXPECT_EQ(rig->messages.shown().back().icon, platform::ui::Icon::Stop);
  EXPECT_TRUE(bar()->isHidden());
}

TEST_F(Download, UnansweredClearStopsAtOnceAndFreesTheFieldsUnderTheDisplay) {
  start(kTwoItems, "1:a\t2:b\t3:c");
  sw->set_handler([this](const Frame& f) -> std::vector<Reply> {
    if (f.head == "work" && f.term == "2") return {};  // terminal 2 is silent
    return sw->default_replies(f);
  });
  EXPECT_EQ(download(), Expected().rooms().terminal('1').clear('2').frames);
  ASSERT_EQ(rig->messages.shown().size(), 1u);
  EXPECT_EQ(last_message(), kClearRefused);
  EXPECT_EQ(rig->messages.shown()[0].icon, platform::ui::Icon::Stop);
  EXPECT_EQ(bar()->value(), 1);
  EXPECT_EQ(status()->text(), "1:a->two");
  // The address that failed can be corrected at once.
  for (const char* field : {"sle_1", "em_1"}) {
    auto* edit = rig->control<QLineEdit>(field);
    EXPECT_EQ(rig->win->childAt(edit->geometry().center()), edit) << field;
  }
  EXPECT_TRUE(bar()->isHidden());
  EXPECT_TRUE(status()->isHidden());
}

TEST_F(Download, NoRoomListTouchesNoTerminalAndShowsNoProgress) {
  start(kTwoItems, "1:a");
  wuqtest::Script silent = sw->script();
  silent.conf_answer = false;
  sw->set_script(silent);
  EXPECT_EQ(download(), Expected().rooms().frames);
  EXPECT_EQ(last_message(), kFailure);
  EXPECT_EQ(bar()->maximum(), 100);  // never set up
  EXPECT_TRUE(bar()->isHidden());
}

TEST_F(Download, EntriesWithoutAUsableTerminalAreSkipped) {
  struct Case {
    const char* rooms;
    std::vector<char> terminals;
    QString message;
  };
  const Case cases[] = {
      {"0:x\t1:y", {'1'}, kSuccess},           // 0 is every terminal: never downloaded to
      {"a:x\t0:z", {'A'}, kSuccess},           // a lower-case digit reads as upper case
      {"10:x\t1:y", {'1'}, kFailure},          // 32 fits no terminal field
      {":x\t2:y", {'2'}, kFailure},            // no terminal text
      {"nocolon\t3:y", {'3'}, kFailure},
      {"", {}, kSuccess},                      // the switch lists no terminal
      {"4:y\t4:y", {'4', '4'}, kSuccess},      // listed twice, downloaded twice
      {"5:y\t", {'5'}, kSuccess},              // a closing TAB leaves only the received blank
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rooms);
    start(kTwoItems, c.rooms);
    Expected want;
    want.rooms();
    for (char t : c.terminals) want.terminal(t);
    EXPECT_EQ(download(), want.frames);
    EXPECT_EQ(last_message(), c.message);
    rig.reset();  // the next case binds the PC's port again
    sw.reset();
  }
}

TEST_F(Download, EmptyMenuStillClearsAndSavesEachTerminal) {
  start(kHeadingLine, "1:a");
  EXPECT_EQ(download(), Expected().rooms().clear('1').save('1').frames);
  EXPECT_EQ(last_message(), kSuccess);
}

TEST_F(Download, TheBarKeepsItsPositionUntilATerminalIsDoneAndShowsNoText) {
  start(kTwoItems, "1:a\t2:b\t3:c");
  download();
  EXPECT_EQ(bar()->value(), 3);
  struct Seen {
    int value = -2, minimum = 0, maximum = 0;
    bool text = true;
  } seen;
  const auto look = [&] { seen = {bar()->value(), bar()->minimum(), bar()->maximum(), bar()->isTextVisible()}; };
  wuqtest::Script one = sw->script();
  one.rooms = "1:a";  // fewer terminals than the last position
  sw->set_script(one);
  look_while_the_switch_holds(is_save, look);  // the terminal is done once its save is answered
  EXPECT_EQ(download(), Expected(14).rooms().terminal('1').frames);
  ASSERT_EQ(last_message().toStdString(), kSuccess.toStdString());
  ASSERT_TRUE(looked());
  EXPECT_EQ(seen.value, 3);
  EXPECT_LE(seen.minimum, 0);
  EXPECT_FALSE(seen.text);
  EXPECT_EQ(bar()->value(), 1);
  EXPECT_EQ(bar()->maximum(), 1);

  // No terminal at all: the bar is never a busy indicator, and keeps its place.
  one.rooms = "";
  sw->set_script(one);
  sw->set_handler(nullptr);
  EXPECT_EQ(download().size(), 1u);
  EXPECT_EQ(last_message(), kSuccess);
  EXPECT_LT(bar()->minimum(), bar()->maximum());
  EXPECT_EQ(bar()->value(), 1);
  EXPECT_FALSE(bar()->isTextVisible());
}

TEST_F(Download, TheStatusLineHidesTheRoomFieldWhollyWhileShown) {
  // The program's own waits: every answer here is expected, and on a busy
  // machine the switch, which runs in this process, and the shown window,
  // which draws as the download goes, need more time than the short waits
  // give to answer and to read the answer.
  start(kTwoItems, "1:102", wuq::WuqVariant::wuqmenu());
  rig->win->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(rig->win.get()));
  download("102");  // leaves its text on the status line for the next one to show
  ASSERT_EQ(last_message().toStdString(), kSuccess.toStdString());
  ASSERT_FALSE(status()->text().isEmpty());
  auto* room = rig->control<QLineEdit>("em_1");
  bool shown = false;
  QImage over_room, over_nothing;
  look_while_the_switch_holds(is_save, [&] {
    shown = !status()->isHidden() && !status()->text().isEmpty();
    over_room = rig->win->grab(room->geometry()).toImage();
    room->hide();
    over_nothing = rig->win->grab(room->geometry()).toImage();
    room->show();
  });
  download("102");
  ASSERT_EQ(last_message().toStdString(), kSuccess.toStdString());
  ASSERT_TRUE(looked());
  ASSERT_TRUE(shown);
  EXPECT_EQ(over_room, over_nothing) << "the room field shows through the status line";
}

TEST_F(Download, SpacePressedAgainDuringADownloadNeitherQuitsNorStartsAnother) {
  start(kTwoItems, "1:a");
  rig->show_active();
  wuqtest::Script silent = sw->script();
  silent.conf_answer = false;  // the room list's whole wait: time to press again
  sw->set_script(silent);
  auto* button = rig->control<QPushButton>("cb_7");
  button->setFocus();
  const Presses presses = press_space_twice_during_download();
  const std::size_t before = sw->frame_count();
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(last_message(), kFailure);
  ASSERT_TRUE(looked());
  EXPECT_EQ(presses->delivered, 2) << "focus during the download: " << presses->at.toStdString();
  QApplication::processEvents();  // what the presses left queued (a close, say) happens now
  EXPECT_TRUE(rig->win->isVisible()) << "focus during the download: " << presses->at.toStdString();
  EXPECT_EQ(rig->messages.shown().size(), 1u);
  EXPECT_EQ(sw->frame_count(), before + 1);
  EXPECT_EQ(QApplication::focusWidget(), button);
}

// Started by its mnemonic, the download finds the keyboard wherever the user
// left it: on 退出, or in the address or room field that the display is about
// to cover. Space pressed again there neither quits nor silently changes what
// the next download sends.
TEST_F(Download, SpacePressedAgainAfterTheMnemonicChangesNothing) {
  for (const char* at_start : {"sle_1", "em_1", "cb_6", "dw_1"}) {
    SCOPED_TRACE(at_start);
    start(kTwoItems, "1:a");
    rig->show_active();
    wuqtest::Script silent = sw->script();
    silent.conf_answer = false;  // the room list's whole wait: time to press again
    sw->set_script(silent);
    rig->control<QWidget>(at_start)->setFocus();
    // The mnemonic clicks a moment later: press again once the download runs.
    auto* button = rig->control<QPushButton>("cb_7");
    const Presses presses = press_space_twice_during_download();
    const std::size_t before = sw->frame_count();
    QTest::keyClick(rig->win.get(), Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(wuqtest::pump_until([&] { return !rig->messages.shown().empty(); }, 5000));
    ASSERT_TRUE(looked());
    EXPECT_EQ(presses->delivered, 2) << "focus during the download: " << presses->at.toStdString();
    QApplication::processEvents();  // what the presses left queued (a close, say) happens now
    EXPECT_TRUE(rig->win->isVisible());
    EXPECT_EQ(rig->messages.shown().size(), 1u);
    EXPECT_EQ(sw->frame_count(), before + 1);
    EXPECT_EQ(rig->control<QLineEdit>("sle_1")->text(), "127.0.0.2");
    EXPECT_EQ(rig->control<QLineEdit>("em_1")->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), button);
    rig.reset();  // the next case binds the PC's port again
    sw.reset();
  }
}

// The list holds the keyboard while a download runs; afterwards the current
// row, its highlight, and edit and delete are as they were, also when no row
// was current: a row nobody picked must not be the one delete acts on.
TEST_F(Download, TheCurrentRowIsAsItWasAfterwards) {
  struct Case {
    const char* label;
    int row;  // current before the download, 0: none
    bool mnemonic;
  };
  const Case cases[] = {
      {"no row, 下载 clicked", 0, false},
      {"no row, Alt+L", 0, true},
      {"row 2, 下载 clicked", 2, false},
      {"row 2, Alt+L", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    start(kTwoItems, "1:a");
    rig->show_active();
    if (c.row > 0) rig->click_row(c.row);
    QString keyboard_at;
    look_once_during_download([&] {
      keyboard_at = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    });
    if (c.mnemonic) {
      QTest::keyClick(rig->win.get(), Qt::Key_L, Qt::AltModifier);
      EXPECT_TRUE(wuqtest::pump_until([&] { return !rig->messages.shown().empty(); }, 5000));
    } else {
      download();
    }
    ASSERT_TRUE(looked());
    EXPECT_EQ(keyboard_at, "dw_1");
    EXPECT_EQ(last_message(), kSuccess);
    EXPECT_EQ(rig->win->menu_list().current_row(), c.row);
    EXPECT_EQ(rig->highlighted(), c.row > 0 ? std::vector<long>{c.row} : std::vector<long>{});
    EXPECT_EQ(rig->control<QPushButton>("cb_2")->isEnabled(), c.row > 0);
    EXPECT_EQ(rig->control<QPushButton>("cb_3")->isEnabled(), c.row > 0);
    rig.reset();  // the next case binds the PC's port again
    sw.reset();
  }
}

TEST_F(Download, AnItemTooLongForItsCellGoesOutWhole) {
  // Longer than a cell shows, short enough for one frame.
  const std::string text(platform::ui::cell_chars + 400, 'y');
  start(kHeadingLine + "\tA\t!\tlong\t$\\a1\t" + text + "\r\n", "1:a");
  EXPECT_EQ(download(), Expected().rooms().clear('1').record('1', "0\tA!\tlong\t\x07" "1\t" + text).save('1').frames);
  EXPECT_EQ(last_message(), kSuccess);
}

TEST_F(Download, ButtonsWaitAndACloseWaitsForTheEnd) {
  start(kTwoItems, "1:a");
  rig->win->show();
  wuqtest::Script silent = sw->script();
  silent.conf_answer = false;  // the room list's whole wait
  sw->set_script(silent);
  rig->click_row(2);  // edit and delete are on until the download starts
  ASSERT_TRUE(rig->control<QPushButton>("cb_2")->isEnabled());
  ASSERT_TRUE(rig->control<QPushButton>("cb_3")->isEnabled());
  std::vector<bool> enabled;
  bool closed_during = false;
  look_once_during_download([&] {
    for (const char* name : {"cb_1", "cb_2", "cb_3"}) enabled.push_back(rig->control<QPushButton>(name)->isEnabled());
    rig->win->close();
    closed_during = !rig->win->isVisible();
  });
  EXPECT_EQ(download(), Expected().rooms().frames);
  ASSERT_TRUE(looked()) << "no moment of the download with 下载 disabled";
  EXPECT_EQ(enabled, (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(closed_during);
  EXPECT_EQ(last_message(), kFailure);  // the download ended with its message first
  EXPECT_TRUE(wuqtest::pump_until([&] { return !rig->win->isVisible(); }, 2000));  // then the window closed
}

}  // namespace
}  // namespace wuqmenu
