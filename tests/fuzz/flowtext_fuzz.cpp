// The page-flow text: a flow from the menu file, entries built from typed
// fields, and the flow's form for the terminal.
// Properties: a flow's lead and entries join back to the flow, less one final
// "$" (whose empty entry is dropped); entries hold no "$"; an entry read as
// the page its marker names gives that page's number of fields; an entry
// built from a type and fields reads back those fields (padded, cut to the
// page's count; P6 and P8 carry none to read); a flow joined from a lead and
// built entries splits into them again; the terminal's form replaces "\a" and
// "\n" only where a character starts (never on the trail byte of a GBK
// double-byte character), every "$" but a leading one by TAB, and shortens
// the text by one byte per escape and per leading "$", nothing else.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pageflow/flow_text.h"
#include "tests/fuzz/fuzz_support.h"
#include "wuqmenu/menu_record.h"

namespace {

using fuzz::check;
using strings = std::vector<std::string>;

bool gbk_lead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool gbk_trail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Walks the flow one GBK character at a time beside the converted text and
// checks each character's image there.
void check_terminal_form(std::string_view flow) {
  const std::string out = wuqmenu::terminal_flow(flow);
  std::size_t i = flow.starts_with('$') ? 1 : 0;
  std::size_t o = 0;
  std::size_t escapes = 0;
  const auto emits = [&](std::string_view bytes, const char* what) {
    check(out.compare(o, bytes.size(), bytes) == 0, what);
    o += bytes.size();
  };
  while (i < flow.size()) {
    const auto b = static_cast<unsigned char>(flow[i]);
    if (gbk_lead(b) && i + 1 < flow.size() && gbk_trail(static_cast<unsigned char>(flow[i + 1]))) {
      emits(flow.substr(i, 2), "a double-byte character passes whole, its trail byte starts nothing");
      i += 2;
    } else if (b == '\\' && i + 1 < flow.size() && (flow[i + 1] == 'a' || flow[i + 1] == 'n')) {
      emits(flow[i + 1] == 'a' ? "\x07" : "\n", "an escape becomes its byte");
      i += 2;
      ++escapes;
    } else if (b == '$') {
      emits("\t", "a dollar becomes a TAB");
      ++i;
    } else {
      emits(flow.substr(i, 1), "any other byte passes");
      ++i;
    }
  }
  check(o == out.size(), "nothing is added at the end");
  check(out.size() + escapes + (flow.starts_with('$') ? 1 : 0) == flow.size(), "length shrinks only by escapes");
}

// A flow as read from the file or typed: split, joined again, entries read.
void check_flow(const platform::Nullable<std::string>& flow) {
  const strings entries = pageflow::split_entries(flow);
  const std::string lead = pageflow::lead_of(flow);
  const std::string joined = pageflow::join_flow(lead, entries);
  const std::string text = flow.value_or("");
  check(joined == text || joined + '$' == text, "lead and entries give the flow back, less one final dollar");
  check(lead.find('$') == std::string::npos, "the lead ends at the first dollar");
  for (const std::string& e : entries) {
    check(e.find('$') == std::string::npos, "an entry holds no dollar");
    const int type = pageflow::type_of_marker(pageflow::marker_of_entry(e));
    check(type >= 0 && type <= pageflow::kPageTypes, "a marker names a page type or none");
    const strings fields = pageflow::read_fields(type, e);
    const bool shown = type != 6 && type != 8 && type != 0;
    check(fields.size() == (shown ? static_cast<std::size_t>(pageflow::field_count(type)) : 0u),
          "a page reads its number of fields");
    if (type >= 1 && type <= 3) {
      const auto tab = e.find('\t');
      check(fields[0] == (tab == std::string::npos ? e : e.substr(tab + 1)), "P1-P3 keep everything after the TAB");
    }
  }
  check_terminal_form(text);
}

// Fields as a page editor hands them over: no "$" and no TAB.
std::string typed(std::string s) {
  std::replace(s.begin(), s.end(), '$', '_');
  std::replace(s.begin(), s.end(), '\t', ' ');
  return s;
}

void check_built(int type, const strings& fields, std::string lead) {
  const std::string entry = pageflow::build_entry(type, fields);
  const int count = pageflow::field_count(type);
  if (type >= 1 && type <= pageflow::kPageTypes) {
    check(pageflow::marker_of_entry(entry) == pageflow::marker(type), "an entry starts with its marker");
    check(pageflow::type_of_marker(pageflow::marker_of_entry(entry)) == type, "the marker names the type");
    check(entry.size() > 3 && entry[3] == '\t', "a TAB follows the marker");
  } else {
    check(pageflow::marker(type).empty() && count == 0, "an unknown type has no marker and no field");
  }
  if (type == 6) check(entry == pageflow::marker(6) + '\t' + pageflow::p6_text(), "P6 carries its fixed text");

  strings want(static_cast<std::size_t>(type == 6 ? 0 : count));
  for (std::size_t i = 0; i < want.size() && i < fields.size(); ++i) want[i] = fields[i];
  check(pageflow::read_fields(type, entry) == want, "built fields read back");

  // P1-P3 carry one field, TABs inside it included.
  if (type >= 1 && type <= 3 && !fields.empty()) {
    std::string with_tabs = fields[0];
    std::replace(with_tabs.begin(), with_tabs.end(), ' ', '\t');
    check(pageflow::read_fields(type, pageflow::build_entry(type, {with_tabs})) == strings{with_tabs},
          "a single field keeps its TABs");
  }

  // A flow written from a lead and built entries opens as them again.
  lead.erase(std::remove(lead.begin(), lead.end(), '$'), lead.end());
  const strings entries{entry, pageflow::build_entry(type % pageflow::kPageTypes + 1, fields), entry};
  const std::string flow = pageflow::join_flow(lead, entries);
  check(pageflow::split_entries(flow) == entries, "the written entries split again");
  check(pageflow::lead_of(flow) == lead, "the written lead is kept");
  check_terminal_form(flow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const bool null_checked = (check_flow(platform::null), true);
  (void)null_checked;
  check_flow(text);

  // The same bytes as typed input: the first picks a type (one either side of
  // the known ones included), the rest cut at TAB are the fields.
  const int type = size == 0 ? 0 : data[0] % (pageflow::kPageTypes + 3) - 1;
  strings fields;
  std::string_view rest = std::string_view(text).substr(size == 0 ? 0 : 1);
  while (fields.size() < 4 && !rest.empty()) {
    const auto tab = rest.find('\t');
    fields.push_back(typed(std::string(rest.substr(0, tab))));
    rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
  }
  check_built(type, fields, fields.empty() ? std::string() : fields.front());

  // Every page of the flow rebuilt from what it reads as.
  for (const std::string& e : pageflow::split_entries(text)) {
    const int t = pageflow::type_of_marker(pageflow::marker_of_entry(e));
    if (t == 0) continue;
    strings read = pageflow::read_fields(t, e);
    for (std::string& f : read) f = typed(std::move(f));
    check_built(t, read, {});
  }
  return 0;
}
