/*
 * Implements dates as day counts from 0000-01-01 and times of day as milliseconds since midnight,
 * converting through std::chrono's calendar types. Text parsing trims blanks, splits digit runs
 * with split_digits and checks widths and ranges, falling back to the invalid date or to midnight.
 * The current date-time comes from the system clock read as local time, through one static
 * wall-clock object.
 */
#include "platform/datetime.h"

#include <chrono>
#include <ctime>
#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

namespace chr = std::chrono;

constexpr chr::sys_days kDayZero = chr::sys_days{chr::year{0} / chr::January / 1};
constexpr std::int32_t kFirstSerial = 0;  // 0000-01-01
// Serial of 9999-12-31; try_add_days rejects any target above this or below 0.
constexpr std::int32_t kLastSerial =
    static_cast<std::int32_t>((chr::sys_days{chr::year{Date::kMaxYear} / chr::December / 31} - kDayZero).count());
static_assert(Date::kMinYear == 0);
// Ties the default serial in the header to 1900-01-01 at compile time.
static_assert((chr::sys_days{chr::year{1900} / chr::January / 1} - kDayZero).count() == 693961,
              "the default serial must be the invalid date 1900-01-01");

constexpr std::int32_t kMsPerDay = 86400000;

chr::year_month_day ymd_of(std::int32_t serial) { return chr::year_month_day{kDayZero + chr::days{serial}}; }

// Only the space byte counts as a blank; tabs make the text fail to parse.
bool is_blank(char c) { return c == ' '; }

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Splits `s` into runs of decimal digits separated by single `sep` bytes.
// Fails (empty result) on anything else, an empty run or a run longer than
// `max_digits`. Each run keeps its digit count so callers can demand widths.
struct Field {
  int value;
  std::size_t digits;
};
// "2024-1-05" with '-' gives {2024,4},{1,1},{5,2}; "2024--05" fails on the empty run. The digit
// cap keeps value small enough not to overflow int.
std::vector<Field> split_digits(std::string_view s, char sep, std::size_t max_digits) {
  std::vector<Field> out;
  Field cur{0, 0};
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      if (++cur.digits > max_digits) return {};
      cur.value = cur.value * 10 + (c - '0');
    } else if (c == sep) {
      if (cur.digits == 0) return {};
      out.push_back(cur);
      cur = Field{0, 0};
    } else {
      return {};
    }
  }
  if (cur.digits == 0) return {};
  out.push_back(cur);
  return out;
}

Date parse_date(std::string_view s) {
  // "12/31/2024" fails with '-', since '/' is then a stray byte, and parses with '/' as year last.
  // Field ranges are left to the Date constructor, so "50/50/1900" yields the invalid date there.
  for (char sep : {'-', '/'}) {
    auto f = split_digits(s, sep, 4);
    if (f.size() != 3) continue;
    // Year first: yyyy-mm-dd, yyyy/mm/dd.
    if (f[0].digits == 4 && f[1].digits <= 2 && f[2].digits <= 2) return Date(f[0].value, f[1].value, f[2].value);
    // Year last: mm/dd/yyyy.
    if (sep == '/' && f[0].digits <= 2 && f[1].digits <= 2 && f[2].digits == 4)
      return Date(f[2].value, f[0].value, f[1].value);
  }
  return Date::invalid();
}

Nullable<Time> parse_time(std::string_view s) {
  int ms = 0;
  if (auto dot = s.find('.'); dot != std::string_view::npos) {
    // With '\0' as separator, any non-digit fails. A one-digit fraction "5" becomes 500 ms and
    // "05" becomes 50 ms.
    auto frac = split_digits(s.substr(dot + 1), '\0', 3);
    if (frac.size() != 1) return null;
    ms = frac[0].value;
    for (std::size_t i = frac[0].digits; i < 3; ++i) ms *= 10;
    s = s.substr(0, dot);
  }
  auto f = split_digits(s, ':', 2);
  // Two fields are hh:mm and three are hh:mm:ss; each field has one or two digits, so "7:5" is
  // 07:05:00.
  if (f.size() < 2 || f.size() > 3) return null;
  const int sec = f.size() == 3 ? f[2].value : 0;
  if (f[0].value > 23 || f[1].value > 59 || sec > 59) return null;
  return Time(f[0].value, f[1].value, sec, ms);
}

// Local wall-clock date-time, to the thousandth.
DateTime local_now() {
  const auto now = chr::system_clock::now();
  const auto secs = chr::time_point_cast<chr::seconds>(now);
  // The thousandths are the part of now below the whole second.
  const int ms = static_cast<int>(chr::duration_cast<chr::milliseconds>(now - secs).count());
  const std::time_t t = chr::system_clock::to_time_t(secs);
  std::tm tm{};
  localtime_r(&t, &tm);
  return DateTime(Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
                  Time(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, ms));
}

class SystemWallClock final : public WallClock {
 public:
  DateTime now() const override { return local_now(); }
};

}  // namespace

// ---- Date ----

Date::Date(int year, int month, int day) {
  // Anything out of range leaves the default serial, the invalid date.
  if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > 31) return;
  const chr::year_month_day ymd{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                chr::day{static_cast<unsigned>(day)}};
  // ok() rejects days the month lacks: Date(2023, 2, 30) stays 1900-01-01.
  if (!ymd.ok()) return;
  serial_ = static_cast<std::int32_t>((chr::sys_days{ymd} - kDayZero).count());
}

Date Date::from_text(std::string_view text) { return parse_date(trim_blanks(text)); }

int Date::year() const { return static_cast<int>(ymd_of(serial_).year()); }
int Date::month() const { return static_cast<int>(static_cast<unsigned>(ymd_of(serial_).month())); }
int Date::day() const { return static_cast<int>(static_cast<unsigned>(ymd_of(serial_).day())); }

int Date::day_of_week() const {
  // c_encoding gives 0 for Sunday, so adding 1 yields 1 Sunday to 7 Saturday.
  return static_cast<int>(chr::weekday{kDayZero + chr::days{serial_}}.c_encoding()) + 1;
}

std::int32_t Date::days_after(const Date& other) const { return other.serial_ - serial_; }

Nullable<Date> Date::try_add_days(std::int64_t days) const {
  // Summed in 64 bits so a large move cannot overflow before the range check.
  const std::int64_t target = static_cast<std::int64_t>(serial_) + days;
  if (target < kFirstSerial || target > kLastSerial) return null;
  return Date(static_cast<std::int32_t>(target));
}

Date Date::add_days(std::int32_t days) const { return try_add_days(days).value_or(Date::invalid()); }

std::string Date::to_text() const {
  return text::zero_pad(year(), 4) + "-" + text::zero_pad(month(), 2) + "-" + text::zero_pad(day(), 2);
}

// ---- Time ----

Time::Time(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999)
    return;
  ms_ = ((hour * 60 + minute) * 60 + second) * 1000 + millisecond;
}

Time Time::from_text(std::string_view text) { return parse_time(trim_blanks(text)).value_or(Time()); }

Time Time::now() { return local_now().time(); }

// Each time is cut to whole seconds before subtracting: from 10:00:00.900 to 10:00:01.100 gives 1.
std::int32_t Time::seconds_after(const Time& other) const { return other.ms_ / 1000 - ms_ / 1000; }

Time Time::add_seconds(std::int32_t seconds) const {
  std::int64_t ms = static_cast<std::int64_t>(ms_) + static_cast<std::int64_t>(seconds) * 1000;
  // Results before midnight or past the last millisecond of the day are held at those ends.
  if (ms < 0) ms = 0;
  if (ms > kMsPerDay - 1) ms = kMsPerDay - 1;
  Time t;
  t.ms_ = static_cast<std::int32_t>(ms);
  return t;
}

std::string Time::to_text() const {
  std::string s = text::zero_pad(hour(), 2) + ":" + text::zero_pad(minute(), 2) + ":" + text::zero_pad(second(), 2);
  if (const int f = millisecond(); f != 0) {
    // Appended piece by piece: GCC 12 at -O3 misreads `"." + std::string&&`
    // as an overlapping copy (-Wrestrict).
    s += '.';
    s += text::zero_pad(f, 3);
  }
  return s;
}

// ---- DateTime ----

DateTime DateTime::from_text(std::string_view text) {
  text = trim_blanks(text);
  const auto blank = text.find(' ');
  // Without a blank the whole text is the date and the time is midnight.
  if (blank == std::string_view::npos) return DateTime(Date::from_text(text), Time());
  // Splits at the first blank; Time::from_text trims any further blanks before the time.
  return DateTime(Date::from_text(text.substr(0, blank)), Time::from_text(text.substr(blank + 1)));
}

DateTime DateTime::now() { return local_now(); }

std::string DateTime::to_text() const { return date_.to_text() + " " + time_.to_text(); }

const WallClock& system_wall_clock() {
  static const SystemWallClock clock;
  return clock;
}

}  // namespace platform
