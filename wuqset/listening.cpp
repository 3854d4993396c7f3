/*
 * Builds the UTF-8 status line counting heard switches and recognises its GBK form by the opening
 * text.
 */
#include "wuqset/listening.h"

#include "platform/codec.h"

namespace wuqset {

namespace {
constexpr const char kHeard[] = "发现交换机心跳";
}

std::string status_text(int count) {
  if (count < 1) return "没有发现澜钮宁交换机心跳";
  return std::string(kHeard) + ":" + std::to_string(count);
}

bool status_lists_switches(std::string_view status_gbk) {
  static const std::string heard = platform::codec::utf8_to_gbk(kHeard);
  // A status shorter than fourteen bytes never matches.
  return status_gbk.substr(0, 14) == heard;
}

}  // namespace wuqset
