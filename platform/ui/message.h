#pragma once
// Every message box of the programs goes through show_message: a modal box
// with one OK button and plain text, so texts from the network or typed by a
// user are never read as markup. While a MessageRecorder lives, boxes are
// recorded instead of shown, so tests see what the user would have seen
// without a nested modal loop.
#include <QString>

#include <vector>

class QWidget;

namespace platform::ui {

enum class Icon { Information, Stop, Exclamation, Question };

void show_message(QWidget* parent, const QString& title, Icon icon, const QString& text);

struct ShownMessage {
  QString title;
  Icon icon;
  QString text;
};

// Test seam. Recorders nest; the newest one records. Not thread-safe (the
// windows live on the user-interface thread).
class MessageRecorder {
 public:
  MessageRecorder();
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  const std::vector<ShownMessage>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  friend void show_message(QWidget*, const QString&, Icon, const QString&);
  std::vector<ShownMessage> shown_;
  MessageRecorder* outer_;
};

}  // namespace platform::ui
