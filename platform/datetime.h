#pragma once
// Date, time-of-day and date-time values, as the runtime's scripts know them.
//
// Each value type is a plain value; where a value can be missing it is held
// in Nullable<T>. A date that cannot be made (30 February, month 13, a text
// that is no date, a move past the supported calendar) becomes the invalid
// date 1900-01-01, and a date-time nothing has assigned holds
// 1900-01-01 00:00:00. Both are ordinary values, not null.
//
// The calendar is the Gregorian one extended backwards, years 0 to 9999
// (year 0 is a leap year). Times of day carry thousandths of a second.
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/nullable.h"

namespace platform {

class Date {
 public:
  static constexpr int kMinYear = 0;
  static constexpr int kMaxYear = 9999;

  // The invalid date 1900-01-01.
  constexpr Date() = default;
  // The invalid date when year, month and day form no date of the calendar.
  Date(int year, int month, int day);

  static Date invalid() { return Date(); }
  // Accepts "yyyy-mm-dd", "yyyy/mm/dd" and "mm/dd/yyyy" (month and day of one
  // or two digits, year of four), blanks around it ignored; anything else,
  // "50/50/1900" included, gives the invalid date.
  static Date from_text(std::string_view text);

  int year() const;
  int month() const;
  int day() const;
  // 1 Sunday ... 7 Saturday.
  int day_of_week() const;

  // Days from this date to `other`; negative when `other` is the earlier.
  std::int32_t days_after(const Date& other) const;
  // This date moved by `days`; the invalid date when that leaves years 0-9999.
  Date add_days(std::int32_t days) const;
  // As add_days, but null instead of the invalid date when the move leaves the
  // calendar, so a caller can tell that from a move that lands on 1900-01-01.
  Nullable<Date> try_add_days(std::int64_t days) const;

  // "yyyy-mm-dd".
  std::string to_text() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;
  friend constexpr bool operator==(const Date&, const Date&) = default;

 private:
  explicit constexpr Date(std::int32_t serial) : serial_(serial) {}

  // Days since 0000-01-01 (day 0); 693961 is 1900-01-01.
  std::int32_t serial_ = 693961;
};

class Time {
 public:
  // Midnight, 00:00:00.000.
  constexpr Time() = default;
  // 00:00:00 when any part lies outside its range (hour 0-23, minute and
  // second 0-59, thousandths 0-999).
  Time(int hour, int minute, int second, int millisecond = 0);

  // Accepts "hh:mm", "hh:mm:ss" and "hh:mm:ss.fff" (one to three fraction
  // digits, hours and minutes of one or two digits), blanks around it
  // ignored; anything else gives 00:00:00.
  static Time from_text(std::string_view text);
  // The current time of day on the local wall clock, to the thousandth.
  static Time now();

  int hour() const { return static_cast<int>(ms_ / 3600000); }
  int minute() const { return static_cast<int>(ms_ / 60000 % 60); }
  int second() const { return static_cast<int>(ms_ / 1000 % 60); }
  int millisecond() const { return static_cast<int>(ms_ % 1000); }
  std::int32_t ms_of_day() const { return ms_; }

  // Whole seconds from this time to `other` within one day; fractions of a
  // second are ignored. Negative when `other` is the earlier.
  std::int32_t seconds_after(const Time& other) const;
  // This time moved by `seconds`, the thousandths kept; a result that would
  // leave the day stops at 00:00:00.000 or 23:59:59.999.
  Time add_seconds(std::int32_t seconds) const;

  // "hh:mm:ss", with ".fff" when the thousandths are not 0.
  std::string to_text() const;

  friend constexpr auto operator<=>(const Time&, const Time&) = default;
  friend constexpr bool operator==(const Time&, const Time&) = default;

 private:
  std::int32_t ms_ = 0;  // milliseconds since midnight
};

class DateTime {
 public:
  // The unassigned date-time, 1900-01-01 00:00:00.
  constexpr DateTime() = default;
  constexpr DateTime(const Date& date, const Time& time) : date_(date), time_(time) {}

  // A date text as Date::from_text, optionally followed by blanks and a time
  // text as Time::from_text; a missing time is 00:00:00.
  static DateTime from_text(std::string_view text);
  // The current date and time of day on the local wall clock.
  static DateTime now();

  const Date& date() const { return date_; }
  const Time& time() const { return time_; }

  // "yyyy-mm-dd hh:mm:ss[.fff]".
  std::string to_text() const;

  // Date first, then time of day including its fraction.
  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
  friend constexpr bool operator==(const DateTime&, const DateTime&) = default;

 private:
  Date date_;
  Time time_;
};

// Where the current date-time comes from; tests substitute a hand-set one.
class WallClock {
 public:
  virtual ~WallClock() = default;
  virtual DateTime now() const = 0;
};

// The local wall clock of this machine.
const WallClock& system_wall_clock();

// A wall clock that tests set by hand.
class ManualWallClock final : public WallClock {
 public:
  explicit ManualWallClock(const DateTime& start = DateTime()) : now_(start) {}
  DateTime now() const override { return now_; }
  void set(const DateTime& now) { now_ = now; }

 private:
  DateTime now_;
};

}  // namespace platform
