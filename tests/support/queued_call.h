#pragma once
// The ways a call reaches the event loop to run later, for tests of what a
// wait started inside such a call does to the waits it is nested in. Neither
// of these announces anything when its call returns (post_call does).
#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <functional>

namespace wuqtest {

struct QueuedCall {
  const char* label;
  std::function<void(std::function<void()>)> queue;
};

inline const QueuedCall queued_invocation{"queued invocation", [](std::function<void()> fn) {
                                            QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn),
                                                                      Qt::QueuedConnection);
                                          }};
inline const QueuedCall zero_timer{"zero timer",
                                   [](std::function<void()> fn) { QTimer::singleShot(0, std::move(fn)); }};

}  // namespace wuqtest
