#pragma once
// Finding the designer's controls by their names, as a user would by sight,
// and driving them as a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QWindow>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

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
// delivers them, a character beyond the BMP as its two halves together.
inline void type_text(QWidget* w, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
    const qsizetype n = pair ? 2 : 1;
    const QString ch = text.mid(i, n);
    i += n - 1;
    if (ch.at(0).unicode() < 128 && ch.at(0).isPrint())
      QTest::keyClicks(w, ch);
    else
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_A, ch, Qt::NoModifier);
  }
}

// An edit with the focus and the cursor at its end, as a click after its
// text leaves it.
inline QLineEdit* at_end(QLineEdit* e) {
  e->setFocus();
  e->end(false);
  return e;
}

// The ways besides typing by which a text of several characters enters an
// edit: at its cursor, or where it is dropped.
inline void paste_into(QLineEdit* e, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
}
inline void drop_onto(QLineEdit* e, const QString& text) {
  // A drag enters before it drops: Qt hands a drop only to the widget that
  // took the drag in.
  QMimeData data;
  data.setText(text);
  const QPoint at(e->width() - 2, e->height() / 2);  // after the text
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(e, &enter);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(e, &drop);
}
inline void commit_into(QLineEdit* e, const QString& text) {
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QApplication::sendEvent(e, &commit);
}
struct TextArrival {
  const char* what;
  void (*put)(QLineEdit*, const QString&);
};
inline const TextArrival kTextArrivals[] = {
    {"pasted", paste_into}, {"dropped", drop_onto}, {"committed by an input method", commit_into}};
// Those and typing.
inline const TextArrival kEveryArrival[] = {{"typed", [](QLineEdit* e, const QString& t) { type_text(e, t); }},
                                            kTextArrivals[0], kTextArrivals[1], kTextArrivals[2]};

// Single characters that no field whose text goes into the menu file takes:
// those GBK has no form for, half of a pair, and control characters other
// than TAB and the line breaks (which have tests of their own).
struct Refused {
  const char* what;
  QString text;
};
inline std::vector<Refused> refused_characters() {
  return {{"emoji", QString::fromUtf8("😀")}, {"U+20000", QString::fromUtf8("\U00020000")},
          {"half a pair", QString(QChar(0xD83D))}, {"NUL", QString(QChar(0x00))}, {"VT", QString(QChar(0x0B))},
          {"FF", QString(QChar(0x0C))},    {"FS", QString(QChar(0x1C))}, {"GS", QString(QChar(0x1D))},
          {"RS", QString(QChar(0x1E))},    {"US", QString(QChar(0x1F))}, {"DEL", QString(QChar(0x7F))}};
}

// Runs `act` on the modal dialog that the next click opens, from inside that
// dialog's own event loop. A dialog that `act` leaves open is a failure,
// and is closed so that the test goes on rather than waiting in it.
inline void on_next_dialog(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    act(dialog);
    if (dialog->isVisible()) {
      ADD_FAILURE() << dialog->objectName().toStdString() << " was left open";
      dialog->close();
    }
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

// The rows a list shows highlighted, 0-based.
inline std::vector<int> highlighted_rows(const QTableView* view) {
  std::vector<int> rows;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    for (int c = 0; c < view->model()->columnCount(); ++c)
      if (view->selectionModel()->isSelected(view->model()->index(r, c))) {
        rows.push_back(r);
        break;
      }
  return rows;
}

// A click or key on a row list and the current row (0-based) it leaves.
struct RowPoke {
  const char* what;
  std::function<void()> act;
  int current;
};

// The clicks and keys with which Qt's item views part the highlight from the
// current row, or move the current row unseen, in the order to apply them
// from `start` (a row with at least two more below it, in a list short
// enough to leave space below its last row). Each must leave exactly the
// current row highlighted.
inline std::vector<RowPoke> row_pokes(QTableView* view, int start) {
  QWidget* area = view->viewport();
  const auto at_row = [view](int row) { return view->visualRect(view->model()->index(row, 1)).center(); };
  const QPoint below(area->width() / 2, area->height() - 5);
  return {
      {"click below the last row", [=] { QTest::mouseClick(area, Qt::LeftButton, {}, below); }, start},
      {"double-click below the last row", [=] { QTest::mouseDClick(area, Qt::LeftButton, {}, below); }, start},
      {"Ctrl+click below the last row", [=] { QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, below); },
       start},
      {"click on the heading",
       [=] {
         QHeaderView* heading = view->horizontalHeader();
         QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, QPoint(heading->sectionPosition(1) + 5, 5));
       },
       start},
      {"Ctrl+click on the current row",
       [=] { QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, at_row(start)); }, start},
      {"Ctrl+Space", [=] { QTest::keyClick(view, Qt::Key_Space, Qt::ControlModifier); }, start},
      {"Ctrl+click on another row",
       [=] { QTest::mouseClick(area, Qt::LeftButton, Qt::ControlModifier, at_row(start + 1)); }, start + 1},
      {"Ctrl+Down", [=] { QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier); }, start + 2},
      {"drag from a row to below the last row",
       [=] {
         QTest::mousePress(area, Qt::LeftButton, {}, at_row(start));
         QMouseEvent move(QEvent::MouseMove, QPointF(below), area->mapToGlobal(QPointF(below)), Qt::NoButton,
                          Qt::LeftButton, {});
         QApplication::sendEvent(area, &move);
         QTest::mouseRelease(area, Qt::LeftButton, {}, below);
       },
       start},
      {"Tab as often as there are columns",
       [=] {
         view->setFocus();
         for (int c = 0; c < view->model()->columnCount(); ++c) QTest::keyClick(view, Qt::Key_Tab);
       },
       start},
  };
}

}  // namespace pftest
