#include "pageflow/w_add_p.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <array>

#include "pageflow/designer_layout.h"
#include "pageflow/dw_pdlist.h"
#include "pageflow/editor_stack.h"
#include "pageflow/flow_text.h"
#include "platform/ui/dialogs.h"

namespace pageflow {
namespace {

// The radio column top to bottom: the captions read P1 ... P8 in order,
// although the buttons' names do not follow the types.
struct Choice {
  const char* name;
  const char* caption;
  int type;
};
constexpr std::array<Choice, 8> kChoices{{{"rb_1", "选择服务项目 （P1）", 1},
                                          {"rb_2", "选择商品信息 （P2）", 2},
                                          {"rb_4", "选择呼叫项目 （P3）", 3},
                                          {"rb_3", "请求刷卡 （P4）", 4},
                                          {"rb_6", "请求输入 （P5）", 5},
                                          {"rb_5", "选择人数 （P6）", 6},
                                          {"rb_7", "数据提交处理（P7）", 7},
                                          {"rb_8", "数据处理信息提示（P8）", 8}}};

}  // namespace

w_add_p::w_add_p(dw_pdlist* list, QWidget* parent) : QDialog(parent), list_(list) {
  setObjectName("w_add_p");
  setWindowTitle(QStringLiteral("选择业务"));
  const designer_parts parts = make_designer_parts(this);
  editors_ = parts.editors;
  auto* radios = new QVBoxLayout;
  types_ = new QButtonGroup(this);
  for (const Choice& c : kChoices) {
    auto* rb = new QRadioButton(QString::fromUtf8(c.caption), parts.group);
    rb->setObjectName(c.name);
    types_->addButton(rb, c.type);
    radios->addWidget(rb);
    rb->setVisible(c.type != 8);  // nothing ever offers P8
  }
  radios->addStretch();
  lay_out_designer(this, parts, radios, {});

  types_->button(1)->setChecked(true);
  editors_->show_only(1);
  // Texts typed into an editor stay while another type is looked at.
  connect(types_, &QButtonGroup::idToggled, this, [this](int type, bool on) {
    if (on) editors_->show_only(type);
  });
  connect(parts.ok, &QPushButton::clicked, this, &w_add_p::ok);
  platform::ui::make_response_window(this);
}

void w_add_p::ok() {
  const int type = types_->checkedId();
  if (type < 1 || type > 7) return;  // P8 has no entry to build
  std::vector<std::string> fields;
  if (type != 6) editors_->editor(type)->of_getdata(fields);
  added_row_ = list_->append(marker(type), build_entry(type, fields));
  accept();
}

}  // namespace pageflow
