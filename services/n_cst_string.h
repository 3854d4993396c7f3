#pragma once
// The string service: splitting a text at a delimiter into a string array,
// and the two array helpers. Arrays are indexed from 1 in the design; here
// element k lives at index k - 1. Elements may be null.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/nullable.h"

namespace services {

using string_array = std::vector<platform::Nullable<std::string>>;

class pfc_n_cst_string {
 public:
  virtual ~pfc_n_cst_string() = default;

  // Splits `as_source` at every `as_delimiter` (ASCII letters match regardless
  // of case) and stores the pieces from position 1 on, over what the array
  // held there; elements above the count stay. Empty pieces between
  // delimiters are kept, an empty piece after the last one is dropped; a
  // source without the delimiter is one piece, the whole source. Returns the
  // count. Null for a null source or delimiter; 0 (array untouched) for an
  // empty or all-blank (spaces only) source, whatever the delimiter; null
  // (array untouched) for an empty delimiter with any other source.
  platform::Nullable<std::int32_t> of_parsetoarray(const platform::Nullable<std::string>& as_source,
                                                   const platform::Nullable<std::string>& as_delimiter,
                                                   string_array& as_array) const;

  // As of_parsetoarray, but a piece is stored (at the next position) only
  // when of_arraysearch does not find it anywhere in the array as it stands;
  // the whole source, when it holds no delimiter, is stored without that test.
  platform::Nullable<std::int32_t> of_parsetoarray_distinct(const platform::Nullable<std::string>& as_source,
                                                            const platform::Nullable<std::string>& as_delimiter,
                                                            string_array& as_array) const;

  // Position (1-based) of the first element equal to `as_target`, byte for
  // byte; 0 when none is. Null elements and a null target equal nothing. The
  // position is 16-bit: an array longer than 32767 elements is searched over
  // its first 32767 only.
  std::int16_t of_arraysearch(const string_array& as_source, const platform::Nullable<std::string>& as_target) const;

 private:
  // Both splitters; `distinct` skips pieces the array already holds.
  platform::Nullable<std::int32_t> split(const platform::Nullable<std::string>& as_source,
                                         const platform::Nullable<std::string>& as_delimiter, string_array& as_array,
                                         bool distinct) const;
};

class n_cst_string : public pfc_n_cst_string {};

}  // namespace services
