#include "platform/ui/text_filter.h"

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
class RefusingValidator : public QValidator {
 public:
  RefusingValidator(QString forbidden, Holds holds, QLineEdit* edit)
      : QValidator(edit), forbidden_(std::move(forbidden)), holds_(holds), before_(edit->text()) {}

  State validate(QString& input, int& pos) const override {
    if (input != before_ && !as_it_is_) {
      if (holds_ == Holds::one_character) {
        if (!keep_one(input, pos)) return Invalid;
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

 private:
  // A change replaces a stretch of the text it started from; what is left of
  // that text is the same on either side. Of what the change put in, the
  // first character not refused fits if nothing was left. False for a change
  // that puts nothing in: Qt then restores the text before it, unreported.
  bool keep_one(QString& input, int& pos) const {
    qsizetype head = 0;
    while (head < before_.size() && head < input.size() && before_[head] == input[head]) ++head;
    qsizetype tail = 0;
    while (tail < before_.size() - head && tail < input.size() - head &&
           before_[before_.size() - 1 - tail] == input[input.size() - 1 - tail])
      ++tail;
    const QString put = input.mid(head, input.size() - head - tail);
    const QString kept = head + tail == 0 ? without_refused(put, forbidden_).left(1) : QString();
    if (kept.isEmpty() && !put.isEmpty()) return false;
    input = input.left(head) + kept + input.right(tail);
    pos = static_cast<int>(head + kept.size());
    return true;
  }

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
