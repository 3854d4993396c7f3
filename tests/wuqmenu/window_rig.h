#pragma once
// The real main window on a menu file in a folder of its own, with short
// reply waits, message boxes recorded, and controls found by objectName.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/message.h"
#include "tests/pageflow/gui_helpers.h"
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

  // Shows the window and waits until it has the keyboard.
  void show_active() const {
    win->show();
    win->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(win.get()));
  }
  // Clicks a cell of `row` (numbered from 1) of the menu list.
  void click_row(int row, Qt::KeyboardModifiers keys = {}) const {
    auto* view = control<QTableView>("dw_1");
    const QRect cell = view->visualRect(view->model()->index(row - 1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, cell.center());
  }
  // The rows the menu list shows highlighted, numbered from 1.
  std::vector<long> highlighted() const {
    std::vector<long> rows;
    for (int r : pftest::highlighted_rows(control<QTableView>("dw_1"))) rows.push_back(r + 1);
    return rows;
  }

  QTemporaryDir dir;
  QString folder;  // of the menu file: `dir` unless given
  platform::ui::MessageRecorder messages;
  std::unique_ptr<w_main> win;
};

}  // namespace wuqmenu
