#include "services/n_cst_string.h"

#include <cstddef>
#include <limits>
#include <utility>

#include "platform/text.h"

namespace services {
namespace {

using platform::Nullable;

// Stores `piece` at 1-based position `k`, growing the array when it is
// shorter; elements beyond `k` are left as they were.
void store_at(string_array& arr, std::size_t k, std::string piece) {
  if (arr.size() < k) arr.resize(k);
  arr[k - 1] = std::move(piece);
}

// Walks the pieces of `source` between delimiters (found regardless of ASCII
// letter case), calling `take(piece)` for each one, the empty ones included,
// except an empty piece after the last delimiter. Returns false when the
// delimiter does not occur at all and nothing was taken.
template <class Take>
bool for_each_piece(const std::string& source, const std::string& delimiter, Take take) {
  std::size_t start = 1;
  std::size_t p = platform::text::pos_nocase(source, delimiter, start);
  if (p == 0) return false;
  while (p != 0) {
    take(platform::text::mid(source, start, p - start));
    start = p + delimiter.size();
    p = platform::text::pos_nocase(source, delimiter, start);
  }
  std::string last = platform::text::mid(source, start);
  if (!last.empty()) take(std::move(last));
  return true;
}

}  // namespace

Nullable<std::int32_t> pfc_n_cst_string::of_parsetoarray(const Nullable<std::string>& as_source,
                                                         const Nullable<std::string>& as_delimiter,
                                                         string_array& as_array) const {
  return split(as_source, as_delimiter, as_array, false);
}

Nullable<std::int32_t> pfc_n_cst_string::of_parsetoarray_distinct(const Nullable<std::string>& as_source,
                                                                  const Nullable<std::string>& as_delimiter,
                                                                  string_array& as_array) const {
  return split(as_source, as_delimiter, as_array, true);
}

Nullable<std::int32_t> pfc_n_cst_string::split(const Nullable<std::string>& as_source,
                                               const Nullable<std::string>& as_delimiter, string_array& as_array,
                                               bool distinct) const {
  if (!as_source || !as_delimiter) return platform::null;
  if (platform::text::is_blank(*as_source)) return 0;
  // An empty delimiter would be "found" at every position without moving
  // the search on; there is nothing to split at, so it is refused.
  if (as_delimiter->empty()) return platform::null;
  std::int32_t count = 0;
  const bool split_up = for_each_piece(*as_source, *as_delimiter, [&](std::string piece) {
    // The duplicate test sees the whole array as it stands, the caller's
    // elements and those above the count included.
    if (distinct && of_arraysearch(as_array, piece) != 0) return;
    ++count;
    store_at(as_array, static_cast<std::size_t>(count), std::move(piece));
  });
  if (!split_up) {
    // A source without the delimiter is stored whole, without any test.
    store_at(as_array, 1, *as_source);
    return 1;
  }
  return count;
}

std::int16_t pfc_n_cst_string::of_arraysearch(const string_array& as_source,
                                              const Nullable<std::string>& as_target) const {
  if (!as_target) return 0;
  // The position is a 16-bit count: only the first 32767 elements can be
  // named, so a longer array is searched over those alone.
  constexpr std::size_t kLimit = std::numeric_limits<std::int16_t>::max();
  const std::size_t n = as_source.size() < kLimit ? as_source.size() : kLimit;
  for (std::size_t i = 0; i < n; ++i) {
    if (as_source[i] && *as_source[i] == *as_target) return static_cast<std::int16_t>(i + 1);
  }
  return 0;
}

}  // namespace services
