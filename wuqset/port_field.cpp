#include "wuqset/port_field.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>

namespace wuqset {

namespace {
constexpr int kDigits = 5;
constexpr int kLargest = 99999;  // the most five digits hold
}  // namespace

PortField::PortField(QWidget* parent) : QAbstractSpinBox(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lineEdit()->setMaxLength(kDigits);
}

void PortField::setText(const QString& text) {
  // The length limit is for typing; setText would cut a longer text to it.
  lineEdit()->setMaxLength(std::max(kDigits, static_cast<int>(text.size())));
  lineEdit()->setText(text);
}

QValidator::State PortField::validate(QString& input, int&) const {
  if (input.size() > kDigits) return QValidator::Invalid;
  for (const QChar c : input)
    if (c < u'0' || c > u'9') return QValidator::Invalid;
  return QValidator::Acceptable;
}

void PortField::stepBy(int steps) {
  // Qt asks for no step at all on a sideways scroll or a touchpad's part of a
  // notch: the text stays as shown, also one the port checks would refuse.
  if (steps == 0) return;
  // A read-back may show any text here. A number above 99999 (a switch may
  // report 123456 or 2147483647) steps from 99999, a negative one from 0,
  // and a text that is no number at all (empty, "1.5") counts as 0. Clamped
  // before the step, so no step on it can overflow.
  const QString shown = text().trimmed();
  bool ok = false;
  const qlonglong number = shown.toLongLong(&ok);
  long long value = 0;
  if (ok) {
    value = std::clamp<long long>(number, 0, kLargest);
  } else if (static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$")); digits.match(shown).hasMatch()) {
    value = shown.startsWith(u'-') ? 0 : kLargest;  // too many digits for any integer
  }
  setText(QString::number(std::clamp<long long>(value + steps, 0, kLargest)));
}

QAbstractSpinBox::StepEnabled PortField::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

}  // namespace wuqset
