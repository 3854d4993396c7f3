#pragma once
// The real main window on a menu file in a folder of its own, with short
// reply waits, message boxes recorded, and controls found by objectName.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "platform/ui/message.h"
#include "tests/support/program_window.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/w_main.h"

namespace wuqmenu {

inline const std::string kHeadingLine = "seq\tfn1\tfn2\tmenuitem\tprogdata\r\n";

class WindowRig {
 public:
  // `file`: the menu file's bytes, or nullptr for none.
  explicit WindowRig(const char* file = nullptr) : WindowRig(file ? std::string(file) : std::string(), file != nullptr) {}
  WindowRig(const std::string& file, bool has_file = true, const QString& in = QString())
      : folder(in.isEmpty() ? dir.path() : in) {
    if (has_file) write(file);
    win = std::make_unique<w_main>(w_main::Options{wuqtest::short_waits(wuq::WuqVariant::wuqmenu()), folder});
  }

  QString path() const { return menu_file_path(folder); }
  void write(const std::string& bytes) const {
    QFile f(path());
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  }
  std::string file() const {
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly)) return "<no file>";
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
  }

  template <class T>
  T* control(const char* name) const {
    return win->findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir dir;
  QString folder;  // of the menu file: `dir` unless given
  platform::ui::MessageRecorder messages;
  std::unique_ptr<w_main> win;
};

}  // namespace wuqmenu
