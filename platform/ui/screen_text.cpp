#include "platform/ui/screen_text.h"

#include <QByteArray>

#include <algorithm>

#include "platform/codec.h"

namespace platform::ui {

QString to_screen(std::string_view gbk) {
  // Plain ASCII (most datagrams) reads the same in GBK: no converter needed.
  if (std::all_of(gbk.begin(), gbk.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(gbk.data(), static_cast<qsizetype>(gbk.size()));
  const std::string utf8 = codec::gbk_to_utf8(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString to_screen_cell(std::string_view gbk) {
  // A GBK character is one byte below 0x81, else a lead byte and a trail byte.
  std::size_t end = 0;
  for (std::size_t chars = 0; end < gbk.size() && chars < cell_chars; ++chars)
    end += static_cast<unsigned char>(gbk[end]) >= 0x81 ? 2 : 1;
  if (end >= gbk.size()) return to_screen(gbk);
  return to_screen(gbk.substr(0, end)) + QChar(0x2026);
}

std::string from_screen(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return codec::utf8_to_gbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::string from_screen_keeping(const QString& text, std::string_view stored) {
  return text == to_screen(stored) ? std::string(stored) : from_screen(text);
}

bool gbk_can_hold(const QString& text) {
  // Half a surrogate pair is no character; UTF-8 would make it "?", which GBK
  // holds.
  if (!text.isValidUtf16()) return false;
  const QByteArray utf8 = text.toUtf8();
  return codec::gbk_holds_utf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace platform::ui
