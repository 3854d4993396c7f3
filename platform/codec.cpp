/*
 * Converts text between GBK and UTF-8 with iconv, growing the output as needed and writing '?' for
 * each input byte that cannot be converted. A separate check reports whether a UTF-8 text converts
 * completely.
 */
#include "platform/codec.h"

#include <iconv.h>

#include <cerrno>

namespace platform::codec {
namespace {

std::string convert(const char* to, const char* from, std::string_view in) {
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open this converter, the input is returned unchanged.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
  std::string out;
  // Starts at twice the input size plus 16; E2BIG doubles the size and the loop resumes where
  // iconv stopped.
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  std::size_t used = 0;
  while (src_left > 0) {
    char* dst = out.data() + used;
    std::size_t dst_left = out.size() - used;
    std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    // iconv advances dst, so the bytes written are read back from what is left.
    used = out.size() - dst_left;
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {
      // An unconvertible or cut-off byte sequence: show one '?' and move on.
      if (used == out.size()) out.resize(out.size() * 2);
      out[used++] = '?';
      // Only one byte is skipped, so a bad multibyte sequence can yield several '?'.
      ++src;
      --src_left;
    }
  }
  iconv_close(cd);
  out.resize(used);
  return out;
}

}  // namespace

std::string gbk_to_utf8(std::string_view gbk) { return convert("UTF-8", "GBK", gbk); }
std::string utf8_to_gbk(std::string_view utf8) { return convert("GBK", "UTF-8", utf8); }

bool gbk_holds_utf8(std::string_view utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  char* src = const_cast<char*>(utf8.data());
  std::size_t src_left = utf8.size();
  bool ok = true;
  char buf[256];
  while (ok && src_left > 0) {
    char* dst = buf;
    std::size_t dst_left = sizeof buf;
    // E2BIG only means the scratch buffer is full; its output is discarded and conversion
    // continues into a fresh buffer.
    if (iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1) && errno != E2BIG) ok = false;
  }
  iconv_close(cd);
  return ok;
}

}  // namespace platform::codec
