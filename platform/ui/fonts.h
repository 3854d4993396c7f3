#pragma once
// The windows ask for their faces by the names they were designed with
// ("宋体", "Arial"); substitutions map those names to fonts installed here so
// every Chinese text renders.
#include <QFont>

namespace platform::ui {

void install_font_substitutions();

QFont song_font(int points = 9);  // "宋体"

}  // namespace platform::ui
