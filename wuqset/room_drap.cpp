/*
 * Draws the program icon with QPainter on a 16-unit grid scaled to the requested size, then packs
 * the 16- and 32-pixel pictures into one ICO file. Each picture becomes an 8-bit palette bitmap:
 * every pixel is looked up in the fixed six-colour table, and a transparent pixel writes index 0
 * and sets its bit in the mask. The directory in front holds each image's size and its offset in
 * the file.
 */
#include "wuqset/room_drap.h"

#include <QHash>
#include <QPainter>
#include <QPolygonF>

#include <array>
#include <cstdint>
#include <vector>

namespace wuqset {

namespace {

constexpr std::array<QRgb, 6> kColours = {
    qRgb(0, 0, 0),        // outline (also what transparent pixels hold)
    qRgb(0, 176, 80),     // green document
    qRgb(0, 110, 50),     // its folded corner
    qRgb(224, 32, 32),    // red document
    qRgb(150, 20, 20),    // its folded corner
    qRgb(255, 220, 0),    // the line between them
};
// An 8-bit image carries a 256-entry palette; entries past the six colours are written black.
constexpr int kPaletteSize = 256;

// A document with its top-right corner folded, at (x, y) in a 16-grid.
void document(QPainter& p, qreal f, qreal x, qreal y, QRgb body, QRgb fold) {
  // The top edge stops two units short and a diagonal cuts down to the right edge, leaving a page
  // 7 units wide and 9 tall.
  const QPolygonF page({{x, y}, {x + 5, y}, {x + 7, y + 2}, {x + 7, y + 9}, {x, y + 9}});
  const QPolygonF corner({{x + 5, y}, {x + 5, y + 2}, {x + 7, y + 2}});
  // Grid to pixels: at size 32, f is 2, so the corner (8.5, 6.5) lands at (17, 13).
  auto scaled = [f](const QPolygonF& poly) {
    QPolygonF out;
    for (const QPointF& pt : poly) out << pt * f;
    return out;
  };
  p.setPen(QPen(QColor(kColours[0]), 1));
  p.setBrush(QColor(body));
  p.drawPolygon(scaled(page));
  p.setBrush(QColor(fold));
  p.drawPolygon(scaled(corner));
}

// Little-endian, as the icon format stores numbers.
void put16(QByteArray& out, int v) {
  out.append(static_cast<char>(v & 0xff));
  out.append(static_cast<char>((v >> 8) & 0xff));
}

void put32(QByteArray& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((v >> (8 * i)) & 0xff));
}

// One image of the icon file: header, palette, pixel indices and the
// transparency mask, both bottom-up in rows padded to four bytes.
QByteArray dib(const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  QHash<QRgb, int> index;
  for (int i = 0; i < static_cast<int>(kColours.size()); ++i) index.insert(kColours[static_cast<std::size_t>(i)], i);

  // Index rows round up to four bytes and mask rows to 32 bits: width 16 gives 16 and 4 bytes,
  // width 33 gives 36 and 8.
  const int pixel_row = (w + 3) / 4 * 4;
  const int mask_row = ((w + 31) / 32) * 4;
  QByteArray out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(w));
  put32(out, static_cast<std::uint32_t>(2 * h));  // the pixels and the mask
  put16(out, 1);
  put16(out, 8);
  put32(out, 0);
  // For 16 pixels: (16 + 4) * 16 = 320 bytes of indices and mask.
  put32(out, static_cast<std::uint32_t>((pixel_row + mask_row) * h));
  put32(out, 0);
  put32(out, 0);
  put32(out, kPaletteSize);
  put32(out, 0);
  // Each entry is blue, green, red, then a zero byte.
  for (int i = 0; i < kPaletteSize; ++i) {
    const QRgb c = i < static_cast<int>(kColours.size()) ? kColours[static_cast<std::size_t>(i)] : qRgb(0, 0, 0);
    out.append(static_cast<char>(qBlue(c)));
    out.append(static_cast<char>(qGreen(c)));
    out.append(static_cast<char>(qRed(c)));
    out.append('\0');
  }
  QByteArray mask;
  // Rows run from the bottom of the picture up.
  for (int y = h - 1; y >= 0; --y) {
    QByteArray bits(mask_row, '\0');
    for (int x = 0; x < pixel_row; ++x) {
      const QRgb px = x < w ? image.pixel(x, y) : 0;
      const bool clear = x >= w || qAlpha(px) == 0;
      // Alpha is dropped before the lookup; a colour missing from the palette falls back to index
      // 0.
      out.append(static_cast<char>(clear ? 0 : index.value(qRgb(qRed(px), qGreen(px), qBlue(px)), 0)));
      // Most significant bit first: x = 9 sets 0x40 in byte 1. Padding columns get index 0 but no
      // mask bit.
      if (clear && x < w) bits[x / 8] = static_cast<char>(bits[x / 8] | (0x80 >> (x % 8)));
    }
    mask += bits;
  }
  return out + mask;
}

}  // namespace

QImage draw_room_drap(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const qreal f = size / 16.0;
  QPainter p(&image);
  // Without antialiasing no blended colours appear, so every opaque pixel keeps a palette colour.
  p.setRenderHint(QPainter::Antialiasing, false);
  // The line first, so that the documents cover its ends.
  p.setPen(QPen(QColor(kColours[5]), f, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPolyline(QPolygonF({QPointF(4, 9) * f, QPointF(4, 12) * f, QPointF(9, 12) * f}));
  document(p, f, 0.5, 0.5, kColours[1], kColours[2]);
  document(p, f, 8.5, 6.5, kColours[3], kColours[4]);
  return image;
}

QByteArray room_drap_ico() {
  const std::vector<QImage> images = {draw_room_drap(16), draw_room_drap(32)};
  QByteArray head;
  put16(head, 0);
  put16(head, 1);  // an icon
  put16(head, static_cast<int>(images.size()));
  QByteArray body;
  // Image data begins after the 6-byte header and one 16-byte entry per image: 6 + 2 * 16 = 38.
  const int first = 6 + 16 * static_cast<int>(images.size());
  for (const QImage& image : images) {
    const QByteArray d = dib(image);
    // Width and height are single bytes; 16 and 32 fit.
    head.append(static_cast<char>(image.width()));
    head.append(static_cast<char>(image.height()));
    head.append('\0');  // 256 colours
    head.append('\0');
    put16(head, 1);
    put16(head, 8);
    put32(head, static_cast<std::uint32_t>(d.size()));
    put32(head, static_cast<std::uint32_t>(first + body.size()));
    body += d;
  }
  return head + body;
}

}  // namespace wuqset
