#pragma once
// The one place where engine text (GBK bytes) meets a widget. Nothing is cut
// on the way in either direction; only a list cell shows a long value's
// beginning (to_screen_cell).
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::ui {

// GBK bytes as the screen shows them.
QString to_screen(std::string_view gbk);

// The characters a list cell shows at most of one value.
inline constexpr std::size_t cell_chars = 500;

// GBK bytes as a list cell shows them: a value longer than cell_chars
// characters is cut after that many, at a character boundary, and ends in
// "…". A cell can show only a line's beginning, and laying out a value of
// megabytes would freeze every paint of the list. Only for display: the
// value itself is never cut.
QString to_screen_cell(std::string_view gbk);

// A widget's text as GBK bytes. Callers pass only text that gbk_can_hold
// accepts (the edits refuse anything else where it is typed); a character GBK
// cannot hold would otherwise arrive as '?'.
std::string from_screen(const QString& text);

// What a field hands back of the bytes it was set from: those bytes
// themselves while it shows what they show (left alone, or changed and
// brought back), else its text as GBK. A byte that is no GBK character shows
// as '?' and must not come back as one from a field the user never changed.
std::string from_screen_keeping(const QString& text, std::string_view stored);

// True when every character of `text` has a GBK form; a surrogate without
// its other half never has one.
bool gbk_can_hold(const QString& text);

}  // namespace platform::ui
