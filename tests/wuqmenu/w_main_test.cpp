// The main window on the offscreen platform: opening on every kind of menu
// file, the buttons that change the list, the saves and their failures, and
// the datagram log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWindow>
#include <QTableView>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "platform/codec.h"
#include "platform/ui/log_list.h"
#include "platform/ui/screen_text.h"
#include "tests/pageflow/gui_helpers.h"
#include "tests/support/simswitch.h"
#include "tests/wuqmenu/disk_rig.h"
#include "tests/wuqmenu/file_size_limit.h"
#include "tests/wuqmenu/native_files.h"
#include "tests/wuqmenu/window_rig.h"

namespace wuqmenu {
namespace {

const std::string kFlow = "$\\a4\tT\tR$\\a7\tU\\n\tC:\\x";
// 菜单 and a name whose first character's trail byte is a backslash byte.
const std::string kMenu = kHeadingLine + "\tA\t+\t\xB2\xCB\xB5\xA5\t\r\n" + "\tA\t1\tsub\t" + kFlow + "\r\n" +
                          "\tB\t!\t\xB1\x5C\xC7\xA9\t$\\a1\tx$y\r\n" + "\tC\t\tbare\t\r\n";

// Cancels the menu-item dialog that the next click opens.
void cancel_next_dialog() {
  pftest::on_next_dialog([](QWidget* dialog) { pftest::click(dialog, "cb_2"); });
}

void click(WindowRig& rig, const char* button) { pftest::click(rig.win.get(), button); }

// The objectName of the dialog that `button` opens over the window, which is
// then cancelled; empty when none opened.
QString dialog_opened_by(WindowRig& rig, const char* button) {
  QString name;
  pftest::on_next_dialog([&](QWidget* dialog) {
    EXPECT_EQ(dialog->parentWidget(), rig.win.get());
    name = dialog->objectName();
    pftest::click(dialog, "cb_2");
  });
  click(rig, button);
  return name;
}

TEST(MainWindow, OpensWithNoFileEmptyAndCreatesTheFileAtTheFirstAdd) {
  WindowRig rig;
  EXPECT_EQ(rig.win->objectName(), "w_main");
  EXPECT_EQ(rig.win->windowTitle(), QString::fromUtf8("澜钮宁菜单设置"));
  for (const char* name : {"cb_1", "cb_2", "cb_3", "cb_5", "cb_6", "cb_7"})
    EXPECT_NE(rig.control<QPushButton>(name), nullptr) << name;
  EXPECT_EQ(rig.control<QLineEdit>("sle_1")->text(), "192.168.1.66");
  EXPECT_EQ(rig.control<QLineEdit>("em_1")->text(), "");
  EXPECT_EQ(rig.control<QPushButton>("cb_7")->text(), QString::fromUtf8("下载（&L）"));
  ASSERT_NE(rig.control<platform::ui::LogList>("lb_1"), nullptr);
  EXPECT_EQ(rig.control<platform::ui::LogList>("lb_1")->capacity(), 10000);
  EXPECT_EQ(rig.control<QLabel>("st_2")->text(), QString::fromUtf8("指定包厢号："));
  EXPECT_TRUE(rig.control<QProgressBar>("hpb_1")->isHidden());
  EXPECT_TRUE(rig.control<QLabel>("st_1")->isHidden());
  EXPECT_EQ(rig.control<QTableView>("dw_1")->model()->rowCount(), 0);
  EXPECT_FALSE(rig.control<QPushButton>("cb_2")->isEnabled());
  EXPECT_FALSE(rig.control<QPushButton>("cb_3")->isEnabled());
  EXPECT_EQ(rig.file(), "<no file>");

  EXPECT_EQ(dialog_opened_by(rig, "cb_1"), "w_addmenu");
  EXPECT_EQ(rig.file(), kHeadingLine);
  click(rig, "cb_5");  // does nothing
  QApplication::processEvents();
  EXPECT_TRUE(rig.messages.shown().empty());
}

TEST(MainWindow, HeadingOnlyFileIsAnEmptyList) {
  WindowRig rig(kHeadingLine);
  EXPECT_EQ(rig.win->menu_list().row_count(), 0);
}

// Files another tool wrote: lone CR line ends, no heading, seq texts and short
// lines. Each keeps every item through an add that adds nothing.
TEST(MainWindow, FilesOfOtherToolsKeepEveryItem) {
  struct Case {
    const char* label;
    std::string file;
    long rows;
    std::string saved;
  };
  const Case cases[] = {
      {"lone CR", "h\r\tA\t+\ta\t\r\tA\t1\tb\tf\r", 2, kHeadingLine + "\tA\t+\ta\t\r\n\tA\t1\tb\tf\r\n"},
      {"no heading", "\tA\t!\tfirst\t\n\tB\t!\tsecond\t\n", 2,
       kHeadingLine + "\tA\t!\tfirst\t\r\n\tB\t!\tsecond\t\r\n"},
      {"seq texts and a short line", kHeadingLine + "abc\tA\t!\ta\t\r\n007\tB\t+\r\n 5\tB\t1\tc\t\r\n", 3,
       kHeadingLine + "abc\tA\t!\ta\t\r\n007\tB\t+\r\n 5\tB\t1\tc\t\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WindowRig rig(c.file);
    EXPECT_EQ(rig.win->menu_list().row_count(), c.rows);
    cancel_next_dialog();
    click(rig, "cb_1");
    EXPECT_EQ(rig.file(), c.saved);
    EXPECT_TRUE(rig.messages.shown().empty());
  }
}

TEST(MainWindow, ItemsWithFlowsComeBackByteForByteAfterASave) {
  WindowRig rig(kMenu);
  auto* view = rig.control<QTableView>("dw_1");
  ASSERT_EQ(view->model()->rowCount(), 4);
  EXPECT_EQ(view->model()->index(1, 4).data().toString(), QString::fromUtf8(kFlow.c_str()));
  EXPECT_EQ(view->model()->index(0, 3).data().toString(), QString::fromUtf8("菜单"));
  cancel_next_dialog();
  click(rig, "cb_1");  // the dialog adds nothing; the save rewrites the same menu
  EXPECT_EQ(rig.file(), kMenu);
  WindowRig reopened(rig.file());
  cancel_next_dialog();
  click(reopened, "cb_1");
  EXPECT_EQ(reopened.file(), kMenu);
}

TEST(MainWindow, AddAndEditOpenTheDialogTheCurrentRowCallsFor) {
  WindowRig rig(kMenu);
  struct Case {
    int row;
    const char* add;
    const char* edit;
  };
  const Case cases[] = {
      {1, "w_addmenu1", "w_editmenu"},  // "+"
      {2, "w_addmenu", "w_editmenu1"},  // second level
      {3, "w_addmenu", "w_editmenu"},   // "!"
      {4, "w_addmenu", "w_editmenu"},   // fn2 without a value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    rig.click_row(c.row);
    EXPECT_EQ(rig.win->menu_list().current_row(), c.row);
    EXPECT_TRUE(rig.control<QPushButton>("cb_2")->isEnabled());
    EXPECT_EQ(dialog_opened_by(rig, "cb_1"), c.add);
    EXPECT_EQ(dialog_opened_by(rig, "cb_2"), c.edit);
  }
  EXPECT_EQ(rig.file(), kMenu);
}

TEST(MainWindow, DeleteKeepsTheSubMenuAndTheLastDeleteLeavesTheHeading) {
  WindowRig rig(kMenu);
  rig.click_row(1);  // the "+" item: its second-level item stays
  click(rig, "cb_3");
  EXPECT_EQ(rig.file(), kHeadingLine + "\tA\t1\tsub\t" + kFlow + "\r\n" + "\tB\t!\t\xB1\x5C\xC7\xA9\t$\\a1\tx$y\r\n" +
                            "\tC\t\tbare\t\r\n");
  EXPECT_EQ(rig.win->menu_list().current_row(), 1);
  for (int left = 3; left > 0; --left) click(rig, "cb_3");
  EXPECT_EQ(rig.file(), kHeadingLine);
  EXPECT_EQ(rig.win->menu_list().current_row(), 0);
  EXPECT_FALSE(rig.control<QPushButton>("cb_2")->isEnabled());
  EXPECT_FALSE(rig.control<QPushButton>("cb_3")->isEnabled());
  EXPECT_TRUE(rig.messages.shown().empty());
}

TEST(MainWindow, TheHighlightIsAlwaysExactlyTheCurrentRow) {
  WindowRig rig(kMenu);
  rig.show_active();
  auto* view = rig.control<QTableView>("dw_1");
  rig.click_row(2);
  for (const pftest::RowPoke& poke : pftest::row_pokes(view, 1)) {
    SCOPED_TRACE(poke.what);
    poke.act();
    EXPECT_EQ(rig.win->menu_list().current_row(), poke.current + 1);
    EXPECT_EQ(rig.highlighted(), std::vector<long>{poke.current + 1});
    EXPECT_TRUE(rig.control<QPushButton>("cb_3")->isEnabled());
  }
  rig.click_row(2);
  // Delete takes the row the user sees marked, after a click that did nothing.
  pftest::row_pokes(view, 1).front().act();
  click(rig, "cb_3");
  EXPECT_EQ(rig.file(), kHeadingLine + "\tA\t+\t\xB2\xCB\xB5\xA5\t\r\n" + "\tB\t!\t\xB1\x5C\xC7\xA9\t$\\a1\tx$y\r\n" +
                            "\tC\t\tbare\t\r\n");
  EXPECT_EQ(rig.highlighted(), std::vector<long>{2});
}

TEST(MainWindow, TheKeyboardStartsOnAVisibleControlAndTabLeavesTheList) {
  WindowRig rig(kMenu);
  rig.show_active();
  QWidget* first = QApplication::focusWidget();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->objectName(), "sle_1");
  // One round of Tab through every control that takes the keyboard: each is
  // one the user sees, and the list is left at the first Tab.
  auto* log = rig.control<platform::ui::LogList>("lb_1");
  const auto tab_round = [&] {
    QStringList round;
    for (int i = 0; i < 20; ++i) {
      QWidget* at = QApplication::focusWidget();
      EXPECT_NE(at, nullptr);
      if (at == nullptr || round.contains(at->objectName())) break;
      round << at->objectName();
      EXPECT_NE(at, log);
      EXPECT_FALSE(at->isHidden()) << at->objectName().toStdString();
      QTest::keyClick(at, Qt::Key_Tab);
    }
    EXPECT_TRUE(round.contains("dw_1")) << round.join(' ').toStdString();
    EXPECT_TRUE(round.contains("em_1")) << round.join(' ').toStdString();
    EXPECT_EQ(round.count("dw_1"), 1);
  };
  // Passing through the list picks no row: none is current until the user
  // picks one, and edit and delete stay off.
  tab_round();
  EXPECT_EQ(rig.win->menu_list().current_row(), 0);
  EXPECT_EQ(rig.highlighted(), std::vector<long>{});
  EXPECT_FALSE(rig.control<QPushButton>("cb_2")->isEnabled());
  EXPECT_FALSE(rig.control<QPushButton>("cb_3")->isEnabled());
  rig.click_row(2);
  tab_round();
  EXPECT_EQ(rig.win->menu_list().current_row(), 2);
  EXPECT_EQ(rig.highlighted(), std::vector<long>{2});
}

// The keyboard enters the list by Tab from 添加, the control before it.
void tab_into_list(const WindowRig& rig) {
  auto* before = rig.control<QPushButton>("cb_1");
  before->setFocus();
  QTest::keyClick(before, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), rig.control<QWidget>("dw_1"));
}

// A key pressed where the keyboard is.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// A menu of `items` function items, more than the list shows at once.
std::string long_menu(int items) {
  std::string menu = kHeadingLine;
  for (int i = 1; i <= items; ++i) menu += "\tA\t!\titem " + std::to_string(i) + "\t\r\n";
  return menu;
}

// Tabbed into with no row picked, the list takes a step down, up or to the
// top to its first row, and a page down or Ctrl+End as from its first row;
// the row picked is highlighted and delete acts on it. Rows the view hides
// are passed over.
TEST(MainWindow, KeysInTheListWithNoRowPickedStartAtTheTop) {
  constexpr int kItems = 60;
  enum class Lands { first, a_page_down, last };
  struct Key {
    const char* label;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    Lands lands;
  };
  const Key keys[] = {
      {"Down", Qt::Key_Down, Qt::NoModifier, Lands::first},
      {"Up", Qt::Key_Up, Qt::NoModifier, Lands::first},
      {"Home", Qt::Key_Home, Qt::NoModifier, Lands::first},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, Lands::first},
      {"PageUp", Qt::Key_PageUp, Qt::NoModifier, Lands::first},
      {"PageDown", Qt::Key_PageDown, Qt::NoModifier, Lands::a_page_down},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, Lands::last},
  };
  for (const bool ends_hidden : {false, true}) {
    SCOPED_TRACE(ends_hidden ? "first and last rows hidden" : "every row shown");
    const auto open = [&] {
      auto rig = std::make_unique<WindowRig>(long_menu(kItems));
      auto* view = rig->control<QTableView>("dw_1");
      view->setRowHidden(0, ends_hidden);
      view->setRowHidden(kItems - 1, ends_hidden);
      rig->show_active();
      return rig;
    };
    const long first = ends_hidden ? 2 : 1;
    const long last = ends_hidden ? kItems - 1 : kItems;
    long a_page_down = 0;  // from the first row, picked by a click
    {
      const auto rig = open();
      rig->click_row(static_cast<int>(first));
      rig->control<QTableView>("dw_1")->setFocus();
      press(Qt::Key_PageDown);
      a_page_down = rig->win->menu_list().current_row();
    }
    ASSERT_GT(a_page_down, first + 1);
    ASSERT_LT(a_page_down, last);
    for (const Key& k : keys) {
      SCOPED_TRACE(k.label);
      const auto rig = open();
      ASSERT_NO_FATAL_FAILURE(tab_into_list(*rig));
      ASSERT_EQ(rig->win->menu_list().current_row(), 0);
      press(k.key, k.modifiers);
      const long want = k.lands == Lands::first ? first : k.lands == Lands::last ? last : a_page_down;
      EXPECT_EQ(rig->win->menu_list().current_row(), want);
      EXPECT_EQ(rig->highlighted(), std::vector<long>{want});
      EXPECT_TRUE(rig->control<QPushButton>("cb_3")->isEnabled());
    }
  }
}

// Tabbed into with no row picked, Ctrl+End picks the row that delete, by its
// mnemonic, then takes away: the last item, in the list and in the file.
TEST(MainWindow, CtrlEndInTheListThenAltDDeletesTheLastItem) {
  WindowRig rig(kMenu);
  rig.show_active();
  ASSERT_NO_FATAL_FAILURE(tab_into_list(rig));
  press(Qt::Key_End, Qt::ControlModifier);
  press(Qt::Key_D, Qt::AltModifier);
  ASSERT_TRUE(wuqtest::pump_until([&] { return rig.win->menu_list().row_count() == 3; }, 5000));
  EXPECT_EQ(rig.file(), kMenu.substr(0, kMenu.find("\tC\t\tbare")));
  EXPECT_TRUE(rig.messages.shown().empty());
}

// Holding the keyboard with no row picked, the list shows it (a full list or
// an empty one, tabbed into or handed the keyboard by the window, as the
// download does) and still picks no row.
TEST(MainWindow, TheListShowsItHoldsTheKeyboardWithNoRowPicked) {
  struct Case {
    const char* label;
    std::string menu;
    bool tab;
  };
  const Case cases[] = {
      {"tabbed into", kMenu, true},
      {"handed the keyboard", kMenu, false},
      {"empty, tabbed into", kHeadingLine, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WindowRig rig(c.menu);
    rig.show_active();
    auto* view = rig.control<QTableView>("dw_1");
    const QImage elsewhere = view->grab().toImage();
    if (c.tab) {
      ASSERT_NO_FATAL_FAILURE(tab_into_list(rig));
    } else {
      view->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), view);
    }
    EXPECT_NE(view->grab().toImage(), elsewhere) << "nothing shows that the list holds the keyboard";
    EXPECT_EQ(rig.win->menu_list().current_row(), 0);
    EXPECT_EQ(rig.highlighted(), std::vector<long>{});
    EXPECT_FALSE(rig.control<QPushButton>("cb_3")->isEnabled());
  }
}

// Tabbed into with no row picked, a list of one row jumps down to that row:
// it is picked, highlighted, and edit and delete act on it.
TEST(MainWindow, AJumpDownInAListOfOneRowPicksIt) {
  struct Jump {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  };
  const Jump jumps[] = {{"PageDown", Qt::Key_PageDown, Qt::NoModifier}, {"Ctrl+End", Qt::Key_End, Qt::ControlModifier}};
  for (const Jump& jump : jumps) {
    SCOPED_TRACE(jump.what);
    WindowRig rig(kHeadingLine + "\tA\t!\tonly\t\r\n");
    rig.show_active();
    ASSERT_NO_FATAL_FAILURE(tab_into_list(rig));
    press(jump.key, jump.modifiers);
    EXPECT_EQ(rig.win->menu_list().current_row(), 1);
    EXPECT_EQ(rig.highlighted(), std::vector<long>{1});
    EXPECT_TRUE(rig.control<QPushButton>("cb_2")->isEnabled());
    EXPECT_TRUE(rig.control<QPushButton>("cb_3")->isEnabled());
  }
}

// Does the paints asked for so far: a widget's update waits for the window's
// update request, posted to its queue.
void paint_pending() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest); }

// What the screen shows of `w` once every paint asked for has been done: the
// window's own pixels, as scrolls and partial repaints left them.
QImage on_screen(QWidget* w) {
  paint_pending();
  QWidget* top = w->window();
  const QPoint at = w->mapTo(top, QPoint(0, 0));
  const QPixmap shown = top->windowHandle()->screen()->grabWindow(top->winId(), at.x(), at.y(), w->width(), w->height());
  return shown.toImage().convertToFormat(QImage::Format_RGB32);
}
// What a full repaint of `w` shows.
QImage repainted(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }
// How many pixels of two pictures of one size differ by more than the
// rounding of a translucent colour: the keyboard's mark blended into the
// window's pixels and into a fresh picture may come out one level apart.
int pixels_apart(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int apart = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      apart += std::abs(qRed(p) - qRed(q)) > 2 || std::abs(qGreen(p) - qGreen(q)) > 2 || std::abs(qBlue(p) - qBlue(q)) > 2;
    }
  return apart;
}

// After a scroll, down or sideways, the list's rows on the screen are what a
// full repaint of them shows, whether the list carries the keyboard's mark
// (no row picked) or not.
TEST(MainWindow, AScrolledListShowsWhatAFullRepaintShows) {
  struct Scroll {
    const char* what;
    void (*act)(QTableView*);
    Qt::Orientation moves;  // the scroll bar the scroll moves
  };
  const Scroll scrolls[] = {
      {"three wheel notches down",
       [](QTableView* view) {
         QWidget* area = view->viewport();
         const QPointF at(area->width() / 2, area->height() / 2);
         for (int i = 0; i < 3; ++i) {
           QWheelEvent wheel(at, area->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                             Qt::NoScrollPhase, false);
           QApplication::sendEvent(area, &wheel);
           paint_pending();  // each notch drawn before the next, as a hand turns it
         }
       },
       Qt::Vertical},
      {"the scroll bar clicked below its handle",
       [](QTableView* view) {
         QScrollBar* bar = view->verticalScrollBar();
         QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() * 3 / 4));
       },
       Qt::Vertical},
      {"a column wider than the list, then one sideways wheel step",
       [](QTableView* view) {
         QScrollBar* bar = view->horizontalScrollBar();
         const int range_before = bar->maximum();
         view->setColumnWidth(view->model()->columnCount() - 1, view->viewport()->width() * 2);
         // The view takes in a new column width on a later turn of its event
         // loop; the step must find the list laid out and drawn as it is.
         ASSERT_TRUE(wuqtest::pump_until([&] { return bar->maximum() != range_before; }, 5000));
         ASSERT_EQ(bar->value(), 0);
         paint_pending();
         // A wheel tilted to the right: a sideways angle and none down.
         QWidget* area = view->viewport();
         const QPointF at(area->width() / 2, area->height() / 2);
         QWheelEvent wheel(at, area->mapToGlobal(at), {}, QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
         QApplication::sendEvent(area, &wheel);
       },
       Qt::Horizontal},
  };
  for (const bool picked : {false, true})
    for (const Scroll& scroll : scrolls) {
      SCOPED_TRACE(testing::Message() << scroll.what << (picked ? ", a row picked" : ", no row picked"));
      WindowRig rig(long_menu(80));
      rig.show_active();
      auto* view = rig.control<QTableView>("dw_1");
      if (picked)
        rig.click_row(1);
      else
        ASSERT_NO_FATAL_FAILURE(tab_into_list(rig));
      QWidget* rows = view->viewport();
      EXPECT_EQ(pixels_apart(on_screen(rows), repainted(rows)), 0) << "before the scroll";
      ASSERT_NO_FATAL_FAILURE(scroll.act(view));
      const bool down = scroll.moves == Qt::Vertical;
      ASSERT_GT((down ? view->verticalScrollBar() : view->horizontalScrollBar())->value(), 0);
      // One way only: a sideways step that also moved the rows down would be
      // drawn as a scroll down is, and hide how a sideways one alone is drawn.
      ASSERT_EQ((down ? view->horizontalScrollBar() : view->verticalScrollBar())->value(), 0);
      EXPECT_EQ(pixels_apart(on_screen(rows), repainted(rows)), 0);
      EXPECT_EQ(rig.win->menu_list().current_row(), picked ? 1 : 0);
    }
}

// With a row picked the list carries no mark of its own, however it holds
// the keyboard: the space below its last row is the plain background. With
// none picked the mark covers that space too.
TEST(MainWindow, AListWithARowPickedShowsNoMarkOfItsOwn) {
  struct Case {
    const char* what;
    void (*take)(WindowRig&);
    bool marked;
  };
  const Case cases[] = {
      {"tabbed into, no row picked", [](WindowRig& rig) { tab_into_list(rig); }, true},
      {"a row clicked", [](WindowRig& rig) { rig.click_row(2); }, false},
      {"tabbed into, then Down", [](WindowRig& rig) {
         tab_into_list(rig);
         press(Qt::Key_Down);
       }, false},
      {"a row clicked, then left and tabbed into again", [](WindowRig& rig) {
         rig.click_row(2);
         rig.control<QWidget>("sle_1")->setFocus();
         tab_into_list(rig);
       }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowRig rig(kMenu);
    rig.show_active();
    auto* view = rig.control<QTableView>("dw_1");
    ASSERT_NO_FATAL_FAILURE(c.take(rig));
    ASSERT_EQ(QApplication::focusWidget(), view);
    ASSERT_EQ(rig.win->menu_list().current_row() == 0, c.marked);
    QWidget* rows = view->viewport();
    const int below = view->visualRect(view->model()->index(view->model()->rowCount() - 1, 0)).bottom() + 2;
    ASSERT_LT(below, rows->height() - 20);
    const QImage space = on_screen(rows).copy(0, below, rows->width(), rows->height() - below);
    const QRgb plain = view->palette().color(QPalette::Base).rgb();
    int marked = 0;
    for (int y = 0; y < space.height(); ++y)
      for (int x = 0; x < space.width(); ++x) marked += space.pixel(x, y) != plain;
    if (c.marked)
      EXPECT_GT(marked, space.width() * space.height() / 2);
    else
      EXPECT_EQ(marked, 0);
  }
}

TEST(MainWindow, AHugeItemIsShownCutAndKeptWholeInTheListAndTheFile) {
  // 1 MB of flow whose characters are two bytes each after an odd start, so
  // that a cut at an even byte count would split a character.
  std::string flow = "$\\a1\t";
  while (flow.size() < (1u << 20)) flow += platform::codec::utf8_to_gbk("菜单");
  const std::string menu = kHeadingLine + "\tA\t!\tbig\t" + flow + "\r\n" + "\tB\t!\tsmall\t$\\a1\tT\r\n";
  WindowRig rig(menu);
  rig.win->show();
  auto* view = rig.control<QTableView>("dw_1");
  const QString cell = view->model()->index(0, 4).data().toString();
  EXPECT_EQ(cell.size(), static_cast<qsizetype>(platform::ui::cell_chars) + 1);
  ASSERT_TRUE(cell.endsWith(QChar(0x2026)));
  EXPECT_TRUE(platform::ui::to_screen(flow).startsWith(cell.chopped(1)));
  EXPECT_FALSE(cell.contains('?')) << "cut inside a character";
  EXPECT_EQ(view->model()->index(1, 4).data().toString(), QString::fromUtf8("$\\a1\tT"));
  EXPECT_FALSE(view->grab().isNull());
  EXPECT_EQ(rig.win->menu_list().get(1, Column::progdata), flow);
  cancel_next_dialog();
  click(rig, "cb_1");
  EXPECT_EQ(rig.file(), menu);
}

TEST(MainWindow, FailedSaveIsReportedAndTheListKeepsTheChange) {
  WindowRig rig(kMenu);
  ASSERT_TRUE(rig.dir.remove());  // the folder goes: no save can land there
  rig.click_row(4);
  click(rig, "cb_3");
  EXPECT_EQ(rig.win->menu_list().row_count(), 3);
  ASSERT_EQ(rig.messages.shown().size(), 1u);
  const auto& m = rig.messages.shown()[0];
  EXPECT_EQ(m.title, QString::fromUtf8("提示信息"));
  EXPECT_EQ(m.icon, platform::ui::Icon::Stop);
  const QStringList lines = m.text.split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QString::fromUtf8("保存菜单文件失败！"));
  EXPECT_TRUE(lines[1].startsWith(rig.shown_path() + ": ")) << lines[1].toStdString();
  EXPECT_GT(lines[1].size(), rig.shown_path().size() + 2);
}

// A folder copied from an older installation carries a GBK name, which is no
// UTF-8. Told the folder or started in it, the window lists the menu file
// there, saves back there, and names the file decoded in its messages.
TEST(MainWindow, FolderNamedInGbkHoldsTheMenu) {
  for (const WindowRig::Told told : {WindowRig::Told::folder, WindowRig::Told::working_directory}) {
    SCOPED_TRACE(told == WindowRig::Told::folder ? "told the folder" : "started in it");
    const NamedFolder folder("\xB2\xCB\xB5\xA5");  // 菜单
    ASSERT_TRUE(folder.made());
    std::optional<InWorkingDirectory> started_in;
    if (told == WindowRig::Told::working_directory) {
      started_in.emplace(folder.path());
      ASSERT_TRUE(started_in->entered());
    }
    WindowRig rig(kMenu, true, folder.path(), told);
    EXPECT_EQ(rig.win->menu_list().row_count(), 4);
    rig.click_row(4);
    click(rig, "cb_3");
    EXPECT_TRUE(rig.messages.shown().empty());
    EXPECT_EQ(read_bytes(folder.path() + "/wuq_Menu.txt"), kMenu.substr(0, kMenu.find("\tC\t\tbare")));

    rig.write(kHeadingLine);  // another program's
    click(rig, "cb_3");
    ASSERT_EQ(rig.messages.shown().size(), 1u);
    EXPECT_EQ(rig.messages.shown()[0].text.toStdString(),
              (QString::fromUtf8("保存菜单文件失败！\n") + folder.parent() + QString::fromUtf8("/菜单/wuq_Menu.txt: ") +
               changed_elsewhere)
                  .toStdString());
  }
}

// Started in a folder whose full name is longer than the system takes, the
// window reads the menu there and saves every change to it.
TEST(MainWindow, WorkingDirectoryOfAnyDepthHoldsTheMenu) {
  const DeepWorkingDirectory deep(PATH_MAX + 1000);
  ASSERT_TRUE(deep.made());
  ASSERT_TRUE(write_bytes(menu_file_name, kMenu));
  WindowRig rig({}, false, {}, WindowRig::Told::working_directory);
  EXPECT_EQ(rig.win->menu_list().row_count(), 4);
  rig.click_row(4);
  click(rig, "cb_3");
  EXPECT_TRUE(rig.messages.shown().empty());
  EXPECT_EQ(read_bytes(menu_file_name), kMenu.substr(0, kMenu.find("\tC\t\tbare")));
}

// The message of a failed save: the headline, then the file and the
// system's reason.
void expect_save_failure(const WindowRig& rig, const QString& reason) {
  ASSERT_EQ(rig.messages.shown().size(), 1u);
  const auto& m = rig.messages.shown()[0];
  EXPECT_EQ(m.icon, platform::ui::Icon::Stop);
  EXPECT_EQ(m.text.toStdString(),
            (QString::fromUtf8("保存菜单文件失败！\n") + rig.shown_path() + ": " + reason).toStdString());
}

// Deletes the last item of kMenu in `rig`, file writes limited to
// `size_limit` bytes meanwhile when one is given: the save fails with
// `reason`, the file stays as it was and the list keeps the change.
void expect_delete_not_saved(WindowRig& rig, const QString& reason, std::optional<rlim_t> size_limit = std::nullopt) {
  const std::string on_disk = rig.file();
  rig.click_row(4);
  {
    std::optional<FileSizeLimit> limit;
    if (size_limit) limit.emplace(*size_limit);
    click(rig, "cb_3");
  }
  EXPECT_EQ(rig.win->menu_list().row_count(), 3);
  expect_save_failure(rig, reason);
  EXPECT_EQ(rig.file(), on_disk);
}

// A save that cannot be made is reported with its real reason, leaves the
// file as it was and keeps the change in the list; nothing ends the program.
TEST(MainWindow, SaveFailuresAreReportedAndTheFileKept) {
  struct Case {
    const char* label;
    QString reason;
    std::function<void(const WindowRig&)> before_delete;
    std::optional<rlim_t> size_limit;
  };
  const Case cases[] = {
      {"another program changed the file", changed_elsewhere,
       [](const WindowRig& rig) { rig.write(kMenu + "\tD\t!\ttheirs\t\r\n"); }, std::nullopt},
      {"file-size limit", QString::fromLocal8Bit(std::strerror(EFBIG)), nullptr, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WindowRig rig(kMenu);
    if (c.before_delete) c.before_delete(rig);
    expect_delete_not_saved(rig, c.reason, c.size_limit);
  }
}

TEST(MainWindow, FullDiskIsReportedAndTheFileKept) {
  const SmallDisk disk(256);
  if (!disk.skip_reason().empty()) GTEST_SKIP() << disk.skip_reason();
  WindowRig rig(kMenu, true, QFile::encodeName(disk.path()));
  ASSERT_TRUE(disk.fill());
  expect_delete_not_saved(rig, QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

TEST(MainWindow, NamedPipeIsNeitherWaitedOnNorReplaced) {
  QTemporaryDir dir;
  const QByteArray path = menu_file_path(QFile::encodeName(dir.path()));
  ASSERT_EQ(mkfifo(path.constData(), 0644), 0);
  platform::ui::MessageRecorder messages;
  w_main win(w_main::Options{wuqtest::short_waits(wuq::WuqVariant::wuqmenu()), QFile::encodeName(dir.path())});
  QApplication::processEvents();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].text, QString::fromUtf8("读取菜单文件失败！\n" + path + ": ") + not_a_file);
  cancel_next_dialog();
  QTest::mouseClick(win.findChild<QPushButton*>("cb_1"), Qt::LeftButton);
  ASSERT_EQ(messages.shown().size(), 2u);
  EXPECT_EQ(messages.shown()[1].text, QString::fromUtf8("保存菜单文件失败！\n" + path + ": ") + not_a_file);
  struct stat st {};
  ASSERT_EQ(lstat(path.constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(MainWindow, UnreadableFileIsReportedAtOpenAndNeverOverwritten) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("wuq_Menu.txt"));
  platform::ui::MessageRecorder messages;
  w_main win(w_main::Options{wuqtest::short_waits(wuq::WuqVariant::wuqmenu()), QFile::encodeName(dir.path())});
  QApplication::processEvents();
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].text.startsWith(QString::fromUtf8("读取菜单文件失败！\n") + dir.path()));
  EXPECT_EQ(messages.shown()[0].icon, platform::ui::Icon::Stop);
  for (int i = 0; i < 2; ++i) {
    cancel_next_dialog();
    QTest::mouseClick(win.findChild<QPushButton*>("cb_1"), Qt::LeftButton);
  }
  ASSERT_EQ(messages.shown().size(), 3u);
  EXPECT_TRUE(messages.shown()[1].text.startsWith(QString::fromUtf8("保存菜单文件失败！\n")));
  EXPECT_TRUE(messages.shown()[2].text.startsWith(QString::fromUtf8("保存菜单文件失败！\n")));
  EXPECT_TRUE(QFileInfo(QDir(dir.path()).filePath("wuq_Menu.txt")).isDir());
}

TEST(MainWindow, EveryDatagramIsLoggedAndTheListenAnnouncementGoesOut) {
  wuqtest::SimSwitchOptions options;
  options.listen_broadcast = true;
  wuqtest::SimSwitch sw(options);
  WindowRig rig;
  const auto announcement = sw.wait_for_frame(1, 2000);
  ASSERT_TRUE(announcement.has_value());
  EXPECT_EQ(announcement->raw, "Start Listen......");
  sw.send_heartbeat();
  sw.send_raw("\xC4\xE3 anything");
  auto* log = rig.control<platform::ui::LogList>("lb_1");
  ASSERT_TRUE(wuqtest::pump_until([&] { return log->count() == 2; }, 2000));
  EXPECT_TRUE(log->line(0).startsWith(" htbt"));
  EXPECT_TRUE(log->line(1).contains(QString::fromUtf8("你 anything")));
}

}  // namespace
}  // namespace wuqmenu
