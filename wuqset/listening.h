#pragma once
// The settings window's listening without the window: the status line that
// counts the switches heard, and whether a click on it lists them.
#include <string>
#include <string_view>

namespace wuqset {

inline constexpr const char kListenCaption[] = "监听";      // not listening
inline constexpr const char kDisconnectCaption[] = "断开";  // listening
inline constexpr const char kListenFailedTitle[] = "提示";
inline constexpr const char kListenFailed[] = "启动监听失败！";

// The status line (UTF-8) for `count` switches heard.
std::string status_text(int count);

// True when the status line (GBK) reports heard switches: its first 14 bytes
// are the seven characters that open the count's text.
bool status_lists_switches(std::string_view status_gbk);

}  // namespace wuqset
