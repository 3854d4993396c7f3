#include "platform/ui/screen_text.h"

#include <QByteArray>

#include "platform/codec.h"

namespace platform::ui {

QString to_screen(std::string_view gbk) {
  const std::string utf8 = codec::gbk_to_utf8(gbk);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string from_screen(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return codec::utf8_to_gbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

bool gbk_can_hold(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return codec::gbk_holds_utf8(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace platform::ui
