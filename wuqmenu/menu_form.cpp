#include "wuqmenu/menu_form.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <limits>

#include "platform/ui/fonts.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_filter.h"
#include "platform/ui/units.h"

namespace wuqmenu {

using platform::ui::urect;

namespace {

QLabel* label(QWidget* parent, const char* name, const char* text, int y) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setObjectName(name);
  l->setTextFormat(Qt::PlainText);
  l->setGeometry(urect(55, y, 347, 56));
  return l;
}

QString shown(const platform::Nullable<std::string>& value) { return value ? platform::ui::to_screen(*value) : QString(); }

void set_grey(QWidget* w) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Text, Qt::gray);
  pal.setColor(QPalette::WindowText, Qt::gray);
  w->setPalette(pal);
}

}  // namespace

menu_form::menu_form(bool second_level, QWidget* parent) : QWidget(parent), second_level_(second_level) {
  setObjectName("dw_1");
  setFont(platform::ui::song_font(9));
  auto* box = new QGroupBox(this);
  box->setObjectName("gb_1");
  box->setGeometry(second_level ? urect(32, 4, 1577, 796) : urect(32, 0, 1568, 792));
  box->lower();

  // The lines top to bottom, each a label with its field.
  const int line[4] = {second_level ? 56 : 52, second_level ? 188 : 180, second_level ? 320 : 308, second_level ? 448 : 436};
  if (second_level) {
    label(this, "fn1_t", "一级菜单：", line[0]);
    parent_ = new QLabel(QStringLiteral("text"), this);
    parent_->setObjectName("t_2");
    parent_->setTextFormat(Qt::PlainText);
    parent_->setGeometry(urect(421, line[0], 1065, 76));
    set_grey(parent_);
    label(this, "t_1", "二级功能码：", line[1]);
    fn2_ = code_edit("fn2");
    fn2_->setGeometry(urect(421, line[1], 1065, 76));
  } else {
    label(this, "t_1", "菜单类型：", line[0]);
    kind_ = new QComboBox(this);
    kind_->setObjectName("fn2");
    kind_->addItem(QStringLiteral("功能菜单"), QStringLiteral("!"));
    kind_->addItem(QStringLiteral("有子菜单"), QStringLiteral("+"));
    kind_->setGeometry(urect(421, line[0], 1065, 76));
    connect(kind_, &QComboBox::activated, this, [this](int index) {
      row_.fn2 = platform::ui::from_screen(kind_->itemData(index).toString());
      emit edit_changed();
    });
    label(this, "fn1_t", "功能码：", line[1]);
    fn1_ = code_edit("fn1");
    fn1_->setGeometry(urect(421, line[1], 1065, 76));
  }
  label(this, "menuitem_t", "菜单名称：", line[2]);
  name_ = new QLineEdit(this);
  name_->setObjectName("menuitem");
  name_->setGeometry(urect(421, line[2], 1065, 76));
  // The name has no length limit of its own; Qt's default one (32767) would
  // cut a longer stored name at the first keystroke.
  name_->setMaxLength(std::numeric_limits<int>::max());
  platform::ui::refuse_characters(name_, platform::ui::control_characters());
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
    row_.menuitem = platform::ui::from_screen(text);
    emit edit_changed();
  });

  label(this, "progdata_t", "业务流程：", line[3]);
  flow_ = new QPlainTextEdit(this);
  flow_->setObjectName("progdata");
  flow_->setReadOnly(true);  // only the page-flow window changes the flow
  flow_->setGeometry(urect(421, line[3], 1065, 296));
  set_grey(flow_);
  auto* button = new QPushButton(QStringLiteral("设置流程"), this);
  button->setObjectName("b_1");
  button->setGeometry(urect(105, 528, 270, 196));
  connect(button, &QPushButton::clicked, this, &menu_form::buttonclicked);

  // Tab order: menu type or code first, then the other code, name, flow.
  if (kind_) setTabOrder(kind_, fn1_);
  setTabOrder(second_level ? static_cast<QWidget*>(fn2_) : fn1_, name_);
  setTabOrder(name_, flow_);
  // Focus given to the form goes to its first field.
  setFocusProxy(kind_ ? static_cast<QWidget*>(kind_) : fn2_);
  show_row();
}

QLineEdit* menu_form::code_edit(const char* name) {
  // One character; typed letters become capitals.
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  platform::ui::refuse_characters(edit, platform::ui::control_characters(), platform::ui::Holds::one_character);
  const bool first = std::string_view(name) == "fn1";
  connect(edit, &QLineEdit::textEdited, this, [this, edit, first](const QString& text) {
    QString upper = text;
    for (QChar& c : upper)
      if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 'a' + 'A');
    if (upper != text) edit->setText(upper);
    (first ? row_.fn1 : row_.fn2) = platform::ui::from_screen(upper);
    emit edit_changed();
  });
  return edit;
}

void menu_form::set_row(const MenuItem& row) {
  row_ = row;
  show_row();
}

void menu_form::set_progdata(const std::string& flow) {
  row_.progdata = flow;
  flow_->setPlainText(platform::ui::to_screen(flow));
}

void menu_form::set_parent_name(const std::string& name) {
  if (parent_) parent_->setText(platform::ui::to_screen(name));
}

void menu_form::show_row() {
  if (kind_) kind_->setCurrentIndex(row_.fn2 ? kind_->findData(platform::ui::to_screen(*row_.fn2)) : -1);
  if (fn1_) platform::ui::set_stored_text(fn1_, shown(row_.fn1));
  if (fn2_) platform::ui::set_stored_text(fn2_, shown(row_.fn2));
  platform::ui::set_stored_text(name_, shown(row_.menuitem));
  flow_->setPlainText(shown(row_.progdata));
}

}  // namespace wuqmenu
