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

QLabel* label(QWidget* parent, const char* name, const QString& field, int y) {
  auto* l = new QLabel(field + QStringLiteral("："), parent);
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

menu_form::menu_form(MenuDialog which, QWidget* parent)
    : QWidget(parent), second_level_(kind_of(which).second_level) {
  setObjectName("dw_1");
  setFont(platform::ui::song_font(9));
  auto* box = new QGroupBox(this);
  box->setObjectName("gb_1");
  box->setGeometry(second_level_ ? urect(32, 4, 1577, 796) : urect(32, 0, 1568, 792));
  box->lower();

  // The lines top to bottom, each a label with its field.
  const int line[4] = {second_level_ ? 56 : 52, second_level_ ? 188 : 180, second_level_ ? 320 : 308,
                       second_level_ ? 448 : 436};
  if (second_level_) {
    label(this, "fn1_t", field_label(which, Column::fn1), line[0]);
    parent_ = new QLabel(QStringLiteral("text"), this);
    parent_->setObjectName("t_2");
    parent_->setTextFormat(Qt::PlainText);
    parent_->setGeometry(urect(421, line[0], 1065, 76));
    set_grey(parent_);
    label(this, "t_1", field_label(which, Column::fn2), line[1]);
    text_edit("fn2", fn2_)->setGeometry(urect(421, line[1], 1065, 76));
  } else {
    label(this, "t_1", field_label(which, Column::fn2), line[0]);
    kind_ = new QComboBox(this);
    kind_->setObjectName("fn2");
    kind_->addItem(QStringLiteral("功能菜单"), QStringLiteral("!"));
    kind_->addItem(QStringLiteral("有子菜单"), QStringLiteral("+"));
    kind_->setGeometry(urect(421, line[0], 1065, 76));
    connect(kind_, &QComboBox::activated, this, [this](int index) {
      given_.fn2 = platform::ui::from_screen(kind_->itemData(index).toString());
      emit edit_changed();
    });
    label(this, "fn1_t", field_label(which, Column::fn1), line[1]);
    text_edit("fn1", fn1_)->setGeometry(urect(421, line[1], 1065, 76));
  }
  label(this, "menuitem_t", field_label(which, Column::menuitem), line[2]);
  text_edit("menuitem", name_)->setGeometry(urect(421, line[2], 1065, 76));

  label(this, "progdata_t", field_label(which, Column::progdata), line[3]);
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
  if (kind_) setTabOrder(kind_, fn1_.edit);
  setTabOrder(second_level_ ? fn2_.edit : fn1_.edit, name_.edit);
  setTabOrder(name_.edit, flow_);
  // Focus given to the form goes to its first field.
  setFocusProxy(kind_ ? static_cast<QWidget*>(kind_) : fn2_.edit);
  show_row();
}

QLineEdit* menu_form::text_edit(const char* name, Field& field) {
  // A code is one character, a letter put in becoming a capital. The name
  // has no length limit of its own; Qt's default one (32767) would cut a
  // longer stored name at the first keystroke. The filter alone decides
  // what the edit takes: the edit's text is never set again behind it, which
  // would clear its undo and leave Qt judging the next change against a
  // text it never held.
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  const bool code = std::string_view(name) != "menuitem";
  if (!code) edit->setMaxLength(std::numeric_limits<int>::max());
  platform::ui::refuse_characters(edit, platform::ui::control_characters(),
                                  code ? platform::ui::Holds::one_capital : platform::ui::Holds::any_length);
  field.edit = edit;
  connect(edit, &QLineEdit::textEdited, this, [this, &field] {
    field.touched = true;
    emit edit_changed();
  });
  return edit;
}

std::optional<QString> menu_form::typed(const Field& field, const platform::Nullable<std::string>& given) {
  if (!field.edit || !field.touched) return std::nullopt;
  const QString text = field.edit->text();
  if (given && text == platform::ui::to_screen(*given)) return std::nullopt;
  return text;
}

FormRow menu_form::row() const {
  return {given_, typed(fn1_, given_.fn1), typed(fn2_, given_.fn2), typed(name_, given_.menuitem)};
}

void menu_form::set_row(const MenuItem& row) {
  given_ = row;
  show_row();
}

void menu_form::set_progdata(const std::string& flow) {
  given_.progdata = flow;
  flow_->setPlainText(platform::ui::to_screen(flow));
}

void menu_form::set_parent_name(const std::string& name) {
  if (parent_) parent_->setText(platform::ui::to_screen(name));
}

void menu_form::show_row() {
  if (kind_) kind_->setCurrentIndex(given_.fn2 ? kind_->findData(platform::ui::to_screen(*given_.fn2)) : -1);
  for (auto [field, value] : {std::pair{&fn1_, &given_.fn1}, {&fn2_, &given_.fn2}, {&name_, &given_.menuitem}}) {
    if (!field->edit) continue;
    platform::ui::set_stored_text(field->edit, shown(*value));
    field->touched = false;
  }
  flow_->setPlainText(shown(given_.progdata));
}

}  // namespace wuqmenu
