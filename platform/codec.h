#pragma once
// The one place where text changes code page: GBK bytes inside the engine,
// on the wire and in files; UTF-8 (and so Unicode) only at the screen and in
// source literals. Bytes that do not convert become '?'.
#include <string>
#include <string_view>

namespace platform::codec {

std::string gbk_to_utf8(std::string_view gbk);
std::string utf8_to_gbk(std::string_view utf8);

// True when every character of the UTF-8 text has a GBK form (and the text
// is valid UTF-8), so utf8_to_gbk would put no '?' in its place.
bool gbk_holds_utf8(std::string_view utf8);

}  // namespace platform::codec
