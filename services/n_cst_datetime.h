#pragma once
// The date-time service: moving date-times by seconds across midnight, moving
// dates by months and years, spans between dates and times, validity tests
// and calendar helpers (leap years, weekdays, day numbers from year 0, month
// boundaries, week numbers, the months' Chinese names).
//
// Stateless apart from the fixed month names and the clock `of_wait` reads.
// A null argument gives a null result (the validity tests answer false, the
// month names "!"). The date 1900-01-01 is never valid here, so every function
// that checks its date treats it as invalid.
//
// Widths: integer = std::int16_t, long = std::int32_t, unsigned long =
// std::uint32_t; divisions truncate toward zero and integer results wrap at
// their width.
#include <array>
#include <cstdint>
#include <string>

#include "platform/datetime.h"
#include "platform/nullable.h"

namespace services {

class n_cst_datetime {
 public:
  // `clock` is what `of_wait` reads the current date-time from; it must
  // outlive the service.
  explicit n_cst_datetime(const platform::WallClock& clock = platform::system_wall_clock());

  // --- moving and validity ---

  // `adtm_start` moved by `al_offset` seconds (backwards when negative),
  // across midnight. Null when either is null; 1900-01-01 00:00:00 when the
  // start is invalid or the result would leave the calendar.
  platform::Nullable<platform::DateTime> of_relativedatetime(const platform::Nullable<platform::DateTime>& adtm_start,
                                                             platform::Nullable<std::int32_t> al_offset) const;
  // Moved by months / years, the day cut back to the target month's last day.
  // Null when either is null; the source unchanged when it is invalid.
  platform::Nullable<platform::Date> of_relativemonth(const platform::Nullable<platform::Date>& ad_source,
                                                      platform::Nullable<std::int32_t> al_month) const;
  platform::Nullable<platform::Date> of_relativeyear(const platform::Nullable<platform::Date>& ad_source,
                                                     platform::Nullable<std::int32_t> al_years) const;

  bool of_isvalid(const platform::Nullable<platform::DateTime>& adtm_source) const;
  bool of_isvalid(const platform::Nullable<platform::Date>& ad_source) const;
  bool of_isvalid(const platform::Nullable<platform::Time>& atm_source) const;

  // --- spans (negative when the end is the earlier; null when either is
  // null or invalid) ---

  platform::Nullable<std::int32_t> of_yearsafter(const platform::Nullable<platform::Date>& ad_start,
                                                 const platform::Nullable<platform::Date>& ad_end) const;
  platform::Nullable<std::int32_t> of_monthsafter(const platform::Nullable<platform::Date>& ad_start,
                                                  const platform::Nullable<platform::Date>& ad_end) const;
  platform::Nullable<std::int32_t> of_weeksafter(const platform::Nullable<platform::Date>& ad_start,
                                                 const platform::Nullable<platform::Date>& ad_end) const;
  // Also null when the span does not fit a long.
  platform::Nullable<std::int32_t> of_secondsafter(const platform::Nullable<platform::DateTime>& adtm_start,
                                                   const platform::Nullable<platform::DateTime>& adtm_end) const;
  // Both times taken on the same day; only null is checked.
  platform::Nullable<std::int32_t> of_millisecsafter(const platform::Nullable<platform::Time>& atm_start,
                                                     const platform::Nullable<platform::Time>& atm_end) const;
  // Whole hours / days in a count of seconds; -1 for a negative count.
  platform::Nullable<std::int32_t> of_hours(platform::Nullable<std::int32_t> al_seconds) const;
  platform::Nullable<std::int32_t> of_days(platform::Nullable<std::int32_t> al_seconds) const;

  // --- waiting (window messages keep being dispatched meanwhile) ---

  // 1 once the clock has reached the target (at once, without dispatching,
  // when it already has); -1 at once when the target's date is invalid.
  platform::Nullable<std::int16_t> of_wait(const platform::Nullable<platform::DateTime>& adtm_target) const;
  // Waits `al_seconds` seconds from now; -1 at once for 0. The count is taken
  // as a signed long, so a count above 2147483647 lies in the past.
  platform::Nullable<std::int16_t> of_wait(platform::Nullable<std::uint32_t> al_seconds) const;

  // --- calendar helpers (an invalid date gives null from the tests, -1 from
  // the counts, itself from the month boundaries, "!" from the names) ---

  platform::Nullable<bool> of_isleapyear(const platform::Nullable<platform::Date>& ad_source) const;
  platform::Nullable<bool> of_isweekday(const platform::Nullable<platform::Date>& ad_source) const;
  platform::Nullable<bool> of_isweekend(const platform::Nullable<platform::Date>& ad_source) const;
  // 1 Sunday ... 7 Saturday.
  platform::Nullable<std::int16_t> of_dayofweek(const platform::Nullable<platform::Date>& ad_source) const;
  // Day number counted from 0000-01-01 (day 0), and back.
  platform::Nullable<std::int32_t> of_julian(const platform::Nullable<platform::Date>& ad_source) const;
  platform::Nullable<platform::Date> of_gregorian(platform::Nullable<std::int32_t> al_julian) const;
  // Day of the year, 1 to 366.
  platform::Nullable<std::int32_t> of_juliandaynumber(const platform::Nullable<platform::Date>& ad_source) const;
  // Week of the year, Sunday to Saturday, week 1 holding 1 January; 1 to 54.
  platform::Nullable<std::int32_t> of_weeknumber(const platform::Nullable<platform::Date>& ad_source) const;
  platform::Nullable<platform::Date> of_firstdayofmonth(const platform::Nullable<platform::Date>& ad_source) const;
  platform::Nullable<platform::Date> of_lastdayofmonth(const platform::Nullable<platform::Date>& ad_source) const;
  // GBK month name, "一月" to "十二月"; "!" for null, invalid or out of 1-12.
  std::string of_monthname(platform::Nullable<std::int16_t> ai_monthnumber) const;
  std::string of_monthname(const platform::Nullable<platform::Date>& ad_source) const;

 private:
  // Two valid dates in order, with the sign of the count between them.
  struct Span {
    platform::Date start, end;
    std::int32_t mult;
  };
  platform::Nullable<Span> ordered_span(const platform::Nullable<platform::Date>& ad_start,
                                        const platform::Nullable<platform::Date>& ad_end) const;

  const platform::WallClock* clock_;
  std::array<std::string, 12> is_month;
};

}  // namespace services
