/*
 * Converts layout units to pixels (×7/32 across, ×1/4 down), rounding halves away from zero:
 * ux(100) = 716/32 = 22.
 */
#include "platform/ui/units.h"

namespace platform::ui {

int ux(int units) { return (units * 7 + (units >= 0 ? 16 : -16)) / 32; }
int uy(int units) { return (units + (units >= 0 ? 2 : -2)) / 4; }
QRect urect(int x, int y, int width, int height) { return {ux(x), uy(y), ux(width), uy(height)}; }

}  // namespace platform::ui
