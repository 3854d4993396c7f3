#pragma once
// The one place where engine text (GBK bytes) meets a widget. Nothing is cut
// on the way in either direction.
#include <QString>

#include <string>
#include <string_view>

namespace platform::ui {

// GBK bytes as the screen shows them.
QString to_screen(std::string_view gbk);

// A widget's text as GBK bytes. Callers pass only text that gbk_can_hold
// accepts (the edits refuse anything else where it is typed); a character GBK
// cannot hold would otherwise arrive as '?'.
std::string from_screen(const QString& text);

// True when every character of `text` has a GBK form.
bool gbk_can_hold(const QString& text);

}  // namespace platform::ui
