#pragma once
// Window handles and posted window messages on the user-interface thread.
//
// A Window registers itself under a handle for its whole life. Posting a
// message (number and two parameters) or an event by name to a handle queues
// it; the event loop delivers queued items in posting order, on the UI thread,
// to the window that holds the handle at delivery time. Items for a handle
// whose window has gone are dropped.
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

using Hwnd = std::uint32_t;  // 0 is no window

class Window {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Hwnd handle() const { return handle_; }

  // A posted window message. Windows that expect none ignore it.
  virtual void on_message(std::uint32_t msg, std::uintptr_t wparam, std::intptr_t lparam);
  // An event posted by name. A window that does not declare the event ignores it.
  virtual void on_posted_event(const std::string& name);

 private:
  Hwnd handle_;
};

// Queues a message for `hwnd`. False when no window holds the handle now.
bool post_message(Hwnd hwnd, std::uint32_t msg, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);

// Queues an event by name for `hwnd`. False when no window holds the handle now.
bool post_event(Hwnd hwnd, const std::string& name);

// Queues a call to run on the UI thread, in order with messages and events.
void post_call(std::function<void()> fn);

// The window holding `hwnd`, or nullptr.
Window* find_window(Hwnd hwnd);

}  // namespace platform
