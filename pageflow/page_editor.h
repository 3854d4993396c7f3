#pragma once
// The page editors uo_p1 ... uo_p8: a picture of the terminal's screen for
// one page type (p_1) with single-line edits (sle_1 ... sle_4) laid exactly
// over the places whose texts belong to the page. One class; the eight
// differ only in the description of their edits (page_editor.cpp).
//
// Fields travel as GBK texts, element 0 being the page's first field.
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QLineEdit;

namespace pageflow {

class page_editor : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 239;

  explicit page_editor(int type, QWidget* parent = nullptr);
  ~page_editor() override;

  int page_type() const { return type_; }

  // Sets every edit from its field; a missing element empties the edit,
  // elements beyond the page's fields are ignored. Fires nothing. Returns 0.
  int of_setdata(const std::vector<std::string>& as_data);

  // Stores each edit's field in the element of that field, growing the array
  // as far as needed; other elements keep their values. An edit that shows
  // what of_setdata gave it (left alone, or changed and brought back) gives
  // back the very bytes it was set from, so a byte that is no GBK character,
  // shown as '?', survives; any other edit gives its text as GBK. Returns 0.
  int of_getdata(std::vector<std::string>& as_data) const;

  // Ends an edit in progress as leaving it would: each edit the user has
  // changed since it was last set or finished fires its signals now. For a
  // holder that is about to act without the edit losing the focus (a
  // keyboard shortcut, a change of page made in code).
  void finish_editing();

 signals:
  // The user changed a field that the page's holder watches (the P4 prompt,
  // any P5 field) and left it or pressed Enter.
  void yvt_change();
  // The user changed any field and left it or pressed Enter.
  void edited();

 private:
  struct Edit {
    QLineEdit* edit;
    int field;   // 0-based
    bool fires;  // yvt_change as well as edited
    QString since;  // the text as last set or finished
    bool changed;   // the user has made it differ from `since`
    std::string stored;  // the bytes of_setdata last set it from
  };
  void finished(Edit& e);

  int type_;
  std::vector<Edit> edits_;  // in field order
};

// The eight editors by their design names.
template <int Type>
class uo_p : public page_editor {
 public:
  explicit uo_p(QWidget* parent = nullptr) : page_editor(Type, parent) {}
};
using uo_p1 = uo_p<1>;
using uo_p2 = uo_p<2>;
using uo_p3 = uo_p<3>;
using uo_p4 = uo_p<4>;
using uo_p5 = uo_p<5>;
using uo_p6 = uo_p<6>;
using uo_p7 = uo_p<7>;
using uo_p8 = uo_p<8>;

}  // namespace pageflow
