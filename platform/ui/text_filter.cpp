#include "platform/ui/text_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>

#include <algorithm>
#include <memory>

#include "platform/ui/screen_text.h"

namespace platform::ui {
namespace {

// A validator that fixes instead of rejecting: a paste of "a$b" keeps "ab"
// rather than being refused whole. QLineEdit accepts only an Acceptable state
// after validate() may have changed the text, so the fix happens there.
//
// Every text the edit takes passes here, so the validator knows the text a
// change started from: the last one it let through.
//
// Qt takes back a refused change only when it came from typing, a paste, a
// drop or an input method. A text that undo or redo brings back it keeps
// even when refused, and from then on takes every later change as it comes.
// So a one-character edit lets undo and redo through: they bring back only
// texts the edit held before, each of which passed here. (Qt keeps no undo
// across a text it was given or a fix made here.) The other edits fix
// rather than refuse, which Qt never leaves half done.
class RefusingValidator : public QValidator {
 public:
  RefusingValidator(QString forbidden, Holds holds, QLineEdit* edit)
      : QValidator(edit), edit_(edit), forbidden_(std::move(forbidden)), holds_(holds), before_(edit->text()) {
    if (holds_ == Holds::one_capital) edit->installEventFilter(this);
  }

  State validate(QString& input, int& pos) const override {
    if (input != before_ && !as_it_is_) {
      if (holds_ != Holds::any_length) {
        // Undo or redo leaves more to redo; a change of the user's own
        // leaves none.
        if (!edit_->isRedoAvailable() && !keep_one(input, pos)) return Invalid;
      } else {
        const QString kept = without_refused(input, forbidden_);
        if (kept.size() != input.size()) {
          pos = std::max(0, static_cast<int>(pos - (input.size() - kept.size())));
          input = kept;
        }
      }
    }
    before_ = input;
    return Acceptable;
  }

  // While set, texts are let through as they are (a stored text shown).
  void take_as_it_is(bool on) { as_it_is_ = on; }

 protected:
  // A letter typed into a capitals edit reaches it as a capital, so that it
  // goes in as it stays: a text fixed after it went in leaves Qt nothing to
  // undo. Keys with Ctrl, Alt or Meta are shortcuts, not text.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString capitals = capitals_of(key->text());
    if (capitals == key->text()) return false;
    QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                    key->nativeModifiers(), capitals, key->isAutoRepeat(), static_cast<quint16>(key->count()), key->device());
    // The edit and, should it pass the key on, its parents see the capital;
    // the original key then goes no further.
    QCoreApplication::sendEvent(edit_, &typed);
    key->accept();
    return true;
  }

 private:
  static QString capitals_of(QString text) {
    for (QChar& c : text)
      if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
    return text;
  }

  // A change replaces a stretch of the text it started from with what it
  // puts in; what is left of that text is the same on either side. An edit
  // that holds one character takes it only when nothing is left: then the
  // first character put in that is not refused (made a capital where the
  // edit holds capitals) replaces the whole text. A
  // change that only takes characters away keeps the first character of
  // what it leaves, as it is: from a stored text of three or more
  // characters a key must not leave two. False when nothing changes: Qt
  // then restores the text before it, unreported.
  bool keep_one(QString& input, int& pos) const {
    if (input.isEmpty()) return true;
    // The cursor ends after what a change put in, so what follows it is the
    // end of the old text. Telling the stretch from the cursor keeps a paste
    // over the selection apart from one beside it: "21" over a selected "1"
    // puts in "21", not "2" before the "1". Where the cursor says otherwise,
    // the text alone tells.
    qsizetype tail = input.size() - pos;
    if (tail < 0 || tail > before_.size() || !before_.endsWith(QStringView(input).right(tail))) {
      tail = 0;
      while (tail < before_.size() && tail < input.size() &&
             before_[before_.size() - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    }
    const qsizetype room = std::min(before_.size(), input.size()) - tail;
    qsizetype head = 0;
    while (head < room && before_[head] == input[head]) ++head;
    const qsizetype put = input.size() - head - tail;
    if (put == 0) {  // characters taken away, none put in
      const QString first = first_character(input);
      if (first != input) {
        input = first;
        pos = std::min(pos, static_cast<int>(first.size()));
      }
      return true;
    }
    if (head + tail > 0) return false;
    const QString kept = without_refused(input, forbidden_);
    const QString first = holds_ == Holds::one_capital ? capitals_of(first_character(kept)) : first_character(kept);
    if (first.isEmpty() || first == before_) return false;
    input = first;
    pos = static_cast<int>(first.size());
    return true;
  }

  // One character: a single code unit or the two halves of a pair.
  static bool is_one_character(const QString& text) {
    return text.size() == 1 || (text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate());
  }

  static QString first_character(const QString& text) { return text.left(is_one_character(text.left(2)) ? 2 : 1); }

  QLineEdit* edit_;
  QString forbidden_;
  Holds holds_;
  mutable QString before_;
  bool as_it_is_ = false;
};

}  // namespace

const QString& control_characters() {
  static const QString all = [] {
    QString c0;
    for (char16_t c = 0; c < 0x20; ++c) c0 += QChar(c);
    return c0 + QChar(0x7F);
  }();
  return all;
}

QString without_refused(const QString& text, const QString& forbidden) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Surrogate pairs travel together: one character beyond the BMP. A half
    // without its other half is no character (gbk_can_hold refuses it).
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const qsizetype n = pair ? 2 : 1;
    const QString ch = text.mid(i, n);
    if (!forbidden.contains(ch) && gbk_can_hold(ch)) kept += ch;
    i += n - 1;
  }
  return kept;
}

void refuse_characters(QLineEdit* edit, const QString& forbidden, Holds holds) {
  edit->setValidator(new RefusingValidator(forbidden, holds, edit));
}

void set_stored_text(QLineEdit* edit, const QString& text) {
  auto* refusal = dynamic_cast<RefusingValidator*>(const_cast<QValidator*>(edit->validator()));
  if (refusal) refusal->take_as_it_is(true);
  edit->setText(text);
  if (refusal) refusal->take_as_it_is(false);
}

void refuse_characters(QPlainTextEdit* edit, const QString& forbidden) {
  // The correction changes the text again; the guard lets that second change
  // through to other listeners without filtering it twice.
  auto busy = std::make_shared<bool>(false);
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, forbidden, busy] {
    if (*busy) return;
    const QString text = edit->toPlainText();
    const QString kept = without_refused(text, forbidden);
    if (kept == text) return;
    QTextCursor cursor = edit->textCursor();
    const int pos = cursor.position() - static_cast<int>(text.size() - kept.size());
    *busy = true;
    edit->setPlainText(kept);
    cursor = edit->textCursor();
    cursor.setPosition(std::clamp(pos, 0, static_cast<int>(kept.size())));
    edit->setTextCursor(cursor);
    *busy = false;
  });
}

}  // namespace platform::ui
