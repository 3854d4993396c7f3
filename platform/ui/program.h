#pragma once
// The start of each program: the application object, the font substitutions,
// Qt's own Chinese texts and the main window. Without a display the program
// says so in one line on standard error and returns 1, instead of aborting
// with Qt's trace.
#include <QWidget>

#include <functional>
#include <memory>

namespace platform::ui {

// `name` is the program's name in that line and its application name.
// The window made by `make_main_window` is shown and owned until the loop ends.
int run_program(int argc, char** argv, const char* name,
                const std::function<std::unique_ptr<QWidget>()>& make_main_window);

// Loads Qt's Chinese translations into the running application, so that what
// Qt itself draws (standard buttons such as a message box's OK, line edits'
// context menus) speaks the windows' language. The translator belongs to the
// application. False when the translation file is missing or unreadable: Qt's
// English texts stay.
bool install_qt_translations();

}  // namespace platform::ui
