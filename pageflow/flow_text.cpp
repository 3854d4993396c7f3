/*
 * Reads and writes the page-flow text as plain byte strings. split_entries and lead_of take a
 * stored flow apart, read_fields takes one entry apart by its type, and build_entry and join_flow
 * put new text together. Splitting goes through the string service's parse into an array; the rest
 * works on std::string directly. The only shared state is the P6 text, converted to GBK once.
 */
#include "pageflow/flow_text.h"

#include <cstddef>

#include "platform/codec.h"
#include "services/n_cst_string.h"

namespace pageflow {
namespace {

// Pieces 1 ... count of `text` split at `delimiter` by the string service.
std::vector<std::string> pieces(const platform::Nullable<std::string>& text, const char* delimiter) {
  services::string_array arr;
  const auto count = services::n_cst_string().of_parsetoarray(text, std::string(delimiter), arr);
  std::vector<std::string> out;
  // When the service gives no count, there are no pieces. Otherwise only the first count pieces
  // are copied, bounded by the array's size, and null pieces become empty.
  if (!count) return out;
  for (std::size_t i = 0; i < static_cast<std::size_t>(*count) && i < arr.size(); ++i) out.push_back(arr[i].value_or(""));
  return out;
}

}  // namespace

std::string marker(int type) {
  if (type < 1 || type > kPageTypes) return {};
  // The digit is '0' plus the type, so 3 gives backslash, 'a', '3'.
  return std::string("\\a") + static_cast<char>('0' + type);
}

int type_of_marker(std::string_view pt) {
  for (int t = 1; t <= kPageTypes; ++t)
    if (pt == marker(t)) return t;
  return 0;
}

std::string marker_of_entry(std::string_view entry) { return std::string(entry.substr(0, 3)); }

int field_count(int type) {
  static constexpr int kCounts[kPageTypes] = {1, 1, 1, 2, 3, 1, 2, 0};
  return type >= 1 && type <= kPageTypes ? kCounts[type - 1] : 0;
}

const std::string& p6_text() {
  static const std::string text = platform::codec::utf8_to_gbk("安排技师");
  return text;
}

std::vector<std::string> split_entries(const platform::Nullable<std::string>& flow) {
  std::vector<std::string> all = pieces(flow, "$");
  // A result of one piece or none means no entry. Otherwise piece 0, the text before the first
  // "$", is dropped.
  if (all.size() <= 1) return {};
  all.erase(all.begin());
  return all;
}

std::string lead_of(const platform::Nullable<std::string>& flow) {
  if (!flow) return {};
  // With no "$", find gives npos and substr keeps the whole text; "ab$x" gives "ab".
  return flow->substr(0, flow->find('$'));
}

std::string join_flow(std::string_view lead, const std::vector<std::string>& entries) {
  std::string out(lead);
  for (const std::string& e : entries) out += '$' + e;
  return out;
}

std::string build_entry(int type, const std::vector<std::string>& fields) {
  std::string out = marker(type) + '\t';
  if (type == 6) return out + p6_text();
  for (int i = 0; i < field_count(type); ++i) {
    if (i > 0) out += '\t';
    // Type 5 with fields {"a"} gives marker, TAB, "a", TAB, TAB: three fields, the last two empty.
    if (static_cast<std::size_t>(i) < fields.size()) out += fields[static_cast<std::size_t>(i)];
  }
  return out;
}

std::vector<std::string> read_fields(int type, std::string_view entry) {
  switch (type) {
    case 1:
    case 2:
    case 3: {
      const std::size_t tab = entry.find('\t');
      return {std::string(tab == std::string_view::npos ? entry : entry.substr(tab + 1))};
    }
    case 4:
    case 5:
    case 7: {
      const std::vector<std::string> all = pieces(std::string(entry), "\t");
      std::vector<std::string> out(static_cast<std::size_t>(field_count(type)));
      // Piece 0 is the marker, so field i comes from piece i + 1.
      for (std::size_t i = 0; i < out.size() && i + 1 < all.size(); ++i) out[i] = all[i + 1];
      return out;
    }
    default:
      return {};
  }
}

}  // namespace pageflow
