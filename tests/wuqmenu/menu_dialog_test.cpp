// The four menu-item dialogs driven from the main window's Add and Edit:
// what each shows at open, when OK becomes possible, what OK and Cancel do to
// the list and the file, and a menu with a page flow made entirely in the
// program, reopened and downloaded; and the parent a second-level form
// names, decided without a window.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>

#include <memory>

#include "platform/text.h"
#include "platform/ui/message.h"
#include "platform/ui/screen_text.h"
#include "wuqmenu/menu_dialogs.h"
#include "tests/pageflow/gui_helpers.h"
#include "tests/support/simswitch.h"
#include "tests/wuqmenu/window_rig.h"

namespace wuqmenu {
namespace {

using pftest::child;
using pftest::click;
using pftest::gbk;
using pftest::on_next_dialog;
using platform::null;
using N = platform::Nullable<std::string>;

// 菜单 is a "+" item with one second-level item; B is a function item; Z's
// second-level item has no parent in the list.
const std::string kMenu = kHeadingLine + "\tA\t+\t" + gbk("菜单") + "\t\r\n" + "\tA\t1\tsub\t$\\a1\tT\r\n" +
                          "\tB\t!\tfun\t$\\a4\tT\tR\r\n" + "\tZ\t2\torphan\t\r\n" + "\t\t3\tnocode\t\r\n";

// Makes `row` (numbered from 1) the current row directly, not by a click.
void make_row_current(WindowRig& rig, int row) {
  auto* view = rig.control<QTableView>("dw_1");
  view->setCurrentIndex(view->model()->index(row - 1, 1));
  ASSERT_EQ(rig.win->menu_list().current_row(), row);
}

void type(const QWidget* dialog, const char* field, const QString& text) {
  auto* edit = child<QLineEdit>(dialog, field);
  edit->setFocus();
  pftest::type_text(edit, text);
}

bool ok_enabled(const QWidget* dialog) { return child<QPushButton>(dialog, "cb_1")->isEnabled(); }

// Opens the dialog through the main window's button `button` (cb_1 Add,
// cb_2 Edit) and runs `act` on it.
void through(WindowRig& rig, const char* button, std::function<void(QWidget*)> act) {
  bool seen = false;
  on_next_dialog([&](QWidget* d) {
    seen = true;
    act(d);
  });
  click(rig.win.get(), button);
  EXPECT_TRUE(seen);
}

// How the main window over kMenu opens each of the four dialogs: the row
// made current first (0: none) and the button pressed.
struct Opening {
  int row;
  const char* button;
};
constexpr Opening kAddFirst{0, "cb_1"}, kAddSecond{1, "cb_1"}, kEditFirst{3, "cb_2"}, kEditSecond{2, "cb_2"};

void through(WindowRig& rig, Opening opening, std::function<void(QWidget*)> act) {
  if (opening.row) make_row_current(rig, opening.row);
  through(rig, opening.button, std::move(act));
}

std::string line(const char* fn1, const char* fn2, const std::string& name, const std::string& flow) {
  return std::string("\t") + fn1 + "\t" + fn2 + "\t" + name + "\t" + flow + "\r\n";
}

// kMenu with item 3, B, holding `name` and `flow`.
std::string menu_with_b(const std::string& name, const std::string& flow) {
  return kHeadingLine + "\tA\t+\t" + gbk("菜单") + "\t\r\n" + line("A", "1", "sub", "$\\a1\tT") +
         line("B", "!", name, flow) + line("Z", "2", "orphan", "") + line("", "3", "nocode", "");
}

// One key as the keyboard gives it: through the window to whatever has the
// focus there.
void key(QWidget* window, Qt::Key code, const QString& text) {
  QTest::sendKeyEvent(QTest::Click, window->windowHandle(), code, text, Qt::NoModifier);
}

std::string focus_name(const QWidget* window) {
  return window->focusWidget() ? window->focusWidget()->objectName().toStdString() : "<none>";
}

// What a field of the form shows: a drop-down list its choice, and whether
// its list is open.
std::string shows(const QWidget* field) {
  if (const auto* list = qobject_cast<const QComboBox*>(field))
    return list->currentText().toStdString() + (list->view()->isVisible() ? " [open]" : "");
  if (const auto* edit = qobject_cast<const QLineEdit*>(field)) return edit->text().toStdString();
  return "<no field>";
}

// One thing a user does to a field.
using Step = std::function<void(QLineEdit*)>;
Step keys(Qt::Key k, Qt::KeyboardModifiers m = {}) {
  return [=](QLineEdit* e) { QTest::keyClick(e, k, m); };
}
Step put(const pftest::TextArrival& way, QString text) {
  return [&way, text](QLineEdit* e) { way.put(e, text); };
}
const pftest::TextArrival &typed = pftest::kEveryArrival[0], &pasted = pftest::kTextArrivals[0],
                          &dropped = pftest::kTextArrivals[1], &committed = pftest::kTextArrivals[2];
const Step end = keys(Qt::Key_End), home = keys(Qt::Key_Home), right = keys(Qt::Key_Right),
           back = keys(Qt::Key_Backspace), del = keys(Qt::Key_Delete), all = keys(Qt::Key_A, Qt::ControlModifier),
           undo = [](QLineEdit* e) { QTest::keySequence(e, QKeySequence::Undo); },
           redo = [](QLineEdit* e) { QTest::keySequence(e, QKeySequence::Redo); };

// An entry of the field's context menu, which Qt lays out as Undo, Redo, a
// line, Cut, Copy, Paste, Delete, a line and Select All; the entries' texts
// are translated, so they are found by place. Paste takes `clipboard`.
enum class MenuEntry { undo_it = 0, redo_it = 1, paste = 5, remove = 6 };
Step from_menu(MenuEntry entry, const QString& clipboard = {}) {
  return [=](QLineEdit* e) {
    if (entry == MenuEntry::paste) QGuiApplication::clipboard()->setText(clipboard);
    const std::unique_ptr<QMenu> menu(e->createStandardContextMenu());
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 9);
    QAction* chosen = entries[static_cast<int>(entry)];
    if (chosen->isEnabled()) chosen->trigger();
  };
}

// A menu around one code and one name: a first-level item's fn1, or the
// fn2 of a second-level item under a "+" item.
std::string menu_with_code(bool second, const std::string& code, const std::string& name) {
  return kHeadingLine + (second ? line("A", "+", "top", "") + line("A", code.c_str(), name, "")
                               : line(code.c_str(), "!", name, ""));
}

// Opens the edit dialog on that item and runs `act` on its code field, the
// keyboard in it; then OK, or Cancel while every change was refused and OK
// is still off.
void edit_code(WindowRig& rig, bool second, const std::function<void(QWidget*, QLineEdit*)>& act) {
  make_row_current(rig, second ? 2 : 1);
  through(rig, "cb_2", [&](QWidget* d) {
    auto* code = child<QLineEdit>(d, second ? "fn2" : "fn1");
    code->setFocus();
    act(d, code);
    click(d, ok_enabled(d) ? "cb_1" : "cb_2");
  });
}

}  // namespace

TEST(MenuDialogs, ParentNameComesFromTheFirstRowUpToTheCurrentOneWithItsCode) {
  // 1 "+" A, 2 second-level A, 3 second-level B before its parent, 4 "+" B,
  // 5 second-level without a code.
  MenuList list;
  for (const MenuItem& item : {MenuItem{null, "A", "+", "menuA", null}, MenuItem{null, "A", "1", "subA", null},
                               MenuItem{null, "B", "1", "early", null}, MenuItem{null, "B", "+", "menuB", null},
                               MenuItem{null, null, "2", "nocode", null}})
    list.append(item);
  struct Case {
    long current;
    MenuDialog dialog;
    N parent;
  };
  const Case cases[] = {
      {2, MenuDialog::w_editmenu1, "menuA"},
      {3, MenuDialog::w_editmenu1, "early"},  // the first row with code B is the item itself
      {5, MenuDialog::w_editmenu1, null},
      {4, MenuDialog::w_addmenu1, "menuB"},
      {1, MenuDialog::w_editmenu, null},
      {1, MenuDialog::w_addmenu, null},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    list.set_current_row(c.current);
    EXPECT_EQ(parent_name(c.dialog, list), c.parent);
  }
}

TEST(MenuDialogs, AddAFirstLevelItem) {
  WindowRig rig(kHeadingLine);
  through(rig, "cb_1", [](QWidget* d) {
    EXPECT_EQ(d->objectName(), "w_addmenu");
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("添加菜单栏"));
    EXPECT_FALSE(ok_enabled(d));
    EXPECT_EQ(child<QComboBox>(d, "fn2")->currentText(), QString::fromUtf8("功能菜单"));
    type(d, "fn1", "ab");  // lower case comes out capital; one character only
    EXPECT_EQ(child<QLineEdit>(d, "fn1")->text(), "A");
    EXPECT_TRUE(ok_enabled(d));
    type(d, "menuitem", QString::fromUtf8("洗衣服务超过十六个字节的名字"));
    child<QLineEdit>(d, "menuitem")->insert("\tA\r\nB");  // a paste: the line breakers stay out
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), kHeadingLine + line("A", "!", gbk("洗衣服务超过十六个字节的名字") + "AB", ""));
  EXPECT_EQ(rig.win->menu_list().current_row(), 1);
}

TEST(MenuDialogs, AddASecondLevelItemUnderASubMenu) {
  WindowRig rig(kMenu);
  make_row_current(rig, 1);
  through(rig, "cb_1", [](QWidget* d) {
    EXPECT_EQ(d->objectName(), "w_addmenu1");
    EXPECT_EQ(child<QLabel>(d, "t_2")->text(), QString::fromUtf8("菜单"));
    EXPECT_EQ(child<QLabel>(d, "fn1_t")->text(), QString::fromUtf8("一级菜单："));
    type(d, "fn2", "q");
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), kMenu + line("A", "Q", "", ""));  // at the very end, not after its parent
  EXPECT_EQ(rig.win->menu_list().current_row(), 6);
}

TEST(MenuDialogs, EditEachLevel) {
  struct Case {
    int row;
    const char* dialog;
    const char* parent;  // t_2, or nullptr for the first-level form
  };
  const Case cases[] = {{3, "w_editmenu", nullptr}, {2, "w_editmenu1", "菜单"}, {4, "w_editmenu1", "orphan"},
                        {5, "w_editmenu1", "text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    WindowRig rig(kMenu);
    make_row_current(rig, c.row);
    const MenuItem before = *rig.win->menu_list().item(c.row);
    through(rig, "cb_2", [&](QWidget* d) {
      EXPECT_EQ(d->objectName(), c.dialog);
      EXPECT_FALSE(ok_enabled(d));
      if (c.parent) {
        EXPECT_EQ(child<QLabel>(d, "t_2")->text(), QString::fromUtf8(c.parent));
      }
      EXPECT_EQ(child<QLineEdit>(d, "menuitem")->text(), QString::fromStdString(before.menuitem.value_or("")));
      EXPECT_EQ(child<QPlainTextEdit>(d, "progdata")->toPlainText(), QString::fromStdString(before.progdata.value_or("")));
      type(d, "menuitem", "X");
      click(d, "cb_1");
    });
    MenuItem after = before;
    after.menuitem = before.menuitem.value_or("") + "X";
    EXPECT_EQ(*rig.win->menu_list().item(c.row), after);
    EXPECT_EQ(rig.win->menu_list().current_row(), 5) << "the last row is current after OK";
  }
}

TEST(MenuDialogs, ChangesEndingInARefusedCharacterReachTheFile) {
  // The flow's P4 prompt and the item's name each end in a character the
  // field refuses; what the user sees is what the menu file gets.
  WindowRig rig(kMenu);
  make_row_current(rig, 3);
  through(rig, "cb_2", [](QWidget* d) {
    on_next_dialog([](QWidget* flow) {
      auto* prompt = pftest::at_end(child<QLineEdit>(child<QWidget>(flow, "uo_4"), "sle_2"));
      pftest::type_text(prompt, "S$");
      QTest::keyClick(prompt, Qt::Key_Return);
      prompt->insert("\t");
      click(flow, "cb_1");
    });
    click(d, "b_1");
    EXPECT_EQ(child<QPlainTextEdit>(d, "progdata")->toPlainText(), "$\\a4\tT\tRS");
    auto* name = pftest::at_end(child<QLineEdit>(d, "menuitem"));
    pftest::type_text(name, "n");
    name->insert(QString::fromUtf8("m\t한"));
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.win->menu_list().item(3)->progdata, N("$\\a4\tT\tRS"));
  EXPECT_EQ(rig.file(), menu_with_b("funnm", "$\\a4\tT\tRS"));
}

TEST(MenuDialogs, LongTextsAndQuotesPassWhole) {
  std::string flow;
  for (int i = 0; i < 30; ++i) flow += "$\\a1\t" + gbk("第") + std::to_string(i);  // far over 256 bytes
  const std::string name = "it's " + std::string(40, 'n');
  const std::string menu = kHeadingLine + line("'", "+", name, "") + line("'", "1", "sub", flow);
  WindowRig rig(menu);
  make_row_current(rig, 2);
  through(rig, "cb_2", [](QWidget* d) {
    EXPECT_EQ(child<QLabel>(d, "t_2")->text(), QString::fromStdString("it's " + std::string(40, 'n')));
    on_next_dialog([](QWidget* window) { click(window, "cb_1"); });  // the whole flow, unchanged
    click(d, "b_1");
    type(d, "menuitem", "X");
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), kHeadingLine + line("'", "+", name, "") + line("'", "1", "subX", flow));
  make_row_current(rig, 1);
  through(rig, "cb_1", [](QWidget* d) {
    EXPECT_EQ(child<QLabel>(d, "t_2")->text(), QString::fromStdString("it's " + std::string(40, 'n')));
    click(d, "cb_2");
  });
}

TEST(MenuDialogs, AStoredNameLongerThanAnEditsDefaultLimitIsKeptWhole) {
  const std::string name(40000, 'n');
  WindowRig rig(kHeadingLine + line("A", "!", name, ""));
  make_row_current(rig, 1);
  through(rig, "cb_2", [](QWidget* d) {
    type(d, "menuitem", "X");
    click(d, "cb_1");
  });
  const auto stored = rig.win->menu_list().item(1)->menuitem;
  EXPECT_TRUE(stored == N(name + "X")) << (stored ? stored->size() : 0) << " bytes";
}

TEST(MenuDialogs, ALineBreakPutIntoAPageNeverSplitsTheItem) {
  // A paste into a page of the flow and a drop into a page being added;
  // each text holds a line break, which the page leaves out.
  WindowRig rig(kMenu);
  make_row_current(rig, 3);
  through(rig, "cb_2", [](QWidget* d) {
    on_next_dialog([](QWidget* flow) {
      pftest::paste_into(pftest::at_end(child<QLineEdit>(child<QWidget>(flow, "uo_4"), "sle_2")), "x\r\ny");
      on_next_dialog([](QWidget* add) {
        auto* title = child<QLineEdit>(child<QWidget>(add, "uo_1"), "sle_1");
        pftest::drop_onto(title, "u\nv");
        click(add, "cb_1");
      });
      click(flow, "cb_3");
      click(flow, "cb_1");
    });
    click(d, "b_1");
    EXPECT_EQ(child<QPlainTextEdit>(d, "progdata")->toPlainText(), "$\\a4\tT\tRxy$\\a1\tuv");
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), menu_with_b("fun", "$\\a4\tT\tRxy$\\a1\tuv"));
}

TEST(MenuDialogs, ACharacterTheFileCannotHoldNeverEntersAField) {
  // Whichever way it comes, a refused character leaves a code field and OK
  // as they were, and the rest of the text goes in. The page marker's two
  // characters are no control character.
  struct Case {
    const char* what;
    QString c;
    bool refused;
  };
  std::vector<Case> cases{{"\\a", "\\a", false}};
  for (const pftest::Refused& r : pftest::refused_characters()) cases.push_back({r.what, r.text, true});
  for (const Case& c : cases)
    for (const pftest::TextArrival& way : pftest::kEveryArrival)
      for (const bool second : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.what << ", " << way.what << (second ? ", fn2" : ", fn1"));
        const QString code_shows = c.refused ? "A" : "\\", name_shows = c.refused ? "xy" : "x" + c.c + "y";
        WindowRig rig(kMenu);
        through(rig, second ? kAddSecond : kAddFirst, [&](QWidget* d) {
          auto* code = child<QLineEdit>(d, second ? "fn2" : "fn1");
          way.put(pftest::at_end(code), c.c);
          EXPECT_EQ(code->text(), c.refused ? "" : "\\");
          EXPECT_EQ(ok_enabled(d), !c.refused);
          way.put(pftest::at_end(code), c.c + "a");
          EXPECT_EQ(code->text(), code_shows);
          auto* name = child<QLineEdit>(d, "menuitem");
          way.put(pftest::at_end(name), "x" + c.c + "y");
          EXPECT_EQ(name->text(), name_shows);
          click(d, "cb_1");
        });
        const std::string code = code_shows.toStdString(), name = name_shows.toStdString();
        EXPECT_EQ(rig.file(), kMenu + (second ? line("A", code.c_str(), name, "") : line(code.c_str(), "!", name, "")));
        EXPECT_TRUE(rig.messages.shown().empty());
      }
}

TEST(MenuDialogs, ACodeFieldHoldsItsStoredValueOrOneCharacterWhateverUndoBrings) {
  // A hand-edited file gives each level's code two or three characters.
  // Whatever keys, pastes, undo and redo do, the field holds that value or
  // one character, and OK stores exactly what it shows.
  const Step typed_c = put(typed, "c"), typed_d = put(typed, "d"), emoji = put(pasted, QString::fromUtf8("😀"));
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* shows;
    const char* stored = "AB";
  };
  const Case cases[] = {
      {"BackSpace at the end", {end, back}, "A"},
      {"BackSpace, undo", {end, back, undo}, "AB"},
      {"BackSpace, undo, then two letters and an emoji", {end, back, undo, typed_c, typed_d, emoji}, "AB"},
      {"BackSpace, undo, redo, then a letter", {end, back, undo, redo, typed_c}, "A"},
      {"Delete at the start, BackSpace at the end, undo twice, redo, then a letter",
       {home, del, end, back, undo, undo, redo, typed_c},
       "B"},
      {"BackSpace, undo, then a paste over it all ending in what it holds",
       {end, back, undo, all, put(pasted, "cAB")},
       "C"},
      {"an input method's commit over one character, ending in it", {end, back, all, put(committed, "dA")}, "D"},
      // A key that takes one of three characters away leaves the first
      // character of the rest, never two.
      {"BackSpace at the end of three", {end, back}, "A", "ABC"},
      {"Delete in the middle of three", {home, right, del}, "A", "ABC"},
      {"Delete at the start of three", {home, del}, "B", "ABC"},
      {"BackSpace in three, undo, redo, then a letter", {end, back, undo, redo, typed_c}, "A", "ABC"},
      // What follows the cursor is the end of the text before the change:
      // the letter typed at the start is put in beside the code.
      {"Home, then the first letter again", {home, put(typed, "A")}, "AB"},
  };
  for (const bool second : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (second ? ", fn2" : ", fn1"));
      WindowRig rig(menu_with_code(second, c.stored, "n"));
      edit_code(rig, second, [&](QWidget*, QLineEdit* code) {
        EXPECT_EQ(code->text(), c.stored);
        for (const Step& step : c.steps) step(code);
        EXPECT_EQ(code->text(), c.shows);
      });
      EXPECT_EQ(rig.file(), menu_with_code(second, c.shows, "n"));
    }
}

TEST(MenuDialogs, AStoredCodeWithSmallLettersStaysAsStoredUntilTheUserChangesIt) {
  // A hand-edited code may hold small letters, which may matter to the
  // switch and the terminals. A letter the user puts in becomes a capital;
  // whatever undo and redo bring back, the field holds the stored code as it
  // is or one character, and OK stores exactly what it shows. Each step is
  // checked with what the field shows after it.
  struct Checked {
    Step step;
    const char* shows;
  };
  struct Case {
    const char* what;
    const char* stored;
    std::vector<Checked> steps;
  };
  const Case cases[] = {
      {"BackSpace, undo, then keys and pastes",
       "1a",
       {{end, "1a"},
        {back, "1"},
        {undo, "1a"},
        {put(typed, "xyz"), "1a"},
        {put(pasted, "Q\tR"), "1a"},
        {put(pasted, QString::fromUtf8("😀")), "1a"},
        {put(pasted, QString(QChar(0x01))), "1a"},
        {put(pasted, QString::fromUtf8("中")), "1a"},
        {put(dropped, "q"), "1a"},
        {put(committed, "q"), "1a"}}},
      {"a digit over it all, undo", "ab", {{all, "ab"}, {put(typed, "1"), "1"}, {undo, "ab"}}},
      {"a letter over it all, undo and redo again and again",
       "aB",
       {{all, "aB"},
        {put(typed, "k"), "K"},
        {undo, "aB"},
        {redo, "K"},
        {undo, "aB"},
        {redo, "K"},
        {undo, "aB"},
        {end, "aB"},
        {put(typed, "z"), "aB"}}},
      {"the same text committed over it, then an empty drop",
       "Ab",
       {{all, "Ab"}, {put(committed, "Ab"), "Ab"}, {end, "Ab"}, {put(dropped, ""), "Ab"}, {put(typed, "c"), "Ab"}}},
      {"the context menu's Delete, Undo, Redo and Paste",
       "1a",
       {{all, "1a"},
        {from_menu(MenuEntry::remove), ""},
        {from_menu(MenuEntry::undo_it), "1a"},
        {from_menu(MenuEntry::redo_it), ""},
        {from_menu(MenuEntry::undo_it), "1a"},
        {all, "1a"},
        {from_menu(MenuEntry::paste, "w"), "W"}}},
      {"Delete at the start leaves the stored letter as it is", "1a", {{home, "1a"}, {del, "a"}}},
      {"letters pasted, dropped or committed become capitals",
       "ab",
       {{all, "ab"}, {put(pasted, "cd"), "C"}, {back, ""}, {put(dropped, "e"), "E"}, {all, "E"},
        {put(committed, "f"), "F"}}},
      {"a stored capital code: a typed letter is undone like a digit",
       "AB",
       {{all, "AB"}, {put(typed, "k"), "K"}, {undo, "AB"}, {all, "AB"}, {put(typed, "2"), "2"}, {undo, "AB"}}},
  };
  for (const bool second : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (second ? ", fn2" : ", fn1"));
      WindowRig rig(menu_with_code(second, c.stored, "n"));
      std::string shows = "<not opened>";
      edit_code(rig, second, [&](QWidget* d, QLineEdit* code) {
        EXPECT_EQ(code->text(), c.stored);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
          c.steps[i].step(code);
          EXPECT_EQ(code->text(), c.steps[i].shows) << "after step " << i + 1;
        }
        shows = code->text().toStdString();
        EXPECT_TRUE(ok_enabled(d));
      });
      EXPECT_EQ(rig.file(), menu_with_code(second, shows, "n"));
    }
}

TEST(MenuDialogs, AFieldThatShowsWhatItShowedAtOpenKeepsItsStoredBytes) {
  // Bytes that are no GBK character (a name cut by hand inside a character
  // leaves a lone lead byte) show as "?". A field left alone, or edited and
  // brought back, keeps them; a field the user changed stores what it shows.
  const std::string name = gbk("送餐服务") + "\xCB";
  struct Case {
    const char* what;
    std::string code, name;
    const char* field;  // acted on: "code" or "menuitem"
    std::vector<Step> steps;
    std::string stored_code, stored_name;  // what OK stores
  };
  const Case cases[] = {
      {"a name ending in a lone lead byte: a letter, undo", "A", name, "menuitem", {end, put(typed, "x"), undo}, "A", name},
      {"the same name changed", "A", name, "menuitem", {end, put(typed, "x")}, "A", gbk("送餐服务?x")},
      {"0x80 in a name: BackSpace, undo", "A", "\x80n", "menuitem", {end, back, undo}, "A", "\x80n"},
      {"0xFF in a name left alone while the code changes", "A", "a\xFF" "b", "code", {all, put(typed, "q")}, "Q",
       "a\xFF" "b"},
      {"a code 0xFF: BackSpace, undo", "\xFF", "n", "code", {end, back, undo}, "\xFF", "n"},
      {"a code 0x80: a digit over it, undo", "\x80", "n", "code", {all, put(typed, "1"), undo}, "\x80", "n"},
      {"a code that is a lone lead byte: Delete, undo, redo, undo", "\xCB", "n", "code",
       {home, del, undo, redo, undo}, "\xCB", "n"},
      {"a code of two with 0xFF: a letter over it", "\xFF" "a", "n", "code", {all, put(typed, "b")}, "B", "n"},
  };
  for (const bool second : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (second ? ", fn2" : ", fn1"));
      WindowRig rig(menu_with_code(second, c.code, c.name));
      edit_code(rig, second, [&](QWidget* d, QLineEdit* code) {
        QLineEdit* edit = std::string_view(c.field) == "code" ? code : child<QLineEdit>(d, c.field);
        pftest::at_end(edit);
        for (const Step& step : c.steps) step(edit);
        EXPECT_TRUE(ok_enabled(d));
      });
      EXPECT_EQ(rig.file(), menu_with_code(second, c.stored_code, c.stored_name));
    }
}

TEST(MenuDialogs, OkRefusesAValueThatWouldSplitALineOrThatGbkCannotHold) {
  // Below the widgets, where a dialog's OK puts its row into the list: a
  // value given to the form or left in a field by the user, in each column.
  MenuList list;
  list.append({null, "A", "+", "top", null});
  list.append({null, "A", "1", "sub", "$\\a1\tT"});
  list.set_current_row(1);
  const std::vector<MenuItem> before = {*list.item(1), *list.item(2)};
  struct Change {
    Column column;
    bool by_user;
  };
  const Change changes[] = {{Column::fn1, false}, {Column::fn2, false}, {Column::menuitem, false},
                            {Column::progdata, false}, {Column::fn1, true}, {Column::fn2, true},
                            {Column::menuitem, true}};
  // The value given to the form, or the text the user left in its field.
  const auto change = [](FormRow& row, Change c, const QString& text) {
    const auto pick = [&](auto& fn1, auto& fn2, auto& menuitem) -> auto& {
      return c.column == Column::fn1 ? fn1 : c.column == Column::fn2 ? fn2 : menuitem;
    };
    if (c.by_user)
      pick(row.fn1, row.fn2, row.menuitem) = text;
    else
      (c.column == Column::progdata ? row.given.progdata : pick(row.given.fn1, row.given.fn2, row.given.menuitem)) =
          platform::ui::from_screen(text);
  };
  struct Bad {
    const char* what;
    QString text;
    bool in_flow;  // a page flow holds it
  };
  const Bad bads[] = {{"TAB", "a\tb", true},
                      {"CR", "a\rb", false},
                      {"LF", "a\nb", false},
                      {"an emoji", QString::fromUtf8("a😀"), true},
                      {"half a pair", QString("a") + QChar(0xD83D), true}};
  for (const MenuDialog which : {MenuDialog::w_editmenu, MenuDialog::w_addmenu1})
    for (const Bad& bad : bads)
      for (const Change c : changes) {
        const bool unholdable = bad.text.contains(QChar(0xD83D));
        // A text the file's encoding cannot hold comes only from the user.
        if (unholdable && !c.by_user) continue;
        SCOPED_TRACE(testing::Message() << bad.what << " in column " << static_cast<int>(c.column)
                                        << (c.by_user ? " typed" : " given"));
        FormRow row{form_row_at_open(which, list), {}, {}, {}};
        change(row, c, bad.text);
        platform::ui::MessageRecorder unused;
        const QString refused = apply_form_row(which, list, row);
        const bool allowed = c.column == Column::progdata && bad.in_flow;
        if (allowed) {
          EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
          // Back to the list as it was, for the next case.
          while (list.row_count() > 2) list.delete_row(list.row_count());
          ASSERT_EQ(list.set_item(1, before[0]), 1);
          list.set_current_row(1);
          continue;
        }
        EXPECT_TRUE(refused.contains("“" + field_label(which, c.column) + "”")) << refused.toStdString();
        ASSERT_EQ(list.row_count(), 2);
        EXPECT_EQ(*list.item(1), before[0]);
        EXPECT_EQ(*list.item(2), before[1]);
        EXPECT_EQ(list.current_row(), 1);
      }
}

TEST(MenuDialogs, ARefusedRowKeepsTheDialogOpenAndTheFileAsItWas) {
  // A name with a TAB, which no file could have given, put into the list
  // behind the dialogs' back: OK says which field and leaves the dialog
  // open; after Cancel the save refuses to write it and names the item.
  WindowRig rig(kMenu);
  ASSERT_EQ(rig.win->menu_list().set(3, Column::menuitem, std::string("a\tb")), 1);
  const MenuItem before = *rig.win->menu_list().item(3);
  make_row_current(rig, 3);
  through(rig, "cb_2", [&](QWidget* d) {
    on_next_dialog([](QWidget* flow) { click(flow, "cb_2"); });  // back from the page flow, OK is on
    click(d, "b_1");
    click(d, "cb_1");
    ASSERT_EQ(rig.messages.shown().size(), 1u);
    const platform::ui::ShownMessage& shown = rig.messages.shown()[0];
    EXPECT_EQ(shown.title, QString::fromUtf8("提示信息"));
    EXPECT_EQ(shown.icon, platform::ui::Icon::Stop);
    EXPECT_TRUE(shown.text.contains(QString::fromUtf8("“菜单名称”"))) << shown.text.toStdString();
    EXPECT_TRUE(d->isVisible());
    click(d, "cb_2");
  });
  EXPECT_EQ(*rig.win->menu_list().item(3), before);
  EXPECT_EQ(rig.win->menu_list().current_row(), 3);
  EXPECT_EQ(rig.file(), kMenu);
  ASSERT_EQ(rig.messages.shown().size(), 2u);
  EXPECT_TRUE(rig.messages.shown()[1].text.contains(QString::fromUtf8("第 3 项"))) << rig.messages.shown()[1].text.toStdString();
}

TEST(MenuDialogs, StoredControlCharactersStayWhileTheirFieldIsLeftAlone) {
  // A file another program wrote: each dialog shows those fields as they
  // are, and confirmed with its page flow but without a change to them,
  // keeps every byte of them. Each code also holds a character the field
  // takes, which filtering would leave alone on the screen.
  const std::string name("n\0m\x0B" "e\x7F", 6);
  const std::string first = line("\x01Z", "+", name, "$\\a4\tT\x0C\tR\x1E");
  const auto second = [](const char* sub) { return line("\x01Z", "2\x1C", sub, "$\\a1\tS\x1F"); };
  const auto shows = [](const QWidget* d, const char* field, const std::string& stored) {
    EXPECT_EQ(child<QLineEdit>(d, field)->text(), QString::fromLatin1(stored.data(), static_cast<qsizetype>(stored.size())))
        << field;
  };
  WindowRig rig(kHeadingLine + first + second("sub"));
  make_row_current(rig, 1);
  through(rig, "cb_2", [&](QWidget* d) {
    ASSERT_EQ(d->objectName(), "w_editmenu");
    shows(d, "fn1", "\x01Z");
    shows(d, "menuitem", name);
    on_next_dialog([](QWidget* flow) { click(flow, "cb_1"); });
    click(d, "b_1");
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), kHeadingLine + first + second("sub"));
  make_row_current(rig, 2);
  through(rig, "cb_2", [&](QWidget* d) {
    ASSERT_EQ(d->objectName(), "w_editmenu1");
    shows(d, "fn2", "2\x1C");
    on_next_dialog([](QWidget* flow) { click(flow, "cb_1"); });
    click(d, "b_1");
    type(d, "menuitem", "X");
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), kHeadingLine + first + second("subX"));
}

TEST(MenuDialogs, TheKeyboardStartsInTheFormsFirstField) {
  // A blank typed at once would press Cancel if the keyboard started there.
  struct Case {
    Opening opening;
    const char* dialog;
    Qt::Key code;
    const char* text;
    const char* shows;  // what the first field, fn2, shows afterwards
  };
  const Case cases[] = {
      {kAddFirst, "w_addmenu", Qt::Key_Space, " ", "功能菜单 [open]"},
      {kAddFirst, "w_addmenu", Qt::Key_A, "有", "有子菜单"},
      {kAddSecond, "w_addmenu1", Qt::Key_Space, " ", " "},
      {kAddSecond, "w_addmenu1", Qt::Key_Q, "q", "Q"},
      {kEditFirst, "w_editmenu", Qt::Key_Space, " ", "功能菜单 [open]"},
      {kEditFirst, "w_editmenu", Qt::Key_A, "有", "有子菜单"},
      {kEditSecond, "w_editmenu1", Qt::Key_Space, " ", " "},  // entered as by Tab: the key replaces the code
      {kEditSecond, "w_editmenu1", Qt::Key_Q, "q", "Q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dialog << " " << testing::PrintToString(std::string(c.text)));
    WindowRig rig(kMenu);
    through(rig, c.opening, [&](QWidget* d) {
      ASSERT_EQ(d->objectName(), c.dialog);
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      EXPECT_EQ(focus_name(d), "fn2");
      key(d, c.code, QString::fromUtf8(c.text));
      ASSERT_TRUE(d->isVisible()) << "the key cancelled the dialog";
      EXPECT_EQ(focus_name(d), "fn2");
      EXPECT_EQ(shows(child<QWidget>(d, "fn2")), c.shows);
      if (auto* list = qobject_cast<QComboBox*>(d->focusWidget())) list->hidePopup();
      pftest::close_box(d);
    });
    EXPECT_EQ(rig.file(), kMenu);
  }
}

TEST(MenuDialogs, TabGoesRoundTheFormThenOkThenCancel) {
  struct Case {
    Opening opening;
    std::vector<std::string> round;
  };
  const std::vector<std::string> first = {"fn2", "fn1", "menuitem", "progdata", "b_1", "cb_1", "cb_2"};
  const std::vector<std::string> second = {"fn2", "menuitem", "progdata", "b_1", "cb_1", "cb_2"};
  const Case cases[] = {{kAddFirst, first}, {kAddSecond, second}, {kEditFirst, first}, {kEditSecond, second}};
  for (const Case& c : cases) {
    WindowRig rig(kMenu);
    through(rig, c.opening, [&](QWidget* d) {
      SCOPED_TRACE(d->objectName().toStdString());
      ASSERT_TRUE(QTest::qWaitForWindowActive(d));
      std::vector<std::string> round;
      for (int i = 0; i < 12 && (round.empty() || focus_name(d) != round.front()); ++i) {
        round.push_back(focus_name(d));
        if (round.back() == "menuitem") key(d, Qt::Key_X, "x");  // enables OK, which Tab passes over till then
        key(d, Qt::Key_Tab, QString());
      }
      EXPECT_EQ(round, c.round);
      pftest::close_box(d);
    });
  }
}

TEST(MenuDialogs, CancelLeavesListAndCurrentRow) {
  WindowRig rig(kMenu);
  make_row_current(rig, 3);
  for (const char* button : {"cb_1", "cb_2"}) {
    through(rig, button, [](QWidget* d) {
      type(d, "menuitem", "typed");
      on_next_dialog([](QWidget* flow) { click(flow, "cb_1"); });  // a flow confirmed, then the item cancelled
      click(d, "b_1");
      click(d, "cb_2");
    });
    EXPECT_EQ(rig.file(), kMenu);
    EXPECT_EQ(rig.win->menu_list().current_row(), 3);
  }
}

TEST(MenuDialogs, EscapeDoesNothingAndTheCloseBoxCancels) {
  for (const Opening& c : {kAddFirst, kAddSecond, kEditFirst, kEditSecond}) {
    WindowRig rig(kMenu);
    through(rig, c, [](QWidget* d) {
      SCOPED_TRACE(d->objectName().toStdString());
      type(d, "menuitem", "typed");
      pftest::press_escape(d);
      ASSERT_TRUE(d->isVisible());
      EXPECT_EQ(child<QLineEdit>(d, "menuitem")->text().right(5), "typed");
      pftest::close_box(d);
      EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(rig.file(), kMenu);
    EXPECT_EQ(rig.win->menu_list().current_row(), c.row);
  }
}

TEST(MenuDialogs, APageFlowEnablesOkWhenConfirmed) {
  struct Case {
    Opening opening;
    bool after_cancel;  // enabled after the flow window was cancelled
  };
  const Case cases[] = {{kAddFirst, false}, {kAddSecond, false}, {kEditFirst, true}, {kEditSecond, false}};
  for (const Case& c : cases) {
    WindowRig rig(kMenu);
    through(rig, c.opening, [&](QWidget* d) {
      SCOPED_TRACE(d->objectName().toStdString());
      on_next_dialog([](QWidget* flow) { click(flow, "cb_2"); });
      click(d, "b_1");
      EXPECT_EQ(ok_enabled(d), c.after_cancel);
      on_next_dialog([](QWidget* flow) { click(flow, "cb_1"); });
      click(d, "b_1");
      EXPECT_TRUE(ok_enabled(d));
      click(d, "cb_2");
    });
  }
}

TEST(MenuDialogs, ChoosingTheMenuTypeIsAnEdit) {
  WindowRig rig(kHeadingLine);
  through(rig, "cb_1", [](QWidget* d) {
    auto* kind = child<QComboBox>(d, "fn2");
    kind->setCurrentIndex(1);
    emit kind->activated(1);
    EXPECT_TRUE(ok_enabled(d));
    click(d, "cb_1");
  });
  EXPECT_EQ(rig.file(), kHeadingLine + line("", "+", "", ""));
}

TEST(MenuDialogs, AFlowDesignedInTheProgramSurvivesARestartAndDownloads) {
  wuqtest::SimSwitchOptions options;
  options.script.rooms = "1:101";
  wuqtest::SimSwitch sw(options);
  auto rig = std::make_unique<WindowRig>(kHeadingLine);
  through(*rig, "cb_1", [](QWidget* d) {
    type(d, "fn1", "c");
    type(d, "menuitem", QString::fromUtf8("叫车"));
    on_next_dialog([](QWidget* flow) {
      // A P4 page and a P7 page, each added and then typed into.
      const std::pair<const char*, std::vector<std::pair<const char*, const char*>>> pages[] = {
          {"rb_3", {{"uo_4", "sle_1"}, {"uo_4", "sle_2"}}}, {"rb_7", {{"uo_7", "sle_1"}, {"uo_7", "sle_2"}}}};
      const char* texts[] = {"刷卡", "请刷员工卡", "提交", "请稍等\\n"};
      int k = 0;
      for (const auto& page : pages) {
        on_next_dialog([&](QWidget* add) {
          QTest::mouseClick(child<QRadioButton>(add, page.first), Qt::LeftButton, {}, QPoint(5, 5));
          for (const auto& [editor, edit] : page.second) {
            auto* e = child<QLineEdit>(child<QWidget>(add, editor), edit);
            pftest::type_text(e, QString::fromUtf8(texts[k++]));
          }
          click(add, "cb_1");
        });
        click(flow, "cb_3");
      }
      click(flow, "cb_1");
    });
    click(d, "b_1");
    click(d, "cb_1");
  });
  const std::string flow = "$\\a4\t" + gbk("刷卡") + "\t" + gbk("请刷员工卡") + "$\\a7\t" + gbk("提交") + "\t" + gbk("请稍等") + "\\n";
  const std::string file = kHeadingLine + line("C", "!", gbk("叫车"), flow);
  EXPECT_EQ(rig->file(), file);

  // The restart: the first window closes (and with it its port) before the
  // second opens on the same file.
  const std::string saved = rig->file();
  rig.reset();
  WindowRig reopened(saved);
  through(reopened, "cb_1", [](QWidget* d) { click(d, "cb_2"); });  // saved again, unchanged
  EXPECT_EQ(reopened.file(), file);
  reopened.control<QLineEdit>("sle_1")->setText(QString::fromStdString(sw.ip()));
  click(reopened.win.get(), "cb_7");
  const std::string record = "0\tC!\t" + gbk("叫车") + "\t\x07" "4\t" + gbk("刷卡") + "\t" + gbk("请刷员工卡") + "\t\x07" "7\t" +
                             gbk("提交") + "\t" + gbk("请稍等") + "\n";
  const std::string data = "3\t" + record;
  bool found = false;
  for (const wuqtest::Frame& f : sw.frames())
    if (f.raw == "work1?" + f.seq + platform::text::zero_pad(static_cast<long long>(data.size())) + data) found = true;
  EXPECT_TRUE(found) << "the menu record the terminal receives";
  ASSERT_FALSE(reopened.messages.shown().empty());
  EXPECT_EQ(reopened.messages.shown().back().text, QString::fromUtf8("下载菜单项目成功完成"));
}

}  // namespace wuqmenu
