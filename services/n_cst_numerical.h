#pragma once
// The numeric text service: terminal numbers to and from the terminal digit
// set, binary text, and the four bitwise operations. Pure functions; a null
// argument gives a null result.
#include <cstdint>
#include <string>

#include "platform/nullable.h"
#include "services/terminal_digits.h"

namespace services {

class n_cst_numerical {
 public:
  explicit n_cst_numerical(TerminalDigits digits = TerminalDigits::Base32) : digits_(digits) {}

  TerminalDigits digits() const { return digits_; }

  platform::Nullable<std::string> of_hex(platform::Nullable<std::uint32_t> aul_decimal) const;
  platform::Nullable<std::string> of_hex(const platform::Nullable<std::string>& as_binary) const;
  platform::Nullable<std::string> of_binary(platform::Nullable<std::uint32_t> aul_decimal) const;
  platform::Nullable<std::string> of_binary(const platform::Nullable<std::string>& as_hex) const;
  platform::Nullable<std::uint32_t> of_bitwiseand(platform::Nullable<std::uint32_t> aul_value1,
                                                  platform::Nullable<std::uint32_t> aul_value2) const;
  platform::Nullable<std::uint32_t> of_bitwisenot(platform::Nullable<std::uint32_t> aul_value) const;
  platform::Nullable<std::uint32_t> of_bitwiseor(platform::Nullable<std::uint32_t> aul_value1,
                                                 platform::Nullable<std::uint32_t> aul_value2) const;
  platform::Nullable<std::uint32_t> of_bitwisexor(platform::Nullable<std::uint32_t> aul_value1,
                                                  platform::Nullable<std::uint32_t> aul_value2) const;
  // Kind 0: binary text; kind 1: the terminal digit set.
  platform::Nullable<std::uint32_t> of_decimal(const platform::Nullable<std::string>& as_data,
                                               platform::Nullable<std::int16_t> ai_datatype) const;
  platform::Nullable<std::uint32_t> of_decimalb(const platform::Nullable<std::string>& as_binary) const;

 private:
  TerminalDigits digits_;
};

}  // namespace services
