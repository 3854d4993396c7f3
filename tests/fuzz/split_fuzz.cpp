// The string split that cuts room lists, page-flow texts and menu lines.
// Properties: the pieces and the delimiters between them re-join to the
// source; each cut is at the first delimiter (found regardless of ASCII case)
// after the previous one; only a final empty piece is dropped; the distinct
// split stores each piece once and leaves the rest of the array alone.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "services/n_cst_string.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz::check;

using services::string_array;

char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Offset of the first case-blind match of `needle` at or after `from`.
std::size_t find_folded(std::string_view hay, std::string_view needle, std::size_t from) {
  const auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(),
                              needle.end(), [](char a, char b) { return fold(a) == fold(b); });
  return it == hay.end() ? std::string_view::npos : static_cast<std::size_t>(it - hay.begin());
}

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

void check_split(const std::string& src, const std::string& delim) {
  const services::n_cst_string svc;
  string_array arr;
  const auto n = svc.of_parsetoarray(src, delim, arr);
  if (blank(src)) {
    check(n == 0 && arr.empty(), "a blank source gives 0 and leaves the array");
    return;
  }
  if (delim.empty()) {
    check(!n.has_value() && arr.empty(), "an empty delimiter is refused");
    return;
  }
  check(n.has_value() && *n >= 1 && static_cast<std::size_t>(*n) == arr.size(), "count matches the pieces");

  std::size_t at = 0;
  for (std::size_t i = 0; i < arr.size(); ++i) {
    check(arr[i].has_value(), "no null piece");
    const std::string& piece = *arr[i];
    check(src.compare(at, piece.size(), piece) == 0, "pieces re-join to the source");
    at += piece.size();
    const std::size_t cut = find_folded(src, delim, at - piece.size());
    if (i + 1 < arr.size()) {
      check(cut == at, "each cut is at the first delimiter");
      at += delim.size();
    } else {
      // The last piece runs to the end, or up to one final delimiter whose
      // empty piece is dropped.
      check(at == src.size() || (cut == at && at + delim.size() == src.size()), "last piece reaches the end");
    }
  }

  // The distinct split over an array the caller filled: pieces already there
  // are skipped, each piece is stored once, elements above the count stay.
  string_array before{std::string("x"), platform::null, delim};
  string_array d = before;
  const auto m = svc.of_parsetoarray_distinct(src, delim, d);
  check(m.has_value() && *m >= 0 && *m <= *n, "distinct count within the split's");
  if (find_folded(src, delim, 0) == std::string_view::npos) {
    check(*m == 1 && d[0] == src, "a source without delimiter is stored whole");
    return;
  }
  check(d.size() >= before.size() && d.size() == std::max<std::size_t>(before.size(), static_cast<std::size_t>(*m)),
        "the array grows only to the count");
  for (std::size_t i = static_cast<std::size_t>(*m); i < before.size(); ++i) check(d[i] == before[i], "tail kept");
  for (std::size_t i = 0; i < static_cast<std::size_t>(*m); ++i) {
    check(std::find(arr.begin(), arr.end(), d[i]) != arr.end(), "stored pieces come from the split");
    check(std::find(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(i), d[i]) == d.begin() + static_cast<std::ptrdiff_t>(i),
          "each piece stored once");
  }
  for (const auto& piece : arr)
    check(std::find(d.begin(), d.end(), piece) != d.end() || std::find(before.begin(), before.end(), piece) != before.end(),
          "every piece is in the array afterwards");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string delim = in.ConsumeRandomLengthString(8);
  const std::string src = in.ConsumeRemainingBytesAsString();
  check_split(src, delim);
  return 0;
}
