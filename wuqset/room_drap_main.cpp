// Writes the program's icon file (build step): room_drap_ico OUTPUT_FILE
#include <QFile>

#include <cstdio>

#include "wuqset/room_drap.h"

int main(int argc, char** argv) {
  // Exactly one argument, the output path; anything else prints the usage and exits with 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: room_drap_ico OUTPUT_FILE\n");
    return 2;
  }
  QFile file(QString::fromLocal8Bit(argv[1]));
  const QByteArray ico = wuqset::room_drap_ico();
  // A short write counts as a failure and exits with 1.
  if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) {
    std::fprintf(stderr, "room_drap_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
