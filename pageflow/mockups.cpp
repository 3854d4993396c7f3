/*
 * Paints the eight terminal screens with QPainter into 320 x 240 RGB32 images, one drawing
 * function per page type, and caches each image under its name on first request. Every draw_pN
 * starts with frame, which paints the whole image, then adds its own symbols, bands and sample
 * texts. The helpers that switch on antialiasing switch it off again before returning, so the
 * one-pixel rules and fills drawn after them stay on whole pixels. mockup finds the type by
 * comparing the name with each mockup_name, then draws it once.
 */
#include "pageflow/mockups.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <array>
#include <map>

namespace pageflow {
namespace {

// Colours the pictures share; the editors' fields are laid over these areas.
const QColor kText(200, 200, 200);
// kBody and kBodyLight alternate in the list rows; kOrange fills the prompt bands of P4, P5 and P7
// and the third P6 row.
const QColor kBody(15, 109, 57);
const QColor kBodyLight(18, 120, 64);
const QColor kStatusLine(150, 152, 152);
const QColor kRule(187, 189, 188);
const QColor kOrange(222, 146, 24);
const QColor kYellow(255, 246, 0);

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Sizes are in image pixels, not points, so text keeps its size in the picture whatever the
// screen.
QFont face(int pixels, bool bold = false) {
  QFont f(QStringLiteral("宋体"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  f.setStyleStrategy(QFont::PreferAntialias);
  return f;
}

void text_at(QPainter& p, const QRect& box, const QString& text, const QColor& colour, int pixels,
             Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, bool bold = false) {
  p.setPen(colour);
  p.setFont(face(pixels, bold));
  p.drawText(box, static_cast<int>(align), text);
}

// A band of rows `top` ... `bottom` shading from dark grey to black.
void dark_bar(QPainter& p, int top, int bottom) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, QColor(88, 88, 88));
  g.setColorAt(1, QColor(0, 0, 0));
  p.fillRect(QRect(0, top, kWidth, bottom - top + 1), g);
}

// Both ends are included: hline(p, 23, 0, 319, c) fills all 320 pixels of row 23.
void hline(QPainter& p, int y, int x0, int x1, const QColor& c) { p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c); }
void vline(QPainter& p, int x, int y0, int y1, const QColor& c) { p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c); }

void signal_symbol(QPainter& p) {
  p.setPen(QPen(kText, 1));
  p.drawLine(2, 4, 10, 4);  // antenna: a V over a mast
  p.drawLine(2, 4, 6, 9);
  p.drawLine(10, 4, 6, 9);
  p.drawLine(6, 4, 6, 19);
  // Bars are 4, 8, 12 and 16 pixels high at x 12, 16, 20 and 24, each ending on row 18, so they
  // rise left to right from a common base.
  for (int i = 0; i < 4; ++i) {
    const int h = 4 + 4 * i;
    p.fillRect(QRect(12 + 4 * i, 19 - h, 3, h), kText);
  }
}

// The status bar covers rows 0 to 22 with a grey rule on row 23. With soft_keys, a second bar
// fills rows 219 to 239 under a rule on row 218, with a label at each end and dividers at x 59 and
// 262.
void frame(QPainter& p, const QString& title, bool soft_keys) {
  p.fillRect(QRect(0, 0, kWidth, kHeight), kBody);
  dark_bar(p, 0, 22);
  hline(p, 23, 0, kWidth - 1, kStatusLine);
  signal_symbol(p);
  text_at(p, QRect(34, 2, 140, 19), title, kText, 14);
  text_at(p, QRect(200, 2, 114, 19), QStringLiteral("11-11-11 12:12"), kText, 12, Qt::AlignRight | Qt::AlignVCenter);
  if (!soft_keys) return;
  hline(p, 218, 0, kWidth - 1, QColor(220, 220, 220));
  dark_bar(p, 219, 239);
  text_at(p, QRect(10, 220, 36, 19), QStringLiteral("确定"), kText, 16);
  text_at(p, QRect(273, 220, 35, 19), QStringLiteral("取消"), kText, 16);
  vline(p, 59, 221, 237, kText);
  vline(p, 262, 221, 237, kText);
}

void magnifier(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::white, 2));
  p.drawEllipse(QRect(294, 31, 11, 11));
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(304, 42, 309, 48);
  p.setRenderHint(QPainter::Antialiasing, false);
}

// P1, P2 and P3: a search row over a list of seven numbered rows.
void item_list(QPainter& p, const QString& code_label, const QString& sample1, const QString& sample2) {
  frame(p, QStringLiteral("功能1"), true);
  text_at(p, QRect(8, 28, 80, 24), code_label, kText, 14);
  p.fillRect(QRect(89, 28, 196, 24), Qt::white);
  p.setPen(kRule);
  // The outline rectangle is one pixel smaller than the 196 x 24 fill because a one-pixel pen
  // outline covers width + 1 by height + 1 pixels; both end at x 284, y 51.
  p.drawRect(QRect(89, 28, 195, 23));
  magnifier(p);
  hline(p, 55, 0, kWidth - 1, kRule);

  const int left = 5, right = 315, top = 61, head_bottom = 82, bottom = 212;
  const int rows = 7;
  for (int r = 0; r < rows; ++r) {
    // The 130 rows between the header rule (82) and the bottom (212) are shared out by integer
    // division. Row 0 covers 83 to 100, row 1 covers 101 to 119 and row 6 covers 194 to 212, so
    // heights differ by one pixel at most and the last row ends exactly at the bottom.
    const int y0 = head_bottom + 1 + (bottom - head_bottom) * r / rows;
    const int y1 = head_bottom + (bottom - head_bottom) * (r + 1) / rows;
    p.fillRect(QRect(left, y0, right - left + 1, y1 - y0 + 1), r % 2 == 0 ? kBodyLight : kBody);
    hline(p, y1, left, right, kRule);
    const QRect row(left, y0, right - left, y1 - y0);
    // The row box spans x 5 to 314. Moving its right edge by 38 - 315 = -277 leaves 5 to 37, the
    // No. column left of the rule at x 38.
    text_at(p, row.adjusted(0, 0, 38 - right, 0), QString::number(r + 1), kText, 12, Qt::AlignCenter);
    if (r < 2) {
      text_at(p, QRect(40, y0, 40, y1 - y0), QStringLiteral("000%1").arg(r + 1), kText, 12);
      text_at(p, QRect(84, y0, 220, y1 - y0), r == 0 ? sample1 : sample2, kText, 12);
    }
  }
  text_at(p, QRect(left, top, 33, head_bottom - top), QStringLiteral("No."), kText, 12, Qt::AlignCenter);
  text_at(p, QRect(40, top, 40, head_bottom - top), QStringLiteral("代码"), kText, 12);
  text_at(p, QRect(84, top, 200, head_bottom - top), QStringLiteral("名称"), kText, 12);
  p.setPen(kRule);
  // As with the search field, the outline rectangle is one pixel short so that its edges fall on x
  // 315 and y 212.
  p.drawRect(QRect(left, top, right - left, bottom - top));
  hline(p, head_bottom, left, right, kRule);
  vline(p, 38, top, bottom, kRule);
  vline(p, 80, top, bottom, kRule);
}

void band(QPainter& p, int top, int bottom, const QColor& c) { p.fillRect(QRect(0, top, kWidth, bottom - top + 1), c); }

void card_symbol(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(140, 140, 140));
  p.drawRoundedRect(QRectF(124, 63, 49, 49), 10, 10);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(136, 99), 3.5, 3.5);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
  for (int i = 1; i <= 3; ++i) {
    const double r = 9.0 * i;
    // Qt angles are in sixteenths of a degree, counter-clockwise from three o'clock. Each arc
    // therefore runs from 5 to 85 degrees: three waves of radius 9, 18 and 27 opening up and to
    // the right from the dot at (136, 99).
    p.drawArc(QRectF(136 - r, 99 - r, 2 * r, 2 * r), 5 * 16, 80 * 16);
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

void pencil_and_ruler(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  // save and restore bracket the translation and rotations, so later drawing is in image
  // coordinates again. The origin moves to (60, 76), the ruler lies at -45 degrees and, after a
  // further 90, the pencil lies at 45, crossing it there.
  p.save();
  p.translate(60, 76);
  p.rotate(-45);
  p.fillRect(QRectF(-36, -7, 72, 14), QColor(230, 200, 90));  // ruler
  p.setPen(QPen(QColor(90, 70, 20), 1));
  for (int x = -32; x <= 32; x += 6) p.drawLine(QPointF(x, -7), QPointF(x, x % 12 == 0 ? -1 : -3));
  p.rotate(90);
  p.fillRect(QRectF(-30, -5, 50, 10), QColor(240, 120, 40));  // pencil body
  QPolygonF tip;
  tip << QPointF(20, -5) << QPointF(32, 0) << QPointF(20, 5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(240, 220, 180));
  p.drawPolygon(tip);
  p.restore();
  p.setRenderHint(QPainter::Antialiasing, false);
}

void prompt_line(QPainter& p, int y, const QString& label) {
  const QColor dim(120, 150, 130);
  text_at(p, QRect(110, y, 44, 13), label, dim, 12);
  for (int x = 156; x <= 278; x += 4) p.fillRect(QRect(x, y + 10, 2, 2), dim);
}

// A person: head with cap, body in a uniform.
void person(QPainter& p, int x, int y, const QColor& uniform, bool skirt, bool silhouette) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  const QColor skin = silhouette ? QColor(40, 40, 40) : QColor(245, 210, 170);
  const QColor cloth = silhouette ? QColor(40, 40, 40) : uniform;
  p.setBrush(skin);
  p.drawEllipse(QRectF(x + 9, y + 6, 14, 14));
  if (!silhouette) {
    p.setBrush(uniform.darker(130));
    p.drawChord(QRectF(x + 8, y + 3, 16, 12), 0, 180 * 16);
  }
  p.setBrush(cloth);
  QPolygonF body;
  // A skirt widens from 16 pixels at the shoulders to 28 at the hem; otherwise the body is a
  // 20-pixel-wide rectangle, 24 rows tall in both cases.
  if (skirt)
    body << QPointF(x + 8, y + 22) << QPointF(x + 24, y + 22) << QPointF(x + 30, y + 46) << QPointF(x + 2, y + 46);
  else
    body << QPointF(x + 6, y + 22) << QPointF(x + 26, y + 22) << QPointF(x + 26, y + 46) << QPointF(x + 6, y + 46);
  p.drawPolygon(body);
  p.setRenderHint(QPainter::Antialiasing, false);
}

void key_name(QPainter& p, int top, const QString& key) {
  QPainterPath path;
  QFont f = face(22, true);
  f.setFamily(QStringLiteral("Arial"));
  // addText puts the baseline at top + 36. The path is outlined in purple and filled white, so the
  // key reads as outlined bold 22-pixel letters.
  path.addText(8, top + 36, f, key);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(150, 60, 200), 2));
  p.setBrush(Qt::white);
  p.drawPath(path);
  p.setRenderHint(QPainter::Antialiasing, false);
}

void globe_with_plug(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 230, 255), 2));
  p.setBrush(QColor(40, 120, 200));
  const QRectF g(112, 62, 58, 58);
  p.drawEllipse(g);
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(g.adjusted(14, 0, -14, 0));
  p.drawLine(QPointF(g.left(), g.center().y()), QPointF(g.right(), g.center().y()));
  p.drawLine(QPointF(g.center().x(), g.top()), QPointF(g.center().x(), g.bottom()));
  p.setPen(QPen(QColor(40, 40, 40), 3));
  p.drawLine(QPointF(160, 112), QPointF(176, 128));
  p.drawLine(QPointF(176, 128), QPointF(185, 137));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(170, 170, 170));
  p.drawRect(QRectF(168, 116, 12, 12));
  p.setRenderHint(QPainter::Antialiasing, false);
}

void shield(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath s;
  s.moveTo(17, 40);
  s.lineTo(37, 38);
  s.lineTo(57, 40);
  s.cubicTo(57, 65, 47, 78, 37, 85);
  s.cubicTo(27, 78, 17, 65, 17, 40);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(210, 30, 30));
  p.drawPath(s);
  p.fillRect(QRectF(33, 48, 8, 26), Qt::white);
  p.fillRect(QRectF(24, 57, 26, 8), Qt::white);
  p.setRenderHint(QPainter::Antialiasing, false);
}

void draw_p1(QPainter& p) { item_list(p, QStringLiteral("项目代码:"), QStringLiteral("洗衣服务"), QStringLiteral("叫醒服务")); }
void draw_p2(QPainter& p) { item_list(p, QStringLiteral("商品代码:"), QStringLiteral("矿泉水"), QStringLiteral("水果拼盘")); }
void draw_p3(QPainter& p) { item_list(p, QStringLiteral("呼叫代码:"), QStringLiteral("呼叫服务员"), QStringLiteral("呼叫保洁")); }

void draw_p4(QPainter& p) {
  frame(p, QStringLiteral("功能1"), false);
  card_symbol(p);
  band(p, 155, 204, kOrange);
  text_at(p, QRect(0, 155, kWidth, 50), QStringLiteral("请刷员工卡..."), kText, 20, Qt::AlignCenter);
}

void draw_p5(QPainter& p) {
  frame(p, QStringLiteral("功能1"), true);
  pencil_and_ruler(p);
  prompt_line(p, 65, QStringLiteral("Text1"));
  prompt_line(p, 95, QStringLiteral("Text2"));
  band(p, 136, 185, kOrange);
  text_at(p, QRect(41, 148, 60, 26), QStringLiteral("Text3:"), QColor(245, 245, 245), 14);
  p.fillRect(QRect(109, 148, 163, 26), Qt::white);
  p.setPen(QColor(21, 151, 212));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(109, 148, 162, 25));
}

void draw_p6(QPainter& p) {
  frame(p, QStringLiteral("安排人数"), true);
  struct Row {
    int top;
    QColor colour;
    const char* key;
    const char* text;
    bool skirt, silhouette;
  };
  // Bands start at rows 32, 94 and 157 and each covers 55 rows (top to top + 54); only the third
  // row's person is a silhouette.
  const std::array<Row, 3> rows{{{32, QColor(26, 167, 89), "F1", "女技师人数:", true, false},
                                 {94, QColor(30, 120, 185), "F2", "男技师人数:", false, false},
                                 {157, kOrange, "F3", "无限性别人数:", false, true}}};
  for (const Row& r : rows) {
    band(p, r.top, r.top + 54, r.colour);
    key_name(p, r.top + 4, QString::fromLatin1(r.key));
    vline(p, 41, r.top + 6, r.top + 48, QColor(230, 230, 230));
    person(p, 50, r.top + 4, QColor(20, 130, 60), r.skirt, r.silhouette);
    const QString label = QString::fromUtf8(r.text);
    text_at(p, QRect(92, r.top, 150, 55), label, kText, 16);
    // The yellow count starts 4 pixels after the label, which is measured in the same 16-pixel
    // face it is drawn in: label at x 92, count at 96 + width.
    const int w = QFontMetrics(face(16)).horizontalAdvance(label);
    text_at(p, QRect(96 + w, r.top, 40, 55), QStringLiteral("0"), kYellow, 18, Qt::AlignLeft | Qt::AlignVCenter, true);
  }
}

void draw_p7(QPainter& p) {
  frame(p, QStringLiteral("功能1"), false);
  globe_with_plug(p);
  band(p, 156, 205, kOrange);
  text_at(p, QRect(54, 156, 237, 50), QStringLiteral("正在处理数据，请稍等......"), QColor(189, 189, 189), 16);
}

void draw_p8(QPainter& p) {
  frame(p, QStringLiteral("功能1"), false);
  shield(p);
  text_at(p, QRect(70, 50, 120, 25), QStringLiteral("成功完成。"), kText, 21);
  p.setPen(QColor(194, 192, 192));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(17, 94, 285, 127));
  const QString sample = QStringLiteral("在这里显示PC机返回的信息，遇到回车符将换行，超过15个字也换行。");
  // The sample is cut into lines of 15 characters, each 22 pixels below the last from y 104. The
  // loop stops once line * 15 reaches the length, so a 32-character text gives lines of 15, 15 and
  // 2.
  for (int line = 0; line * 15 < sample.size(); ++line)
    text_at(p, QRect(33, 104 + 22 * line, 260, 20), sample.mid(line * 15, 15), kText, 16);
}

using Draw = void (*)(QPainter&);
// kDraw[t - 1] draws page type t, so this order must match mockup_name's.
constexpr std::array<Draw, 8> kDraw{draw_p1, draw_p2, draw_p3, draw_p4, draw_p5, draw_p6, draw_p7, draw_p8};

// The picture of page type 1 ... 8, drawn afresh.
QImage draw_mockup(int type) {
  // The image's pixels start undefined; every draw function begins with frame filling the whole
  // image, so none are left that way.
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  QPainter p(&image);
  kDraw[static_cast<std::size_t>(type - 1)](p);
  return image;
}

}  // namespace

QString mockup_name(int type) {
  static const std::array<const char*, 8> names{"选服务项目UI.gif", "选商品项目UI.gif", "选呼叫服务UI.gif", "刷卡UI.gif",
                                                "输入UI.gif",       "按排人数UI.GIF",   "提交数据UI.gif",   "返回信息提示UI.gif"};
  if (type < 1 || type > 8) return {};
  return QString::fromUtf8(names[static_cast<std::size_t>(type - 1)]);
}

const QImage& mockup(const QString& name) {
  // Images drawn so far, by name; std::map keeps the returned references valid when later names
  // are added.
  static std::map<QString, QImage> drawn;
  static const QImage none;
  auto it = drawn.find(name);
  if (it != drawn.end()) return it->second;
  for (int t = 1; t <= 8; ++t)
    if (mockup_name(t) == name) return drawn.emplace(name, draw_mockup(t)).first->second;
  return none;
}

}  // namespace pageflow
