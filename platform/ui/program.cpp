/*
 * Starts a Qt program: with no display variable set it exits at once with one line on standard
 * error and status 1. Otherwise it builds the application under a handler that turns a fatal
 * plugin message into that same line, then installs font substitutions and Qt's Chinese
 * translations, shows the main window and runs the loop.
 */
#include "platform/ui/program.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

#include "platform/eventloop.h"
#include "platform/ui/fonts.h"

namespace platform::ui {
namespace {

const char* g_name = "";

[[noreturn]] void no_display() {
  std::fprintf(stderr, "%s: no display to show the window on (set DISPLAY or QT_QPA_PLATFORM)\n", g_name);
  std::fflush(stderr);
  // _Exit skips atexit handlers and static destructors, so no teardown runs after the line.
  std::_Exit(1);
}

// While the application object starts, the platform plugin's complaints are
// held back and a fatal one becomes the single line above.
void startup_messages(QtMsgType type, const QMessageLogContext&, const QString&) {
  // Other start-up messages are dropped unprinted.
  if (type == QtFatalMsg) no_display();
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  // An empty value counts as unset.
  return v != nullptr && *v != '\0';
}

}  // namespace

bool install_qt_translations() {
  // If loading fails, the unique_ptr deletes the translator; once released, the application object
  // owns it as parent.
  auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  return QCoreApplication::installTranslator(translator.release());
}

int run_program(int argc, char** argv, const char* name,
                const std::function<std::unique_ptr<QWidget>()>& make_main_window) {
  g_name = name;
  if (!env_set("QT_QPA_PLATFORM") && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY")) no_display();

  prefer_plain_event_loop();
  const QtMessageHandler previous = qInstallMessageHandler(startup_messages);
  QApplication app(argc, argv);
  // Restored right after construction, so only the application's start-up messages are filtered.
  qInstallMessageHandler(previous);
  QApplication::setApplicationName(QString::fromUtf8(name));
  install_font_substitutions();
  install_qt_translations();

  std::unique_ptr<QWidget> window = make_main_window();
  window->show();
  const int rc = QApplication::exec();
  // The window goes while the application object still exists.
  window.reset();
  return rc;
}

}  // namespace platform::ui
