#pragma once
// Finding the designer's controls by their names, as a user would by sight,
// and driving them as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/codec.h"

namespace pftest {

template <class T>
T* child(const QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

inline std::string gbk(const char* utf8) { return platform::codec::utf8_to_gbk(utf8); }

// Types `text` into `w` key by key, as a keyboard would; characters with no
// key of their own arrive as the text of a key event, as an input method
// delivers them.
inline void type_text(QWidget* w, const QString& text) {
  for (const QChar ch : text) {
    if (ch.unicode() < 128)
      QTest::keyClicks(w, QString(ch));
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, QString(ch), Qt::NoModifier);
  }
}

// Runs `act` on the modal dialog that the next click opens, from inside that
// dialog's own event loop.
inline void on_next_dialog(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    act(dialog);
  });
}

inline void click(const QObject* window, const char* button) {
  QTest::mouseClick(child<QPushButton>(window, button), Qt::LeftButton);
}

// Escape as the keyboard gives it: to the widget with the focus, from where
// an unused key goes on to its window.
inline void press_escape(QWidget* window) {
  QWidget* focus = window->focusWidget();
  QTest::keyClick(focus ? focus : window, Qt::Key_Escape);
}

// The close box of the title bar: the window system asks the window to
// close.
inline void close_box(QWidget* window) {
  ASSERT_NE(window->windowHandle(), nullptr);
  QCloseEvent request;
  QCoreApplication::sendEvent(window->windowHandle(), &request);
}

}  // namespace pftest
