#pragma once
// The program's icon, drawn here: a green and a red document joined by a
// yellow line. The build writes it beside the program as room_drap.ico
// (16 x 16 and 32 x 32, 256 colours); the window loads it from there.
#include <QByteArray>
#include <QImage>

namespace wuqset {

inline constexpr char kIconFile[] = "room_drap.ico";

// The picture at `size` x `size` pixels (a multiple of 16), transparent
// around the documents, drawn from the colours of its palette only.
QImage draw_room_drap(int size);

// The icon file: both sizes as 8-bit palette images with transparency masks.
QByteArray room_drap_ico();

}  // namespace wuqset
