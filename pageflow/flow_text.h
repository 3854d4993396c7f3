#pragma once
// The page-flow text of a function item: "$" before each page entry; a page
// entry is the page marker ("\a" and the type digit, three stored bytes), a
// TAB, then the page's fields joined by TAB. Plain functions on GBK bytes,
// no widgets, so the menu program and a fuzz target link them alike.
#include <string>
#include <string_view>
#include <vector>

#include "platform/nullable.h"

namespace pageflow {

inline constexpr int kPageTypes = 8;  // P1 ... P8

// "\a1" ... "\a8" for 1 ... 8; the empty text for any other number.
std::string marker(int type);

// The type (1 ... 8) whose marker `pt` is exactly; 0 for anything else.
int type_of_marker(std::string_view pt);

// The marker part of an entry: its first three bytes (the whole entry when
// shorter).
std::string marker_of_entry(std::string_view entry);

// How many fields an entry of `type` carries: P1-P3 one, P4 and P7 two, P5
// three, P6 one (the fixed text), P8 none; 0 for an unknown type.
int field_count(int type);

// The fixed field of every P6 entry, "安排技师" in GBK.
const std::string& p6_text();

// The page entries of a flow, in flow order: the pieces between the "$"s,
// the piece before the first "$" skipped and an empty piece after a final
// "$" dropped. Null, empty and all-blank texts hold none.
std::vector<std::string> split_entries(const platform::Nullable<std::string>& flow);

// What a flow holds before its first "$" (the whole text when it has none):
// empty for every text the designer writes. Kept so that a text from
// elsewhere survives being opened and confirmed.
std::string lead_of(const platform::Nullable<std::string>& flow);

// `lead`, then "$" and the entry for every entry in order. No entries and no
// lead give the empty text.
std::string join_flow(std::string_view lead, const std::vector<std::string>& entries);

// A new entry of `type` from its fields: marker, TAB, exactly field_count
// fields joined by TAB (missing ones empty, extra ones ignored); P6 always
// carries p6_text() whatever is passed.
std::string build_entry(int type, const std::vector<std::string>& fields);

// The fields of `entry` read as a page of `type`, field_count(type) of them
// (none for P6 and P8). P1-P3 take everything after the first TAB as their
// one field (the whole entry when it has no TAB), so TABs stay inside it;
// P4, P5 and P7 split at every TAB and take the pieces after the marker,
// further pieces ignored, missing ones empty.
std::vector<std::string> read_fields(int type, std::string_view entry);

}  // namespace pageflow
