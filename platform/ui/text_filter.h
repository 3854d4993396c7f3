#pragma once
// Refusal of characters where they are typed or pasted: a refused character
// simply does not enter the edit, without a message. Every filter also
// refuses characters that GBK cannot hold, since the text goes to the engine
// as GBK and must not change on the way.
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {

// How much a line edit holds. A one-character edit takes the first character
// of what a change puts in that is not refused, so a paste of "😀A" gives "A";
// a length limit of Qt's own would cut first and split a character beyond the
// BMP into a half. What is put over the selection replaces it, so a paste of
// "21" over a selected "1" gives "2". A change that puts in nothing (a
// refused character, or one more than fits) leaves the edit as it was and is
// not reported as an edit. A stored text of more characters (set_stored_text)
// stays until a change; a change that only takes characters away keeps the
// first character it leaves, as it is. Undo and redo bring back only texts
// the edit has held, as they were, so the edit holds its stored text or at
// most one character.
//
// one_capital is one_character where a letter a-z that the user puts in
// (typed, pasted, dropped or committed by an input method) becomes a capital;
// letters of a stored text, and those undo brings back, stay as they are. A
// typed letter goes in as a capital, so Ctrl+Z takes it back like any other
// key; a pasted one is fixed after it went in, and Qt keeps no undo across a
// fix.
enum class Holds { any_length, one_character, one_capital };

// The characters kept out of every field whose text goes into the menu file:
// the C0 controls and DEL. TAB separates the file's fields and CR and LF end
// its lines; the others show as blanks and would reach the file and the
// terminals raw, where a NUL ends the line for many readers.
const QString& control_characters();

// The edit keeps the filter (a child object); `forbidden` may be empty.
void refuse_characters(QLineEdit* edit, const QString& forbidden = {}, Holds holds = Holds::any_length);
void refuse_characters(QPlainTextEdit* edit, const QString& forbidden = {});

// Shows a stored text as it is, refused characters included: the refusal is
// for what the user puts in, and a value must not change by being shown.
// setText filters a text as a change; in a one-character edit a text refused
// whole would stay unfiltered, and Qt would then let the next refused change
// in as well. So a text set in code that the filter might refuse goes in here.
void set_stored_text(QLineEdit* edit, const QString& text);

// The text without the refused characters: what either edit keeps of `text`.
QString without_refused(const QString& text, const QString& forbidden);

}  // namespace platform::ui
