#include "wuqset/port_field.h"

#include <QLineEdit>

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
  // A text that is no number (only a read-back can put one here) counts as 0.
  bool ok = false;
  const int value = text().toInt(&ok);
  setText(QString::number(std::clamp((ok ? value : 0) + steps, 0, kLargest)));
}

QAbstractSpinBox::StepEnabled PortField::stepEnabled() const { return StepUpEnabled | StepDownEnabled; }

}  // namespace wuqset
