// Date and time texts. Properties: whatever a text reads as, its written
// form reads back as the same value, and so does every other spelling the
// reader accepts for it; fields stay in their ranges; a date-time text is its
// date text and its time text.
#include <string>
#include <string_view>

#include "platform/datetime.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz::check;

using platform::Date;
using platform::DateTime;
using platform::Time;

std::string num(int v, int width) {
  std::string s = std::to_string(v);
  return std::string(width > static_cast<int>(s.size()) ? static_cast<std::size_t>(width) - s.size() : 0, '0') + s;
}

void check_date(const Date& d) {
  check(d.year() >= Date::kMinYear && d.year() <= Date::kMaxYear, "year in range");
  check(d.month() >= 1 && d.month() <= 12 && d.day() >= 1 && d.day() <= 31, "month and day in range");
  check(Date(d.year(), d.month(), d.day()) == d, "fields make the same date");
  check(Date::from_text(d.to_text()) == d, "date text reads back");
  const std::string y = num(d.year(), 4), m = std::to_string(d.month()), dd = std::to_string(d.day());
  check(Date::from_text(y + "/" + m + "/" + dd) == d, "yyyy/m/d spelling");
  check(Date::from_text(" " + m + "/" + dd + "/" + y + " ") == d, "m/d/yyyy spelling with blanks");
}

void check_time(const Time& t) {
  check(t.hour() >= 0 && t.hour() <= 23 && t.minute() >= 0 && t.minute() <= 59, "hour and minute in range");
  check(t.second() >= 0 && t.second() <= 59 && t.millisecond() >= 0 && t.millisecond() <= 999, "second in range");
  check(Time(t.hour(), t.minute(), t.second(), t.millisecond()) == t, "fields make the same time");
  check(Time::from_text(t.to_text()) == t, "time text reads back");
  if (t.second() == 0 && t.millisecond() == 0)
    check(Time::from_text(std::to_string(t.hour()) + ":" + num(t.minute(), 2)) == t, "h:mm spelling");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_date(Date::from_text(text));
  check_time(Time::from_text(text));
  const DateTime dt = DateTime::from_text(text);
  check_date(dt.date());
  check_time(dt.time());
  check(DateTime::from_text(dt.to_text()) == dt, "date-time text reads back");
  check(dt.to_text() == dt.date().to_text() + " " + dt.time().to_text(), "date-time text is date and time");
  return 0;
}
