#pragma once
// Short spellings of dates and times for the tables, and readable failure
// output for the value types.
#include <ostream>
#include <string_view>

#include "platform/datetime.h"

namespace platform {

inline void PrintTo(const Date& d, std::ostream* os) { *os << d.to_text(); }
inline void PrintTo(const Time& t, std::ostream* os) { *os << t.to_text(); }
inline void PrintTo(const DateTime& dt, std::ostream* os) { *os << dt.to_text(); }

}  // namespace platform

namespace dttest {

inline platform::Date D(std::string_view s) { return platform::Date::from_text(s); }
inline platform::Time T(std::string_view s) { return platform::Time::from_text(s); }
inline platform::DateTime DT(std::string_view s) { return platform::DateTime::from_text(s); }

}  // namespace dttest
