/*
 * Drives the page-flow dialogs through their widgets. w_add_p appends one page entry to a
 * dw_pdlist. w_setpd loads a flow string, lists its pages in the table dw_1, shows the editor uo_1
 * to uo_8 for the current page, and hands back the edited flow from flow() after OK (cb_1). In a
 * flow, entries start at '$' and their fields are split by TABs, with "\aN" naming the page type.
 * The tests type, click and press keys through the pftest helpers, then compare the flow byte for
 * byte. They cover editor switching, deletes and adds, Escape and the close box, refused
 * characters, and bytes that are no GBK character.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pageflow/dw_pdlist.h"
#include "pageflow/page_editor.h"
#include "pageflow/w_add_p.h"
#include "pageflow/w_setpd.h"
#include "platform/ui/screen_text.h"
#include "tests/pageflow/gui_helpers.h"

using pageflow::dw_pdlist;
using pageflow::page_editor;
using pageflow::w_add_p;
using pageflow::w_setpd;
using pftest::child;
using pftest::gbk;

namespace {

// Clears the edit first so the typed text replaces the loaded field instead of adding to it.
void type_into(const QObject* editor, const char* edit, const QString& text) {
  auto* e = child<QLineEdit>(editor, edit);
  e->clear();
  pftest::type_text(e, text);
}

// The one editor a window shows, 0 when none.
int shown_type(const QWidget& window) {
  // Searches uo_1 to uo_8 and fails the test if more than one is visible. Returns the last visible
  // type, or 0 when all are hidden, as for a page type with no editor.
  int shown = 0;
  for (int t = 1; t <= 8; ++t)
    if (!child<QWidget>(&window, QStringLiteral("uo_%1").arg(t).toLatin1())->isHidden()) {
      EXPECT_EQ(shown, 0) << "two editors shown";
      shown = t;
    }
  return shown;
}

// Reads a field of editor uo_<type> whether that editor is shown or not.
QString shown_text(const QWidget& window, int type, const char* edit) {
  return child<QLineEdit>(child<QWidget>(&window, QStringLiteral("uo_%1").arg(type).toLatin1()), edit)->text();
}

// The edit of a shown editor with the focus and the cursor at its end, as a
// click after its text leaves it.
QLineEdit* focus_end(const QWidget& window, const char* editor, const char* edit) {
  return pftest::at_end(child<QLineEdit>(child<QWidget>(&window, editor), edit));
}

// The page list is the table dw_1; current_row, selected and go_to all act on it.
QTableView* list_of(const QWidget& w) { return child<QTableView>(&w, "dw_1"); }
int current_row(const QWidget& w) { return list_of(w)->currentIndex().row(); }
bool selected(const QWidget& w, int row) { return list_of(w)->selectionModel()->isRowSelected(row, {}); }
void click(const QWidget& w, const char* button) { pftest::click(&w, button); }
// Sets the current row from code, without a click or a focus change, so a test using it also shows
// that typed text reaches its page without the edit losing focus.
void go_to(const QWidget& w, int row) {
  QTableView* list = list_of(w);
  list->setCurrentIndex(list->model()->index(row, 1));
}

// Stored entry of a type-6 page: its marker and a fixed GBK-encoded text, used both as an add
// result and inside a loaded flow.
const std::string kP6 = "\\a6\t" + gbk("安排技师");

}  // namespace

TEST(AddPage, OkAppendsOneEntryOfTheCheckedType) {
  struct Case {
    const char* radio;
    std::vector<std::pair<const char*, const char*>> typed;  // editor, edit
    std::string pt, pd;
  };
  // Radio names do not follow type numbers: rb_4 gives type 3, rb_3 type 4, rb_6 type 5 and rb_5
  // type 6. Each pd holds one TAB-led field per editor field, empty when nothing was typed, so
  // rb_6 alone gives three empty fields. The rb_5 case types into uo_1 and still gets the fixed
  // kP6 text.
  const Case cases[] = {
      {nullptr, {}, "\\a1", "\\a1\t"},
      {"rb_1", {{"uo_1", "sle_1"}}, "\\a1", "\\a1\tA"},
      {"rb_2", {{"uo_2", "sle_1"}}, "\\a2", "\\a2\tA"},
      {"rb_4", {{"uo_3", "sle_1"}}, "\\a3", "\\a3\tA"},
      {"rb_3", {}, "\\a4", "\\a4\t\t"},
      {"rb_3", {{"uo_4", "sle_1"}, {"uo_4", "sle_2"}}, "\\a4", "\\a4\tA\tB"},
      {"rb_6", {}, "\\a5", "\\a5\t\t\t"},
      {"rb_6", {{"uo_5", "sle_2"}, {"uo_5", "sle_3"}, {"uo_5", "sle_4"}}, "\\a5", "\\a5\tA\tB\tC"},
      {"rb_5", {{"uo_1", "sle_1"}}, "\\a6", kP6},
      {"rb_7", {{"uo_7", "sle_1"}, {"uo_7", "sle_2"}}, "\\a7", "\\a7\tA\tB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pd);
    dw_pdlist list;
    // One row already exists, so the new entry must land at row 1, which added_row also reports.
    list.load(std::string("$\\a2\tfirst"));
    w_add_p dialog(&list);
    dialog.show();
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rb_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(&dialog, "rb_8")->isHidden());
    EXPECT_EQ(shown_type(dialog), 1);
    // This text must not reach the entry; in the rb_2 case type_into clears it before typing "A".
    type_into(child<QWidget>(&dialog, "uo_2"), "sle_1", "other type");  // dropped unless P2 is chosen
    if (c.radio) QTest::mouseClick(child<QRadioButton>(&dialog, c.radio), Qt::LeftButton, {}, QPoint(5, 5));
    char letter = 'A';
    // Letters go out in the order of the typed list (A, then B, then C), so the expected pd shows
    // which field each edit fills.
    for (const auto& [editor, edit] : c.typed) type_into(child<QWidget>(&dialog, editor), edit, QString(QChar(letter++)));
    click(dialog, "cb_1");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(dialog.added_row(), 1);
    EXPECT_EQ(list.pt(1), c.pt);
    EXPECT_EQ(list.pd(1), c.pd);
  }
}

TEST(AddPage, RadioShowsItsEditorAndKeepsTexts) {
  dw_pdlist list;
  w_add_p dialog(&list);
  dialog.show();
  type_into(child<QWidget>(&dialog, "uo_1"), "sle_1", "kept");
  QTest::mouseClick(child<QRadioButton>(&dialog, "rb_3"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(shown_type(dialog), 4);
  QTest::mouseClick(child<QRadioButton>(&dialog, "rb_6"), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(shown_type(dialog), 5);
  QTest::mouseClick(child<QRadioButton>(&dialog, "rb_1"), Qt::LeftButton, {}, QPoint(5, 5));
  // Text typed into uo_1 survives switching to editors 4 and 5 and back.
  EXPECT_EQ(shown_text(dialog, 1, "sle_1"), "kept");
  // Cancel (cb_2) leaves the list empty even though text was typed.
  click(dialog, "cb_2");
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(list.rowCount(), 0);
}

TEST(PageFlowWindow, OpensWithoutPages) {
  // A null flow and an empty one both open with no rows, no editor shown and Delete (cb_4)
  // disabled, and OK hands back an empty flow for both.
  for (const platform::Nullable<std::string>& flow : {platform::Nullable<std::string>(), platform::Nullable<std::string>("")}) {
    w_setpd window(flow);
    window.show();
    EXPECT_EQ(list_of(window)->model()->rowCount(), 0);
    EXPECT_EQ(shown_type(window), 0);
    EXPECT_FALSE(child<QPushButton>(&window, "cb_4")->isEnabled());
    click(window, "cb_1");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.flow(), "");
  }
}

TEST(PageFlowWindow, ShowsEachPageInItsEditorAndWritesBackUnchanged) {
  // The flow holds a type-1 title with an inner TAB, a type-4 page with an empty prompt, a type-8
  // page, a type-9 page and an empty entry "$$". Left unedited, all of it must come back byte for
  // byte.
  const std::string flow = "$\\a1\tT1\tmore$\\a2\tT2$\\a4\tTitle\t$" + kP6 + "$\\a8$\\a9\tx$$\\a5\tt\tp\tl$\\a7\tW1\tW2";
  w_setpd window(flow);
  window.show();
  EXPECT_EQ(current_row(window), 0);
  EXPECT_TRUE(selected(window, 0));
  EXPECT_TRUE(child<QPushButton>(&window, "cb_4")->isEnabled());
  EXPECT_EQ(shown_type(window), 1);
  // The type-1 editor shows everything after the marker in its one field, inner TAB included.
  EXPECT_EQ(shown_text(window, 1, "sle_1"), "T1\tmore");
  struct Seen {
    int row, type;
    const char* edit;
    const char* text;
  };
  // Rows 5 and 6 (the \a9 page and the empty entry) show no editor; rows 3 and 4 show editors 6
  // and 8, whose fields are not checked.
  const Seen seen[] = {{1, 2, "sle_1", "T2"}, {2, 4, "sle_1", "Title"}, {2, 4, "sle_2", ""}, {3, 6, nullptr, nullptr},
                       {4, 8, nullptr, nullptr}, {5, 0, nullptr, nullptr}, {6, 0, nullptr, nullptr},
                       {7, 5, "sle_3", "p"}, {7, 5, "sle_4", "l"}, {8, 7, "sle_2", "W2"}};
  for (const Seen& s : seen) {
    go_to(window, s.row);
    EXPECT_EQ(shown_type(window), s.type) << s.row;
    EXPECT_TRUE(selected(window, s.row));
    EXPECT_FALSE(selected(window, 0));
    if (s.edit) {
      EXPECT_EQ(shown_text(window, s.type, s.edit), s.text) << s.row;
    }
  }
  click(window, "cb_1");
  EXPECT_EQ(window.flow(), flow);
}

TEST(PageFlowWindow, ChangesInEveryEditorReachTheirOwnPage) {
  // Each edit is followed by a row change in code, and the last by OK at once, so every change
  // must be stored without the edit losing focus.
  const std::string flow = "$\\a1\tT1$\\a4\tTitle\tOld$\\a5\tt\tp\tl$\\a7\tW1\tW2$\\a3\tC";
  w_setpd window(flow);
  window.show();
  const QWidget* uo_1 = child<QWidget>(&window, "uo_1");
  type_into(uo_1, "sle_1", "New1");
  go_to(window, 1);  // moving in code: the edit never lost the focus
  type_into(child<QWidget>(&window, "uo_4"), "sle_1", "NewTitle");
  type_into(child<QWidget>(&window, "uo_4"), "sle_2", "NewPrompt");
  go_to(window, 2);
  type_into(child<QWidget>(&window, "uo_5"), "sle_4", "Label");
  go_to(window, 3);
  type_into(child<QWidget>(&window, "uo_7"), "sle_2", "Wait");
  go_to(window, 4);
  type_into(child<QWidget>(&window, "uo_3"), "sle_1", "Call");
  click(window, "cb_1");  // OK straight after typing
  EXPECT_EQ(window.flow(), "$\\a1\tNew1$\\a4\tNewTitle\tNewPrompt$\\a5\tt\tp\tLabel$\\a7\tW1\tWait$\\a3\tCall");
}

TEST(PageFlowWindow, DeletesAndAdds) {
  w_setpd window(std::string("$\\a1\tA$\\a2\tB$\\a3\tC"));
  window.show();
  go_to(window, 2);
  click(window, "cb_4");  // the last page: the new last one is shown
  EXPECT_EQ(current_row(window), 1);
  EXPECT_EQ(shown_type(window), 2);
  go_to(window, 0);
  click(window, "cb_4");  // the following page moves up
  EXPECT_EQ(current_row(window), 0);
  EXPECT_EQ(shown_text(window, 2, "sle_1"), "B");

  // on_next_dialog runs this code on the add dialog that the next click opens: it picks rb_3 (type
  // 4), fills the second field and presses OK.
  pftest::on_next_dialog([](QWidget* add) {
    QTest::mouseClick(child<QRadioButton>(add, "rb_3"), Qt::LeftButton, {}, QPoint(5, 5));
    type_into(child<QWidget>(add, "uo_4"), "sle_2", "Swipe");
    click(*add, "cb_1");
  });
  click(window, "cb_3");
  // The added page becomes row 1, is made current and selected, and its editor shows the typed
  // text.
  EXPECT_EQ(current_row(window), 1);
  EXPECT_TRUE(selected(window, 1));
  EXPECT_EQ(shown_type(window), 4);
  EXPECT_EQ(shown_text(window, 4, "sle_2"), "Swipe");

  // Cancel in the add dialog must leave the two rows as they were.
  pftest::on_next_dialog([](QWidget* add) { click(*add, "cb_2"); });
  click(window, "cb_3");
  EXPECT_EQ(list_of(window)->model()->rowCount(), 2);

  // Deleting both rows hides every editor and disables Delete, and OK then writes an empty flow.
  click(window, "cb_4");
  click(window, "cb_4");  // the only page
  EXPECT_EQ(shown_type(window), 0);
  EXPECT_FALSE(child<QPushButton>(&window, "cb_4")->isEnabled());
  click(window, "cb_1");
  EXPECT_EQ(window.flow(), "");
}

TEST(PageFlowWindow, CancelKeepsNothing) {
  w_setpd window(std::string("$\\a1\tA"));
  window.show();
  type_into(child<QWidget>(&window, "uo_1"), "sle_1", "typed");
  // Cancel makes flow() return "", not the loaded flow and not the edits.
  click(window, "cb_4");
  click(window, "cb_2");
  EXPECT_EQ(window.result(), QDialog::Rejected);
  EXPECT_EQ(window.flow(), "");
}

TEST(PageFlowWindow, TextBeforeTheFirstPageIsAPageOfItsOwn) {
  // Text before the first '$' becomes a row of its own, shown with no editor but deletable. Left
  // alone, it is written back at the front.
  const std::string flow = "lead\t$\\a1\tA";
  {
    w_setpd window(flow);
    window.show();
    EXPECT_EQ(list_of(window)->model()->rowCount(), 2);
    EXPECT_EQ(shown_type(window), 0);
    EXPECT_TRUE(child<QPushButton>(&window, "cb_4")->isEnabled());
    click(window, "cb_1");
    EXPECT_EQ(window.flow(), flow);
  }
  w_setpd window(flow);
  window.show();
  click(window, "cb_4");  // the user drops it
  click(window, "cb_1");
  EXPECT_EQ(window.flow(), "$\\a1\tA");
}

TEST(PageFlowWindow, ATypedTextReachesItsPageByMouseAndWithoutLeavingTheEdit) {
  w_setpd window(std::string("$\\a5\tt\tp\tl$\\a1\tA"));
  window.show();
  window.activateWindow();
  // Real focus is needed here, for the edits' setFocus and for a true mouse click on the list.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  auto* label = child<QLineEdit>(child<QWidget>(&window, "uo_5"), "sle_4");
  label->setFocus();
  pftest::type_text(label, "X");
  QTableView* list = list_of(window);
  // Clicks the centre of row 1's column-1 cell on the list's viewport, as a user would.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
  EXPECT_EQ(current_row(window), 1);
  auto* title = child<QLineEdit>(child<QWidget>(&window, "uo_1"), "sle_1");
  title->setFocus();
  pftest::type_text(title, "B");
  child<QPushButton>(&window, "cb_1")->click();  // as its shortcut does: the edit keeps the focus
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(window.flow(), "$\\a5\tt\tp\tlX$\\a1\tAB");
}

TEST(PageFlowWindow, AChangeEndingInARefusedCharacterReachesTheFlow) {
  // Each edit is left another way: by a click on another row, by Enter, by
  // OK while it keeps the focus.
  w_setpd window(std::string("$\\a4\tT\tp$\\a1\tA\tB$\\a5\tt\tq\tl"));
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // "x$" is typed but only "x" reaches the prompt, since '$' would open a new entry in the flow.
  pftest::type_text(focus_end(window, "uo_4", "sle_2"), "x$");
  QTableView* list = list_of(window);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
  ASSERT_EQ(shown_type(window), 1);
  auto* title = focus_end(window, "uo_1", "sle_1");
  pftest::type_text(title, "y");  // the stored TAB goes with the typing
  QTest::keyClick(title, Qt::Key_Return);
  go_to(window, 2);
  // insert puts the text in without keystrokes; its TAB still stays out of the field.
  focus_end(window, "uo_5", "sle_4")->insert("z\t");
  child<QPushButton>(&window, "cb_1")->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  // The type-1 title held an inner TAB. Once typed into, the field is written back without it,
  // giving "ABy".
  EXPECT_EQ(window.flow(), "$\\a4\tT\tpx$\\a1\tABy$\\a5\tt\tq\tlz");
}

namespace {

// Puts `text` `way` into the prompt of a flow's P4 page and into the title of
// a P1 page being added; each must keep `kept` of it.
void expect_pages_keep(const pftest::TextArrival& way, const QString& text, const std::string& kept) {
  {
    // The prompt starts as "p" with the cursor after it, so the kept text must follow the "p".
    w_setpd window(std::string("$\\a4\tT\tp$\\a1\tA"));
    window.show();
    QLineEdit* prompt = focus_end(window, "uo_4", "sle_2");
    way.put(prompt, text);
    EXPECT_EQ(prompt->text().toStdString(), "p" + kept);
    click(window, "cb_1");
    EXPECT_EQ(window.flow(), "$\\a4\tT\tp" + kept + "$\\a1\tA");
  }
  // The same text goes into the title of a new type-1 page; the list starts empty, so the entry is
  // row 0.
  dw_pdlist list;
  w_add_p dialog(&list);
  dialog.show();
  way.put(focus_end(dialog, "uo_1", "sle_1"), text);
  click(dialog, "cb_1");
  ASSERT_EQ(list.rowCount(), 1);
  EXPECT_EQ(list.pd(0), "\\a1\t" + kept);
}

}  // namespace

TEST(PageFields, ALineBreakNeverReachesAPage) {
  // A line break inside a flow would split its item's line in the menu
  // file: whichever way it comes, it stays out and the rest goes in.
  for (const char* line_break : {"\n", "\r\n", "\r"}) {
    // The break sits between x and y, so the test shows both that it is dropped and that the text
    // after it still arrives.
    const QString text = QStringLiteral("x") + QString::fromLatin1(line_break) + QStringLiteral("y");
    for (const pftest::TextArrival& way : pftest::kTextArrivals) {
      SCOPED_TRACE(testing::Message() << way.what << " holding " << testing::PrintToString(std::string(line_break)));
      expect_pages_keep(way, text, "xy");
    }
  }
}

TEST(PageFields, ACharacterTheMenuFileCannotHoldNeverReachesAPage) {
  // Whichever way it comes, the character stays out and the rest goes in; the
  // page marker's two characters are no control character and go in.
  for (const pftest::Refused& c : pftest::refused_characters())
    for (const pftest::TextArrival& way : pftest::kEveryArrival) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << way.what);
      expect_pages_keep(way, "x" + c.text + "y", "xy");
    }
  for (const pftest::TextArrival& way : pftest::kEveryArrival) {
    SCOPED_TRACE(way.what);
    // A backslash followed by 'a' (the page marker's characters) is kept inside a field.
    expect_pages_keep(way, "x\\ay", "x\\ay");
  }
}

TEST(PageFlowWindow, EscapeKeepsThePageChangesAndTheCloseBoxDropsThem) {
  const std::string flow = "$\\a1\tA$\\a4\tT\tP";
  // The same steps end in OK or in the close box. The two Escape presses, one from the edit and
  // one from the list, must leave the window open with the delete done.
  for (const bool close : {false, true}) {
    SCOPED_TRACE(close ? "close box" : "OK");
    w_setpd window(flow);
    window.show();
    click(window, "cb_4");
    pftest::type_text(focus_end(window, "uo_4", "sle_2"), "X");
    pftest::press_escape(&window);
    list_of(window)->setFocus();
    pftest::press_escape(&window);
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(list_of(window)->model()->rowCount(), 1);
    if (close) {
      pftest::close_box(&window);
      EXPECT_FALSE(window.isVisible());
      EXPECT_EQ(window.result(), QDialog::Rejected);
      // The close box counts as Rejected and drops both the delete and the typing.
      EXPECT_EQ(window.flow(), "");
    } else {
      click(window, "cb_1");
      // With OK, both the delete and the typed X outlast the Escapes.
      EXPECT_EQ(window.flow(), "$\\a4\tT\tPX");
    }
  }
}

TEST(AddPage, EscapeDoesNothingAndTheCloseBoxCancels) {
  w_setpd window(std::string("$\\a1\tA"));
  window.show();
  bool seen = false;
  // Escape leaves the add dialog open, and its close box shuts it without adding a page, as the
  // unchanged single row and type-1 editor show.
  pftest::on_next_dialog([&seen](QWidget* add) {
    seen = true;
    EXPECT_EQ(add->objectName(), "w_add_p");
    QTest::mouseClick(child<QRadioButton>(add, "rb_3"), Qt::LeftButton, {}, QPoint(5, 5));
    pftest::press_escape(add);
    type_into(child<QWidget>(add, "uo_4"), "sle_2", "Swipe");
    pftest::press_escape(add);
    ASSERT_TRUE(add->isVisible());
    pftest::close_box(add);
    EXPECT_FALSE(add->isVisible());
  });
  click(window, "cb_3");
  // seen proves the add dialog opened and the callback ran.
  EXPECT_TRUE(seen);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(list_of(window)->model()->rowCount(), 1);
  EXPECT_EQ(shown_type(window), 1);
}

TEST(PageFlowWindow, TheHighlightIsAlwaysExactlyThePageInHand) {
  const std::string flow = "$\\a1\tA$\\a2\tB$\\a3\tC$\\a4\tD\tE";
  w_setpd window(flow);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTableView* list = list_of(window);
  go_to(window, 1);
  // Each poke moves the current row from where the last left it and gives the row expected. Since
  // row N holds type N+1, the editor shown must be type current+1, and only that row may be
  // highlighted.
  for (const pftest::RowPoke& poke : pftest::row_pokes(list, 1)) {
    SCOPED_TRACE(poke.what);
    poke.act();
    EXPECT_EQ(current_row(window), poke.current);
    EXPECT_EQ(pftest::highlighted_rows(list), std::vector<int>{poke.current});
    EXPECT_EQ(shown_type(window), poke.current + 1);
    EXPECT_TRUE(child<QPushButton>(&window, "cb_4")->isEnabled());
  }
  EXPECT_NE(QApplication::focusWidget(), list) << "Tab leaves the list";
  // The flow expected afterwards lacks B, so the first poke, repeated here, leaves row 1 current
  // for the delete.
  pftest::row_pokes(list, 1).front().act();
  click(window, "cb_4");  // the page the user sees marked
  click(window, "cb_1");
  EXPECT_EQ(window.flow(), "$\\a1\tA$\\a3\tC$\\a4\tD\tE");
}

// A hand-edited menu file can hold bytes that are no GBK character; an edit
// shows each as '?'. A change to any field writes the whole page back, and a
// field the user did not change (left alone, or changed and undone) must
// hand back its bytes, not the '?'; a field the user changed hands back what
// it shows.
TEST(PageFlowWindow, AFieldTheUserDidNotChangeKeepsBytesThatAreNoCharacter) {
  struct Page {
    int type;
    std::vector<const char*> edits;  // in field order
  };
  // Each page's edits are listed in the order its fields are stored: two for type 4, three for
  // type 5.
  const Page pages[] = {{4, {"sle_1", "sle_2"}}, {5, {"sle_2", "sle_3", "sle_4"}}};
  struct Odd {
    const char* what;
    std::string bytes;
    QString shown;
  };
  // GBK reads 0x80 as the euro sign; it must come back as it went in all the
  // same.
  const Odd odds[] = {{"0xFF", "\xFF", "?"},
                      {"0x80", "\x80", QString::fromUtf8("€")},
                      {"a lead byte ending the field", "\xCB", "?"},
                      {"a lead byte before a byte that cannot follow it", "\x81" "0", "?0"}};
  enum class Act { left_alone, undone, changed };
  const std::pair<Act, const char*> acts[] = {
      {Act::left_alone, "left alone"}, {Act::undone, "changed and undone"}, {Act::changed, "changed"}};
  const auto entry = [](int type, const std::vector<std::string>& fields) {
    std::string text = "$\\a" + std::to_string(type);
    for (const std::string& f : fields) text += "\t" + f;
    return text;
  };
  for (const Page& page : pages) {
    const std::string editor = "uo_" + std::to_string(page.type);
    const std::size_t n = page.edits.size();
    for (std::size_t odd = 0; odd < n; ++odd) {
      // The next field round the page, e.g. field 0 when odd is 2 of three. Changing it for good
      // makes the whole page be written back.
      const std::size_t other = (odd + 1) % n;  // the field the user changes for good
      for (const Odd& o : odds) {
        for (const auto& [act, what] : acts) {
          SCOPED_TRACE(testing::Message() << "P" << page.type << ", field " << odd << " holding " << o.what << ", "
                                          << what);
          std::vector<std::string> fields;
          // Fields start as "A", "B", "C" so each can be told apart; the odd bytes are then added
          // to one of them.
          for (std::size_t i = 0; i < n; ++i) fields.push_back(std::string(1, static_cast<char>('A' + i)));
          const QString shown = QString::fromStdString(fields[odd]) + o.shown;
          fields[odd] += o.bytes;
          w_setpd window(entry(page.type, fields));
          window.show();
          std::vector<std::string> expected = fields;
          QLineEdit* odd_edit = focus_end(window, editor.c_str(), page.edits[odd]);
          ASSERT_EQ(odd_edit->text(), shown);
          if (act != Act::left_alone) {
            pftest::type_text(odd_edit, "z");
            if (act == Act::undone) QTest::keyClick(odd_edit, Qt::Key_Z, Qt::ControlModifier);
            // A changed field hands back its shown text plus "z", encoded back to GBK, so a '?'
            // that stood for a bad byte comes back as a real '?'.
            if (act == Act::changed) expected[odd] = pftest::gbk((shown + "z").toUtf8().constData());
            ASSERT_EQ(odd_edit->text(), act == Act::undone ? shown : shown + "z");
          }
          // The page is rewritten because of this field, and that rewrite is where the odd field,
          // if untouched or undone, must keep its original bytes.
          pftest::type_text(focus_end(window, editor.c_str(), page.edits[other]), "y");
          expected[other] += "y";
          click(window, "cb_1");
          EXPECT_EQ(window.flow(), entry(page.type, expected));
        }
      }
    }
  }
}

TEST(PageFlowWindow, AHugePageIsListedCutAndWrittenBackWhole) {
  // A title of 1,048,576 'x' characters, followed by a second page.
  const std::string flow = "$\\a1\t" + std::string(1u << 20, 'x') + "$\\a2\tB";
  w_setpd window(flow);
  window.show();
  const QString cell = list_of(window)->model()->index(0, 2).data().toString();
  // The list cell is cut to cell_chars characters plus the ellipsis U+2026, and grab checks the
  // view still paints. OK must still write the full title back.
  EXPECT_EQ(cell.size(), static_cast<qsizetype>(platform::ui::cell_chars) + 1);
  EXPECT_TRUE(cell.startsWith("\\a1\txxx"));
  EXPECT_TRUE(cell.endsWith(QChar(0x2026)));
  EXPECT_FALSE(list_of(window)->grab().isNull());
  click(window, "cb_1");
  EXPECT_EQ(window.flow(), flow);
}

TEST(PageFlowWindow, DestroyingWithAnUnfinishedEditIsSafe) {
  {
    // The window is destroyed while a focused edit holds a change that has not yet reached its
    // page.
    w_setpd window(std::string("$\\a4\tT\tP"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* prompt = child<QLineEdit>(child<QWidget>(&window, "uo_4"), "sle_2");
    prompt->setFocus();
    pftest::type_text(prompt, "X");
  }  // destroyed while shown: the edit loses the focus while the window goes
  // Runs any events the teardown left queued.
  QApplication::processEvents();
}
