#pragma once
// The port field em_15: up to five digits with spin buttons and no range of
// its own. Unlike a spin box it holds a text, not a number, so it can be
// empty and can show whatever port text a switch reports; the buttons that
// use the port check it (1 to 65535) when they read it.
#include <QAbstractSpinBox>
#include <QString>

namespace wuqset {

class PortField : public QAbstractSpinBox {
 public:
  explicit PortField(QWidget* parent = nullptr);

  // Shown whole, also a text longer than five digits (a switch's report);
  // typing admits up to five digits.
  void setText(const QString& text);

  QValidator::State validate(QString& input, int& pos) const override;
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
};

}  // namespace wuqset
