#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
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
  int type;
  const char* name;
  QRect geometry;
  bool fires;
};
const Place kPlaces[] = {
    {1, "sle_1", {34, 1, 140, 21}, false},  {2, "sle_1", {30, 0, 100, 21}, false},
    {3, "sle_1", {33, 1, 131, 21}, false},  {4, "sle_1", {34, 1, 139, 20}, false},
    {4, "sle_2", {64, 168, 200, 24}, true}, {5, "sle_2", {32, 1, 157, 21}, true},
    {5, "sle_3", {107, 58, 200, 58}, true}, {5, "sle_4", {18, 149, 87, 24}, true},
    {7, "sle_1", {32, 1, 141, 21}, false},  {7, "sle_2", {30, 165, 254, 32}, false},
};

}  // namespace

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
      EXPECT_GT(editor.children().indexOf(const_cast<QLineEdit*>(edit)), editor.children().indexOf(const_cast<QWidget*>(picture)))
          << "edit lies in front of the picture";
    }
    EXPECT_EQ(editor.findChildren<QLineEdit*>().size(), edits) << type;
  }
}

TEST(PageEditors, SetAndGetArraysOfEverySize) {
  for (int type : {1, 2, 3, 4, 5, 7}) {
    const int k = pageflow::field_count(type);
    for (int n : {0, 1, k, k + 1}) {
      SCOPED_TRACE(testing::Message() << "P" << type << " with " << n << " elements");
      page_editor editor(type);
      editor.of_setdata(strings(static_cast<std::size_t>(k), "old"));
      strings in;
      for (int i = 0; i < n; ++i) in.push_back(pftest::gbk("字段") + std::to_string(i));
      EXPECT_EQ(editor.of_setdata(in), 0);
      strings out;
      EXPECT_EQ(editor.of_getdata(out), 0);
      strings expected(static_cast<std::size_t>(k));
      for (int i = 0; i < std::min(n, k); ++i) expected[static_cast<std::size_t>(i)] = in[static_cast<std::size_t>(i)];
      EXPECT_EQ(out, expected);
      // A longer array keeps the elements beyond the page's fields.
      strings longer(5, "keep");
      editor.of_getdata(longer);
      EXPECT_EQ(strings(longer.begin() + k, longer.end()), strings(static_cast<std::size_t>(5 - k), "keep"));
    }
  }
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

TEST(PageEditors, OnlyAUsersFinishedChangeSignals) {
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(testing::Message() << "P" << p.type << " " << p.name);
    page_editor editor(p.type);
    QSignalSpy change(&editor, &page_editor::yvt_change);
    QSignalSpy edited(&editor, &page_editor::edited);
    auto* edit = child<QLineEdit>(&editor, p.name);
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

TEST(PageEditors, SeparatorsCannotBeTypedOrPasted) {
  page_editor editor(4);
  auto* title = child<QLineEdit>(&editor, "sle_1");
  QTest::keyClicks(title, QStringLiteral("a$b"));
  title->insert(QStringLiteral("c\t$d"));
  EXPECT_EQ(title->text(), QStringLiteral("abcd"));
  // Texts set from a stored flow are shown whole.
  editor.of_setdata({"x\ty$z"});
  EXPECT_EQ(title->text(), QStringLiteral("x\ty$z"));
}

TEST(PageEditors, FocusMovesThroughTheInputPageInItsOrder) {
  page_editor editor(5);
  std::vector<QString> order;
  QWidget* w = child<QLineEdit>(&editor, "sle_3");
  for (int i = 0; i < 3; ++i, w = w->nextInFocusChain()) {
    while (!qobject_cast<QLineEdit*>(w)) w = w->nextInFocusChain();
    order.push_back(w->objectName());
  }
  EXPECT_EQ(order, (std::vector<QString>{"sle_3", "sle_2", "sle_4"}));
}
