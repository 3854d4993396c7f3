// The window layer both programs share, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/ui/command_gate.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/log_list.h"
#include "platform/ui/message.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_filter.h"
#include "platform/ui/units.h"
#include "tests/pageflow/gui_helpers.h"

namespace ui = platform::ui;

namespace {

const std::string kGbkNiHao = "\xC4\xE3\xBA\xC3";  // 你好 in GBK

// The GBK bytes come back unchanged after the round trip, and the TAB, "$" and backslash pass
// through as they are.
TEST(ScreenText, GbkRoundTripsThroughTheScreen) {
  const std::string bytes = "A\t" + kGbkNiHao + "$\\a1";
  EXPECT_EQ(ui::to_screen(bytes), QString::fromUtf8("A\t你好$\\a1"));
  EXPECT_EQ(ui::from_screen(ui::to_screen(bytes)), bytes);
  // Pure ASCII, DEL included, shows character for character.
  EXPECT_EQ(ui::to_screen(" work1!0010001 \x7f"), QStringLiteral(" work1!0010001 \x7f"));  // ASCII only
}

// to_screen_cell shows at most cell_chars characters; a longer value is cut at a character
// boundary and gets an ellipsis, and a two-byte character is never split.
TEST(ScreenText, ACellShowsALongValueCutAtACharacter) {
  const std::size_t n = ui::cell_chars;
  const std::string ni = "\xC4\xE3";  // 你
  const QString dots(QChar(0x2026));
  struct Case {
    std::string value;
    QString shown;
  };
  std::string chinese;
  for (std::size_t i = 0; i < n; ++i) chinese += ni;
  // Built by appending: GCC 12 at -O3 warns falsely on "x" + a string.
  std::string odd_start = "x";
  odd_start += chinese;
  // odd_start is "x" plus n two-byte characters, n + 1 characters in all. Cutting to n characters
  // keeps "x" and n - 1 of them, 1 + 2(n - 1) = 2n - 1 bytes, which matches the substr in the
  // expected text.
  const Case cases[] = {
      {"", ""},
      {std::string(n, 'x'), QString(static_cast<qsizetype>(n), 'x')},  // fits: whole, no mark
      {std::string(n + 1, 'x'), QString(static_cast<qsizetype>(n), 'x') + dots},
      {chinese, ui::to_screen(chinese)},
      {chinese + "x", ui::to_screen(chinese) + dots},
      // The last character that fits is a two-byte one after an odd start.
      {odd_start, ui::to_screen(odd_start.substr(0, 2 * n - 1)) + dots},
      // A lead byte with no trail byte at the very end is shown as it reads.
      {std::string(n - 1, 'x') + "\xC4", ui::to_screen(std::string(n - 1, 'x') + "\xC4")},
  };
  for (const Case& c : cases) {
    // The trace gives the byte length of a failing value.
    SCOPED_TRACE(c.value.size());
    EXPECT_EQ(ui::to_screen_cell(c.value), c.shown);
  }
}

// gbk_can_hold is false for any character without a GBK form, including a lone surrogate, and true
// for an empty text.
TEST(ScreenText, KnowsWhatGbkCannotHold) {
  EXPECT_TRUE(ui::gbk_can_hold(QString::fromUtf8("提示信息 abc")));
  EXPECT_FALSE(ui::gbk_can_hold(QString::fromUtf8("x한")));  // Hangul syllables have no GBK form
  EXPECT_FALSE(ui::gbk_can_hold(QString::fromUtf8("😀")));
  EXPECT_TRUE(ui::gbk_can_hold(QString()));
  // Half a pair would reach the file as "?".
  EXPECT_FALSE(ui::gbk_can_hold(QString(QChar(0xD83D))));
  EXPECT_FALSE(ui::gbk_can_hold(QStringLiteral("a") + QChar(0xDE00)));
}

// As the cases show, without_refused drops the listed characters and any character GBK cannot
// hold, lone surrogates included, and keeps the rest in order.
TEST(TextFilter, KeepsAllButTheRefusedCharacters) {
  struct Case { const char16_t* in; const char16_t* forbidden; const char16_t* kept; };
  const Case cases[] = {
      {u"a$b\tc", u"$\t", u"abc"},
      {u"房间한101", u"", u"房间101"},
      {u"😀x", u"", u"x"},
      {u"line\r\nnext", u"\r\n\t", u"linenext"},
      {u"$$$", u"$", u""},
      // Halves of a pair, alone or beside another character.
      {u"\xD83Dx", u"", u"x"},
      {u"x\xDE00", u"", u"x"},
      {u"\xD83D\xD83D\xDE00y", u"", u"y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::without_refused(QString::fromUtf16(c.in), QString::fromUtf16(c.forbidden)),
              QString::fromUtf16(c.kept))
        << QString::fromUtf16(c.in).toStdString();
}

// Typed and pasted text are both filtered. The textChanged count shows the plain-text edit still
// reports the keystrokes it kept.
TEST(TextFilter, RefusedCharactersNeverEnterAnEdit) {
  QLineEdit line;
  ui::refuse_characters(&line, QStringLiteral("$\t"));
  QTest::keyClicks(&line, QStringLiteral("ab$c"));
  EXPECT_EQ(line.text(), QStringLiteral("abc"));
  line.clear();
  QGuiApplication::clipboard()->setText(QString::fromUtf8("x$y한z"));
  line.paste();
  EXPECT_EQ(line.text(), QStringLiteral("xyz"));

  QPlainTextEdit multi;
  ui::refuse_characters(&multi, QStringLiteral("$"));
  int changes = 0;
  QObject::connect(&multi, &QPlainTextEdit::textChanged, [&] { ++changes; });
  QTest::keyClicks(&multi, QStringLiteral("p$q"));
  EXPECT_EQ(multi.toPlainText(), QStringLiteral("pq"));
  EXPECT_GT(changes, 0);
}

// Each case runs through three ways of putting text in. A one-character edit keeps only the first
// acceptable character that arrives; when nothing is kept, neither the text nor textEdited
// changes.
TEST(TextFilter, AOneCharacterEditTakesTheFirstCharacterItKeeps) {
  // A change that puts nothing in leaves the edit and its listeners alone.
  const QString emoji = QString::fromUtf8("😀"), far = QString::fromUtf8("\U00020000");
  struct Case {
    const char* what;
    QString before;  // selected when `put` replaces it
    bool replace;
    QString put;
    QString after;
  };
  const Case cases[] = {
      {"emoji", "", false, emoji, ""},
      {"beyond the BMP", "", false, far, ""},
      {"half a pair", "", false, QString(QChar(0xD83D)), ""},
      {"emoji, then a letter", "", false, emoji + "A", "A"},
      {"two letters", "", false, "AB", "A"},
      {"a second character", "A", false, "B", "A"},
      {"emoji over a character", "A", true, emoji, "A"},
      {"a character over another", "A", true, far + "B", "B"},
      // What is put over the selection replaces it, even where it ends in
      // the selected character; beside it, nothing goes in.
      {"digits over a digit, ending in it", "1", true, "21", "2"},
      {"letters over a letter, ending in it", "A", true, "BA", "B"},
      {"letters beside a letter, ending in it", "A", false, "BA", "A"},
  };
  const pftest::TextArrival ways[] = {pftest::kEveryArrival[0], pftest::kTextArrivals[0], pftest::kTextArrivals[2]};
  for (const Case& c : cases)
    for (const pftest::TextArrival& way : ways) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << way.what);
      QLineEdit edit;
      ui::refuse_characters(&edit, {}, ui::Holds::one_character);
      ui::set_stored_text(&edit, c.before);
      edit.show();
      edit.setFocus();
      // replace selects the whole stored text, so put replaces it; otherwise the cursor moves to
      // the end and put lands beside it.
      if (c.replace)
        edit.selectAll();
      else
        edit.end(false);
      QStringList edits;
      QObject::connect(&edit, &QLineEdit::textEdited, [&](const QString& t) { edits << t; });
      way.put(&edit, c.put);
      EXPECT_EQ(edit.text(), c.after);
      // The last textEdited value must be the final text; with no signal, the text must be
      // unchanged.
      EXPECT_EQ(edits.isEmpty() ? c.before : edits.back(), c.after);
      // textEdited fires exactly when the text changed.
      EXPECT_EQ(edits.isEmpty(), c.after == c.before) << edits.join(",").toStdString();
    }
}

// set_stored_text bypasses the filter, so "$" and a lone surrogate show as stored; only input the
// user gives later is filtered.
TEST(TextFilter, AStoredTextIsShownAsItIs) {
  QLineEdit line, one;
  ui::refuse_characters(&line, QStringLiteral("$"));
  ui::refuse_characters(&one, QStringLiteral("$"), ui::Holds::one_character);
  const QString stored = QStringLiteral("a$") + QChar(0xD83D);
  ui::set_stored_text(&line, stored);
  ui::set_stored_text(&one, stored);
  EXPECT_EQ(line.text(), stored);
  EXPECT_EQ(one.text(), stored);
  // What the user puts in afterwards is refused as ever.
  line.end(false);
  pftest::paste_into(&line, QStringLiteral("$b"));
  EXPECT_EQ(line.text(), QStringLiteral("ab"));
  one.selectAll();
  pftest::paste_into(&one, QStringLiteral("$b"));
  EXPECT_EQ(one.text(), QStringLiteral("b"));
}

// Recorders nest: while inner exists, it alone receives messages, and after it is destroyed outer
// sees the next one. The text is recorded as given, markup included.
TEST(Messages, RecorderSeesWhatTheUserWouldSee) {
  ui::MessageRecorder outer;
  {
    ui::MessageRecorder inner;
    ui::show_message(nullptr, QString::fromUtf8("提示信息"), ui::Icon::Stop, QStringLiteral("<b>x</b>"));
    ASSERT_EQ(inner.shown().size(), 1u);
    EXPECT_EQ(inner.shown()[0].title, QString::fromUtf8("提示信息"));
    EXPECT_EQ(inner.shown()[0].icon, ui::Icon::Stop);
    EXPECT_EQ(inner.shown()[0].text, QStringLiteral("<b>x</b>"));
  }
  ui::show_message(nullptr, QStringLiteral("t"), ui::Icon::Information, QStringLiteral("after"));
  ASSERT_EQ(outer.shown().size(), 1u);
  EXPECT_EQ(outer.shown()[0].text, QStringLiteral("after"));
}

// With capacity 3, appending 1 to 5 keeps 3, 4 and 5. line() past the end returns an empty string,
// and a default LogList holds 10000 lines.
TEST(LogList, KeepsTheNewestLines) {
  ui::LogList log(3);
  for (int i = 1; i <= 5; ++i) log.append(QString::number(i));
  ASSERT_EQ(log.count(), 3);
  EXPECT_EQ(log.line(0), QStringLiteral("3"));
  EXPECT_EQ(log.line(2), QStringLiteral("5"));
  EXPECT_EQ(log.line(3), QString());
  EXPECT_EQ(ui::LogList().capacity(), 10000);
}

// Appends reach the model in a later batch, not line by line; the loop waits up to 2 s, in 10 ms
// steps, for that batch.
TEST(LogList, LinesReachTheViewInBatches) {
  ui::LogList log(3);
  log.show();
  for (int i = 1; i <= 5; ++i) log.append(QString::number(i));
  EXPECT_EQ(log.model()->rowCount(), 0);  // nothing laid out per line
  for (int waited = 0; waited < 2000 && log.model()->rowCount() != 3; waited += 10) QTest::qWait(10);
  EXPECT_EQ(log.model()->rowCount(), 3);
  EXPECT_EQ(log.model()->index(0, 0).data().toString(), QStringLiteral("3"));
  // At capacity, a new line drops the oldest, so the row count stays at 3.
  log.append(QStringLiteral("6"));
  EXPECT_EQ(log.line(2), QStringLiteral("6"));
  EXPECT_EQ(log.model()->rowCount(), 3);
}

// defer_close returns true only while a Scope is open. The window then closes from the event loop
// after the outermost Scope ends, not inside it.
TEST(CommandGate, CloseWaitsForTheOutermostCommand) {
  QWidget window;
  window.show();
  ui::CommandGate gate;
  EXPECT_FALSE(gate.defer_close(&window));  // idle: close now
  {
    ui::CommandGate::Scope outer(gate);
    {
      ui::CommandGate::Scope inner(gate);
      EXPECT_TRUE(gate.defer_close(&window));
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());  // the inner command ended, the outer still runs
  }
  // The close is queued when the outer scope ends and happens only at the next processEvents.
  EXPECT_TRUE(window.isVisible());  // not closed on the stack of the command
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(gate.defer_close(&window));  // idle again
}

// make_response_window clears default and auto-default on the buttons, so Enter triggers none, and
// it fixes the size with no minimize or maximize buttons.
TEST(Dialogs, ResponseWindowHasNoDefaultButtonAndFixedSize) {
  QWidget parent;
  parent.setGeometry(100, 100, 600, 400);
  QDialog dialog(&parent);
  auto* layout = new QVBoxLayout(&dialog);
  auto* ok = new QPushButton(QString::fromUtf8("确定(&O)"));
  layout->addWidget(ok);
  ui::make_response_window(&dialog);
  EXPECT_FALSE(ok->autoDefault());
  EXPECT_FALSE(ok->isDefault());
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint);
}

// Escape is ignored both on the focused edit and on the dialog itself; a close request from the
// window rejects the dialog.
TEST(Dialogs, EscapeDoesNothingAndTheCloseBoxCancels) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* edit = new QLineEdit;
  layout->addWidget(edit);
  layout->addWidget(new QPushButton(QString::fromUtf8("取消(&C)")));
  ui::make_response_window(&dialog);
  dialog.show();
  edit->setFocus();
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(&dialog)}) {
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
  }
  QCloseEvent request;
  QCoreApplication::sendEvent(dialog.windowHandle(), &request);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// The cases fix the results of ux and uy for two full-size values, one small value and zero.
TEST(Units, DesignUnitsToPixels) {
  EXPECT_EQ(ui::ux(1463), 320);
  EXPECT_EQ(ui::uy(960), 240);
  EXPECT_EQ(ui::ux(32), 7);
  EXPECT_EQ(ui::uy(0), 0);
}

}  // namespace
