#pragma once
// The real main window on a menu file in a folder of its own, with short
// reply waits, message boxes recorded, and controls found by objectName.
#include <gtest/gtest.h>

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
#include "tests/wuqmenu/native_files.h"
#include "wuqmenu/menu_file.h"
#include "wuqmenu/w_main.h"

namespace wuqmenu {

inline const std::string kHeadingLine = "seq\tfn1\tfn2\tmenuitem\tprogdata\r\n";

class WindowRig {
 public:
  // How the window learns the folder of its menu file.
  enum class Told { folder, working_directory };

  // `file`: the menu file's bytes, or nullptr for none.
  explicit WindowRig(const char* file = nullptr) : WindowRig(file ? std::string(file) : std::string(), file != nullptr) {}
  // In `in` (a folder named by its bytes) unless empty; Told::working_directory
  // starts the window without a folder, for it to take its working directory.
  // `variant`: the waits the window's commands use.
  WindowRig(const std::string& file, bool has_file = true, const QByteArray& in = {}, Told told = Told::folder,
            const wuq::WuqVariant& variant = wuqtest::short_waits(wuq::WuqVariant::wuqmenu()))
      : folder(in.isEmpty() ? QFile::encodeName(dir.path()) : in) {
    if (has_file) write(file);
    win = std::make_unique<w_main>(w_main::Options{variant, told == Told::folder ? folder : QByteArray()});
  }

  QByteArray path() const { return menu_file_path(folder); }
  // The path as the messages show it (of a folder with a UTF-8 name).
  QString shown_path() const { return QString::fromUtf8(path()); }
  void write(const std::string& bytes) const { write_bytes(path(), bytes); }
  std::string file() const { return read_bytes(path()).value_or("<no file>"); }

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
  QByteArray folder;  // of the menu file: `dir` unless given
  platform::ui::MessageRecorder messages;
  std::unique_ptr<w_main> win;
};

}  // namespace wuqmenu
