/*
 * Maps handles to live Window objects and queues calls onto the application's event loop. A window
 * takes a free nonzero handle when built and leaves the map when destroyed; queued messages and
 * events look their handle up again when they run.
 */
#include "platform/window.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <unordered_map>

#include "platform/eventloop.h"

namespace platform {
namespace {

// The handle table of the window system.
struct Registry {
  std::unordered_map<Hwnd, Window*> windows;
  Hwnd next = 1;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

Window::Window() {
  auto& r = registry();
  while (r.next == 0 || r.windows.count(r.next)) ++r.next;
  handle_ = r.next++;
  r.windows[handle_] = this;
}

Window::~Window() { registry().windows.erase(handle_); }

void Window::on_message(std::uint32_t, std::uintptr_t, std::intptr_t) {}
void Window::on_posted_event(const std::string&) {}

Window* find_window(Hwnd hwnd) {
  auto& w = registry().windows;
  auto it = w.find(hwnd);
  return it == w.end() ? nullptr : it->second;
}

void post_call(std::function<void()> fn) {
  ensure_event_loop();
  // A queued invocation on the application object runs fn later from the event loop, in posting
  // order.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [fn = std::move(fn)] {
        fn();
        // The call may have met the condition of a wait in progress.
        wake_waits();
      },
      Qt::QueuedConnection);
}

bool post_message(Hwnd hwnd, std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam) {
  // Checked now to report a missing window, and again at delivery, since the window may be gone by
  // then.
  if (!find_window(hwnd)) return false;
  post_call([hwnd, msg, wparam, lparam] {
    if (Window* w = find_window(hwnd)) w->on_message(msg, wparam, lparam);
  });
  return true;
}

bool post_event(Hwnd hwnd, const std::string& name) {
  if (!find_window(hwnd)) return false;
  post_call([hwnd, name] {
    if (Window* w = find_window(hwnd)) w->on_posted_event(name);
  });
  return true;
}

}  // namespace platform
