#include "pageflow/page_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <algorithm>
#include <limits>

#include "pageflow/mockups.h"
#include "platform/ui/screen_text.h"
#include "platform/ui/text_filter.h"

namespace pageflow {
namespace {

// One edit over the picture. Plain edits are white and borderless, sunk
// ones keep the system's lowered frame and colours.
struct EditSpec {
  const char* name;
  int field;  // 0-based
  QRect place;
  const char* face;
  int points;
  bool plain;
  bool fires;
};

// Each editor's edits in keyboard-focus order.
std::vector<EditSpec> edits_of(int type) {
  switch (type) {
    case 1: return {{"sle_1", 0, {34, 1, 140, 21}, "宋体", 9, false, false}};
    case 2: return {{"sle_1", 0, {30, 0, 100, 21}, "宋体", 9, false, false}};
    case 3: return {{"sle_1", 0, {33, 1, 131, 21}, "Arial", 12, false, false}};
    case 4:
      return {{"sle_1", 0, {34, 1, 139, 20}, "宋体", 9, false, false},
              {"sle_2", 1, {64, 168, 200, 24}, "宋体", 14, true, true}};
    case 5:
      return {{"sle_3", 1, {107, 58, 200, 58}, "宋体", 9, true, true},
              {"sle_2", 0, {32, 1, 157, 21}, "宋体", 9, true, true},
              {"sle_4", 2, {18, 149, 87, 24}, "宋体", 9, true, true}};
    case 7:
      return {{"sle_1", 0, {32, 1, 141, 21}, "宋体", 9, false, false},
              {"sle_2", 1, {30, 165, 254, 32}, "宋体", 9, false, false}};
    default: return {};
  }
}

// "$" separates pages in the flow text; the control characters, TAB (which
// separates fields) among them, are kept out of the menu file, which holds
// the flow.
QString refused_in_pages() { return QStringLiteral("$") + platform::ui::control_characters(); }

}  // namespace

page_editor::page_editor(int type, QWidget* parent) : QWidget(parent), type_(type) {
  setFixedSize(kWidth, kHeight);
  auto* picture = new QLabel(this);
  picture->setObjectName("p_1");
  picture->setGeometry(0, 0, 320, 240);
  picture->setPixmap(QPixmap::fromImage(mockup(mockup_name(type))));
  picture->setFocusPolicy(Qt::NoFocus);

  QWidget* previous = nullptr;
  for (const EditSpec& s : edits_of(type)) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(s.name);
    edit->setGeometry(s.place);
    // A page's texts have no length limit; Qt's default one (32767) would
    // cut a longer stored text on display and store the cut text back at
    // the first keystroke.
    edit->setMaxLength(std::numeric_limits<int>::max());
    QFont font(QString::fromUtf8(s.face), s.points);
    font.setBold(false);
    edit->setFont(font);
    if (s.plain) {
      edit->setFrame(false);
      QPalette pal = edit->palette();
      pal.setColor(QPalette::Base, Qt::white);
      pal.setColor(QPalette::Text, Qt::black);
      edit->setPalette(pal);
    }
    platform::ui::refuse_characters(edit, refused_in_pages());
    edit->raise();
    if (previous) setTabOrder(previous, edit);
    previous = edit;
    edits_.push_back({edit, s.field, s.fires, {}, false, {}});
  }
  std::sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.field < b.field; });
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    // The refusal rewrites the text and with it clears the edit's modified
    // flag, so a change is known from the user's edits, which are still
    // reported after the refusal, against the text the edit was left with.
    connect(edits_[i].edit, &QLineEdit::textEdited, this,
            [this, i](const QString& text) { edits_[i].changed = text != edits_[i].since; });
    connect(edits_[i].edit, &QLineEdit::editingFinished, this, [this, i] { finished(edits_[i]); });
  }
}

page_editor::~page_editor() {
  // The edits outlive this part of the object while the widget goes, and
  // losing the focus then must not reach it.
  for (const Edit& e : edits_) disconnect(e.edit, nullptr, this, nullptr);
}

int page_editor::of_setdata(const std::vector<std::string>& as_data) {
  for (Edit& e : edits_) {
    const auto k = static_cast<std::size_t>(e.field);
    // A stored text is shown whole, separators included.
    e.stored = k < as_data.size() ? as_data[k] : std::string();
    platform::ui::set_stored_text(e.edit, platform::ui::to_screen(e.stored));
    e.since = e.edit->text();
    e.changed = false;
  }
  return 0;
}

int page_editor::of_getdata(std::vector<std::string>& as_data) const {
  for (const Edit& e : edits_) {
    const auto k = static_cast<std::size_t>(e.field);
    if (as_data.size() <= k) as_data.resize(k + 1);
    // The whole page is written back when any one field changed; a field
    // the user did not change must not lose a byte it cannot show.
    as_data[k] = platform::ui::from_screen_keeping(e.edit->text(), e.stored);
  }
  return 0;
}

void page_editor::finish_editing() {
  for (Edit& e : edits_) finished(e);
}

void page_editor::finished(Edit& e) {
  if (!e.changed) return;
  e.changed = false;
  e.since = e.edit->text();
  if (e.fires) emit yvt_change();
  emit edited();
}

}  // namespace pageflow
