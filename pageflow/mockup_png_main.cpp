// Writes the eight screen pictures as PNG files (mockup-p1.png ...) into the
// folder given, for the documentation.
#include <QDir>
#include <QGuiApplication>
#include <cstdio>

#include "pageflow/mockups.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mockup_png FOLDER\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  for (int t = 1; t <= 8; ++t) {
    const QString file = dir.filePath(QStringLiteral("mockup-p%1.png").arg(t));
    if (!pageflow::mockup(pageflow::mockup_name(t)).save(file, "PNG")) {
      std::fprintf(stderr, "mockup_png: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
