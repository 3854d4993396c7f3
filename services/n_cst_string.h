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

  // Pieces stored from position 1 on; returns their count. Null for a null
  // source or delimiter; 0 (array untouched) for an empty or all-blank source.
  platform::Nullable<std::int32_t> of_parsetoarray(const platform::Nullable<std::string>& as_source,
                                                   const platform::Nullable<std::string>& as_delimiter,
                                                   string_array& as_array) const;

  platform::Nullable<std::int32_t> of_parsetoarray_distinct(const platform::Nullable<std::string>& as_source,
                                                            const platform::Nullable<std::string>& as_delimiter,
                                                            string_array& as_array) const;

  // Position (1-based) of the first element equal to `as_target`; 0 when none.
  std::int16_t of_arraysearch(const string_array& as_source, const platform::Nullable<std::string>& as_target) const;
};

class n_cst_string : public pfc_n_cst_string {};

}  // namespace services
