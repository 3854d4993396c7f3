#pragma once
// The windows' sizes and places are designed in layout units. The terminal
// screen pictures (320 x 240 pixels) measure 1463 x 960 units, so a pixel is
// 32/7 units across and 4 units down; the same scale serves everywhere else.
#include <QRect>

namespace platform::ui {

int ux(int units);  // units across -> pixels, rounded to nearest
int uy(int units);  // units down -> pixels, rounded to nearest
// A place and size given in units, in pixels.
QRect urect(int x, int y, int width, int height);

}  // namespace platform::ui
