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
class RefusingValidator : public QValidator {
 public:
  RefusingValidator(QString forbidden, QObject* parent) : QValidator(parent), forbidden_(std::move(forbidden)) {}

  State validate(QString& input, int& pos) const override {
    const QString kept = without_refused(input, forbidden_);
    if (kept.size() != input.size()) {
      pos = std::max(0, static_cast<int>(pos - (input.size() - kept.size())));
      input = kept;
    }
    return Acceptable;
  }

 private:
  QString forbidden_;
};

}  // namespace

QString without_refused(const QString& text, const QString& forbidden) {
  QString kept;
  kept.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // Surrogate pairs travel together: one character beyond the BMP.
    qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    const QString ch = text.mid(i, n);
    if (!forbidden.contains(ch) && gbk_can_hold(ch)) kept += ch;
    i += n - 1;
  }
  return kept;
}

void refuse_characters(QLineEdit* edit, const QString& forbidden) {
  edit->setValidator(new RefusingValidator(forbidden, edit));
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
