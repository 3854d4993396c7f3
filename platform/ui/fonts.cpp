#include "platform/ui/fonts.h"

#include <QStringList>

namespace platform::ui {
namespace {

// The CJK face the build installs first, then common others.
const QStringList kCjkFaces = {"WenQuanYi Zen Hei", "WenQuanYi Zen Hei Sharp", "Noto Sans CJK SC", "AR PL UMing CN"};

}  // namespace

void install_font_substitutions() {
  for (const char* name : {"宋体", "SimSun", "新宋体", "黑体", "Arial", "MS Sans Serif"})
    QFont::insertSubstitutions(QString::fromUtf8(name), kCjkFaces);
}

QFont song_font(int points) { return QFont(QStringLiteral("宋体"), points); }

}  // namespace platform::ui
