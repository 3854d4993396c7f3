#pragma once
// Refusal of characters where they are typed or pasted: a refused character
// simply does not enter the edit, without a message. Every filter also
// refuses characters that GBK cannot hold, since the text goes to the engine
// as GBK and must not change on the way.
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace platform::ui {

// The edit keeps the filter (a child object); `forbidden` may be empty.
void refuse_characters(QLineEdit* edit, const QString& forbidden = {});
void refuse_characters(QPlainTextEdit* edit, const QString& forbidden = {});

// The text without the refused characters: what either edit keeps of `text`.
QString without_refused(const QString& text, const QString& forbidden);

}  // namespace platform::ui
