/*
 * Tests page_editor, which shows one page type's fields as line edits over a picture, through what
 * it does: the layout for each type, of_setdata/of_getdata round trips, signals, refused
 * characters and focus order. Each test builds a fresh editor for a type number and stores byte
 * strings with of_setdata. It then drives the edits with key clicks or inserts, ends editing with
 * Return, a focus change or finish_editing, and reads back with of_getdata or counts edited and
 * yvt_change with QSignalSpy. The shared kPlaces table fixes which edits each type has, where they
 * sit, and whether they raise yvt_change.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <string_view>
#include <vector>

#include "pageflow/flow_text.h"
#include "pageflow/page_editor.h"
#include "tests/pageflow/gui_helpers.h"

using pageflow::page_editor;
using pftest::child;
using strings = std::vector<std::string>;

namespace {

// The edits of each editor in field order, where they lie and whether the
// holder hears yvt_change from them.
struct Place {
  // Page type number; types 6 and 8 have no row here, so they are expected to carry no edits at
  // all.
  int type;
  const char* name;
  QRect geometry;
  // True where a finished change in this edit also raises yvt_change; edited is expected from
  // every row regardless.
  bool fires;
};
// A type's rows follow its field order, so the first row of a type is field 0 (type 4: title
// sle_1, then prompt sle_2; type 5: sle_2, sle_3, sle_4).
const Place kPlaces[] = {
    {1, "sle_1", {34, 1, 140, 21}, false},  {2, "sle_1", {30, 0, 100, 21}, false},
    {3, "sle_1", {33, 1, 131, 21}, false},  {4, "sle_1", {34, 1, 139, 20}, false},
    {4, "sle_2", {64, 168, 200, 24}, true}, {5, "sle_2", {32, 1, 157, 21}, true},
    {5, "sle_3", {107, 58, 200, 58}, true}, {5, "sle_4", {18, 149, 87, 24}, true},
    {7, "sle_1", {32, 1, 141, 21}, false},  {7, "sle_2", {30, 165, 254, 32}, false},
};

}  // namespace

// The editor is expected at 320x239 while its picture p_1 is 320x240, one pixel taller; both sizes
// are pinned as they stand.
TEST(PageEditors, EditsLieOverTheirPlacesOnThePicture) {
  for (int type = 1; type <= 8; ++type) {
    page_editor editor(type);
    EXPECT_EQ(editor.size(), QSize(320, 239));
    const auto* picture = child<QWidget>(&editor, "p_1");
    EXPECT_EQ(picture->geometry(), QRect(0, 0, 320, 240));
    int edits = 0;
    for (const Place& p : kPlaces) {
      if (p.type != type) continue;
      ++edits;
      const auto* edit = child<QLineEdit>(&editor, p.name);
      EXPECT_EQ(edit->geometry(), p.geometry) << type << p.name;
      // A later sibling is painted above earlier ones, so a higher child index than the picture
      // means the edit is drawn on top; indexOf needs a non-const pointer, hence the const_cast.
      EXPECT_GT(editor.children().indexOf(const_cast<QLineEdit*>(edit)), editor.children().indexOf(const_cast<QWidget*>(picture)))
          << "edit lies in front of the picture";
    }
    // Counting every QLineEdit catches stray edits, so types 6 and 8 must have none.
    EXPECT_EQ(editor.findChildren<QLineEdit*>().size(), edits) << type;
  }
}

// Each page is first filled with "old", then given 0, 1, k or k+1 elements; getdata must yield
// exactly k fields, the given ones first and the rest empty, so no "old" survives. For example,
// type 5 (k = 3) with n = 1 expects {field0, "", ""}.
TEST(PageEditors, SetAndGetArraysOfEverySize) {
  for (int type : {1, 2, 3, 4, 5, 7}) {
    const int k = pageflow::field_count(type);
    for (int n : {0, 1, k, k + 1}) {
      SCOPED_TRACE(testing::Message() << "P" << type << " with " << n << " elements");
      page_editor editor(type);
      editor.of_setdata(strings(static_cast<std::size_t>(k), "old"));
      strings in;
      // gbk turns the UTF-8 literal into stored GBK bytes, so the round trip is checked with
      // non-ASCII bytes.
      for (int i = 0; i < n; ++i) in.push_back(pftest::gbk("字段") + std::to_string(i));
      EXPECT_EQ(editor.of_setdata(in), 0);
      strings out;
      EXPECT_EQ(editor.of_getdata(out), 0);
      strings expected(static_cast<std::size_t>(k));
      for (int i = 0; i < std::min(n, k); ++i) expected[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(i)];
      EXPECT_EQ(out, expected);
      // A longer array keeps the elements beyond the page's fields.
      strings longer(5, "keep");
      // For these types k is at most 3, so five elements always exceed k; getdata overwrites only
      // the first k and the 5-k tail must still read "keep".
      editor.of_getdata(longer);
      EXPECT_EQ(strings(longer.begin() + k, longer.end()), strings(static_cast<std::size_t>(5 - k), "keep"));
    }
  }
  // Types 6 and 8 have no fields: setdata still returns 0, and getdata changes neither a
  // two-element array nor an empty one.
  for (int type : {6, 8}) {
    page_editor editor(type);
    strings arr{"a", "b"};
    EXPECT_EQ(editor.of_setdata({"x"}), 0);
    EXPECT_EQ(editor.of_getdata(arr), 0);
    EXPECT_EQ(arr, (strings{"a", "b"}));
    strings none;
    editor.of_getdata(none);
    EXPECT_TRUE(none.empty());
  }
}

// A stored field longer than a line edit's own default limit (32767) comes
// back whole, untouched and after a keystroke at its end.
TEST(PageEditors, AStoredFieldLongerThanAnEditsDefaultLimitIsKeptWhole) {
  const std::string long_title(40000, 'x');
  page_editor editor(1);
  editor.of_setdata({long_title});
  strings out;
  editor.of_getdata(out);
  // Comparing with == instead of EXPECT_EQ keeps a failure from printing 40000 bytes; only the
  // size is reported.
  EXPECT_TRUE(out.at(0) == long_title) << out.at(0).size() << " bytes";
  auto* edit = child<QLineEdit>(&editor, "sle_1");
  // end(false) puts the cursor after the text without selecting, so the typed "y" is appended
  // instead of replacing the text.
  edit->end(false);
  QTest::keyClicks(edit, "y");
  editor.finish_editing();
  editor.of_getdata(out);
  EXPECT_TRUE(out.at(0) == long_title + "y") << out.at(0).size() << " bytes";
}

// An edit keeps the bytes of the page shown last: a text typed after a new
// page was set is compared with that page's field, a missing one being empty,
// never with what an earlier page held.
TEST(PageEditors, AFieldHandsBackTheBytesOfTheLastPageSet) {
  // The last shows as "R?" too, from a byte of its own.
  const strings later_pages[] = {{"T"}, {"T", ""}, {"T", "R?"}, {"T", "R\xFE"}};
  for (const strings& later : later_pages) {
    // Pointer difference gives the index of the current later page for the trace.
    SCOPED_TRACE(testing::Message() << "later page " << &later - later_pages);
    page_editor editor(4);
    editor.of_setdata({"T\xCB", "R\xFF"});
    strings out;
    editor.of_getdata(out);
    EXPECT_EQ(out, (strings{"T\xCB", "R\xFF"}));
    editor.of_setdata(later);
    auto* prompt = child<QLineEdit>(&editor, "sle_2");
    // Selecting all first makes the typed "R?" replace the whole prompt.
    prompt->selectAll();
    pftest::type_text(prompt, "R?");
    editor.finish_editing();
    editor.of_getdata(out);
    // Only the fourth later page keeps its stored bytes, because it already shows as "R?"; the
    // other three, including those without a prompt, expect the typed "R?".
    EXPECT_EQ(out.at(1), later.size() > 1 && later[1] == "R\xFE" ? "R\xFE" : "R?");
  }
}

// For each kPlaces row: Return with nothing changed and typing alone emit nothing. The first
// Return after a change emits edited once, and a second Return adds none. yvt_change follows only
// where fires is set, and finish_editing called twice counts one new change once.
TEST(PageEditors, OnlyAUsersFinishedChangeSignals) {
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(testing::Message() << "P" << p.type << " " << p.name);
    page_editor editor(p.type);
    QSignalSpy change(&editor, &page_editor::yvt_change);
    QSignalSpy edited(&editor, &page_editor::edited);
    auto* edit = child<QLineEdit>(&editor, p.name);
    // Three values cover the largest field count, so every edit holds text set by code, which must
    // not count as a user change.
    editor.of_setdata({"set", "by", "code"});
    QTest::keyClick(edit, Qt::Key_Return);  // finished without a change
    EXPECT_EQ(edited.count(), 0);
    pftest::type_text(edit, QStringLiteral("新"));
    EXPECT_EQ(edited.count(), 0) << "not per keystroke";
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(change.count(), p.fires ? 1 : 0);
    QTest::keyClicks(edit, QStringLiteral("x"));
    editor.finish_editing();
    editor.finish_editing();
    EXPECT_EQ(edited.count(), 2);
  }
}

// Moving the focus out of a changed edit counts as finishing it; the window must be shown and
// active for setFocus to move the focus at all.
TEST(PageEditors, LeavingAChangedEditSignalsOnce) {
  page_editor editor(4);
  editor.show();
  editor.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  QSignalSpy change(&editor, &page_editor::yvt_change);
  auto* title = child<QLineEdit>(&editor, "sle_1");
  auto* prompt = child<QLineEdit>(&editor, "sle_2");
  prompt->setFocus();
  pftest::type_text(prompt, QStringLiteral("请刷卡"));
  title->setFocus();
  EXPECT_EQ(change.count(), 1);
  pftest::type_text(title, QStringLiteral("标题"));
  prompt->setFocus();
  EXPECT_EQ(change.count(), 1) << "the P4 title is not watched";
}

// Each case puts text into an edit by typing or insert and checks that "$", TAB and, in one case,
// a character GBK cannot hold are dropped. The edit is then left by Return, by losing focus or by
// finish_editing, and each way must emit edited once and store the kept text in the named field.
TEST(PageEditors, SeparatorsCannotBeTypedOrPastedAndTheRestIsTheChange) {
  // The refusal rewrites the text, which clears the edit's own modified flag:
  // what is left must reach the page all the same, whichever way the edit is
  // left.
  struct Case {
    const char* what;
    int type;
    const char* name;
    std::size_t field;
    strings stored;
    std::function<void(QLineEdit*)> act;
    QString kept;
  };
  // keys sends each character as a key event; paste uses QLineEdit::insert, which bypasses key
  // events.
  const auto keys = [](const QString& text) { return [text](QLineEdit* e) { pftest::type_text(e, text); }; };
  const auto paste = [](const QString& text) { return [text](QLineEdit* e) { e->insert(text); }; };
  // Where the stored text already holds "$" or TAB, any typing strips them from the whole text,
  // e.g. stored "A\tB" plus typed "x" gives "ABx".
  const Case cases[] = {
      {"\"$\" typed last", 4, "sle_2", 1, {"T", ""}, keys("ab$"), "ab"},
      {"typed and pasted", 4, "sle_1", 0, {}, [](QLineEdit* e) { QTest::keyClicks(e, "a$b"); e->insert("c\t$d"); }, "abcd"},
      {"paste holding \"$\"", 4, "sle_2", 1, {"T", "p"}, paste("c$d"), "pcd"},
      {"paste holding a TAB", 5, "sle_4", 2, {"t", "p", ""}, paste("e\tf\t"), "ef"},
      {"character GBK cannot hold", 5, "sle_3", 1, {"t", "", "l"}, keys(QString::fromUtf8("x한")), "x"},
      {"typing into a stored title with a TAB", 1, "sle_1", 0, {"A\tB"}, keys("x"), "ABx"},
      {"typing into a stored prompt with a \"$\"", 4, "sle_2", 1, {"T", "a$b"}, keys("c"), "abc"},
  };
  for (const Case& c : cases) {
    for (const std::string_view leave : {"Enter", "focus", "holder"}) {
      SCOPED_TRACE(testing::Message() << c.what << ", left by " << leave);
      page_editor editor(c.type);
      editor.show();
      editor.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
      editor.of_setdata(c.stored);
      QSignalSpy change(&editor, &page_editor::yvt_change);
      QSignalSpy edited(&editor, &page_editor::edited);
      auto* edit = child<QLineEdit>(&editor, c.name);
      edit->setFocus();
      edit->end(false);
      c.act(edit);
      EXPECT_EQ(edit->text(), c.kept);
      if (leave == "Enter")
        QTest::keyClick(edit, Qt::Key_Return);
      else if (leave == "focus")
        edit->clearFocus();
      else
        editor.finish_editing();
      EXPECT_EQ(edited.count(), 1);
      // Titles raise no yvt_change: every type 1 edit and every sle_1.
      EXPECT_EQ(change.count(), c.type == 1 || c.name == std::string_view("sle_1") ? 0 : 1);
      strings fields;
      editor.of_getdata(fields);
      EXPECT_EQ(QString::fromStdString(fields.at(c.field)), c.kept);
    }
  }
  // Texts set from a stored flow are shown whole.
  page_editor editor(4);
  // Setting data is not user input, so the "$" and TAB in a stored title stay visible.
  editor.of_setdata({"x\ty$z"});
  EXPECT_EQ(child<QLineEdit>(&editor, "sle_1")->text(), QStringLiteral("x\ty$z"));
}

// A refused keystroke or insert leaves the text as set, so Return emits no edited; a character
// typed and then deleted again leaves the same text and likewise emits nothing.
TEST(PageEditors, ARefusedCharacterAloneIsNoChange) {
  page_editor editor(4);
  editor.of_setdata({"T", "ab"});
  QSignalSpy edited(&editor, &page_editor::edited);
  auto* prompt = child<QLineEdit>(&editor, "sle_2");
  prompt->end(false);
  QTest::keyClicks(prompt, "$");
  prompt->insert("\t");
  QTest::keyClick(prompt, Qt::Key_Return);
  EXPECT_EQ(prompt->text(), "ab");
  EXPECT_EQ(edited.count(), 0);
  // Typed and taken away again: the edit is left as it was set.
  QTest::keyClicks(prompt, "c");
  QTest::keyClick(prompt, Qt::Key_Backspace);
  QTest::keyClick(prompt, Qt::Key_Return);
  EXPECT_EQ(edited.count(), 0);
}

TEST(PageEditors, FocusMovesThroughTheInputPageInItsOrder) {
  page_editor editor(5);
  std::vector<QString> order;
  QWidget* w = child<QLineEdit>(&editor, "sle_3");
  // The walk starts at sle_3 and records the next three line edits in the focus chain.
  for (int i = 0; i < 3; ++i, w = w->nextInFocusChain()) {
    while (!qobject_cast<QLineEdit*>(w)) w = w->nextInFocusChain();
    order.push_back(w->objectName());
  }
  EXPECT_EQ(order, (std::vector<QString>{"sle_3", "sle_2", "sle_4"}));
}
