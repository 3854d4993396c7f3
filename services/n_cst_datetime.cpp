#include "services/n_cst_datetime.h"

#include <algorithm>
#include <limits>

#include "platform/clock.h"
#include "platform/eventloop.h"

namespace services {

using platform::Date;
using platform::DateTime;
using platform::Nullable;
using platform::null;
using platform::Time;

namespace {

constexpr std::int32_t kSecondsPerDay = 86400;
constexpr std::int32_t kSecondsPerHour = 3600;

// The month names in GBK, spelled as bytes so that no compiler charset
// setting can change them.
const std::array<std::string, 12>& month_names_gbk() {
  static const std::array<std::string, 12> names = {
      "\xd2\xbb\xd4\xc2",          // 一月
      "\xb6\xfe\xd4\xc2",          // 二月
      "\xc8\xfd\xd4\xc2",          // 三月
      "\xcb\xc4\xd4\xc2",          // 四月
      "\xce\xe5\xd4\xc2",          // 五月
      "\xc1\xf9\xd4\xc2",          // 六月
      "\xc6\xdf\xd4\xc2",          // 七月
      "\xb0\xcb\xd4\xc2",          // 八月
      "\xbe\xc5\xd4\xc2",          // 九月
      "\xca\xae\xd4\xc2",          // 十月
      "\xca\xae\xd2\xbb\xd4\xc2",  // 十一月
      "\xca\xae\xb6\xfe\xd4\xc2",  // 十二月
  };
  return names;
}

const Time& day_start() {
  static const Time t = Time::from_text("00:00:00");
  return t;
}

const Time& day_end() {
  static const Time t = Time::from_text("23:59:59");
  return t;
}

// Milliseconds from `from` to `to`, for sizing one slice of a wait.
std::int64_t ms_between(const DateTime& from, const DateTime& to) {
  return static_cast<std::int64_t>(from.date().days_after(to.date())) * 86400000 +
         (to.time().ms_of_day() - from.time().ms_of_day());
}

}  // namespace

n_cst_datetime::n_cst_datetime(const platform::WallClock& clock) : clock_(&clock), is_month(month_names_gbk()) {}

// ---------------------------------------------------------------- validity

bool n_cst_datetime::of_isvalid(const Nullable<Date>& ad_source) const {
  // 1 January 1900 is what every failed date construction yields, so it can
  // never be told apart from a real 1 January 1900 and counts as invalid.
  static const Date ldt_invalid = Date::from_text("50/50/1900");
  if (!ad_source) return false;
  if (*ad_source == ldt_invalid) return false;
  return ad_source->year() >= 0 && ad_source->month() >= 0 && ad_source->day() >= 0;
}

bool n_cst_datetime::of_isvalid(const Nullable<DateTime>& adtm_source) const {
  if (!adtm_source) return false;
  return of_isvalid(Nullable<Date>(adtm_source->date()));
}

bool n_cst_datetime::of_isvalid(const Nullable<Time>& atm_source) const {
  if (!atm_source) return false;
  return atm_source->hour() >= 0 && atm_source->minute() >= 0 && atm_source->second() >= 0;
}

// ---------------------------------------------------------------- moving

Nullable<DateTime> n_cst_datetime::of_relativedatetime(const Nullable<DateTime>& adtm_start,
                                                       Nullable<std::int32_t> al_offset) const {
  if (!adtm_start || !al_offset) return null;
  if (!of_isvalid(adtm_start)) return DateTime();

  Time ltm_time = adtm_start->time();
  // Both parts carry the offset's sign; the time part is kept within the day
  // by rolling the date over at midnight here, never by the time operation.
  std::int64_t ll_date_adjust = *al_offset / kSecondsPerDay;
  std::int32_t ll_time_adjust = *al_offset % kSecondsPerDay;

  if (ll_time_adjust > 0) {
    const std::int32_t ll_time_test = ltm_time.seconds_after(day_end());
    if (ll_time_test < ll_time_adjust) {
      ++ll_date_adjust;
      ll_time_adjust = ll_time_adjust - ll_time_test - 1;
      ltm_time = day_start();
    }
    ltm_time = ltm_time.add_seconds(ll_time_adjust);
  } else if (ll_time_adjust < 0) {
    const std::int32_t ll_time_test = ltm_time.seconds_after(day_start());
    if (ll_time_adjust < ll_time_test) {
      --ll_date_adjust;
      ll_time_adjust = ll_time_adjust - ll_time_test + 1;
      ltm_time = day_end();
    }
    ltm_time = ltm_time.add_seconds(ll_time_adjust);
  }

  // The day moves are applied together so that passing through 1900-01-01 on
  // the way is harmless; leaving the calendar gives the unassigned value
  // rather than a date counted on from the invalid date.
  const Nullable<Date> ld_date = adtm_start->date().try_add_days(ll_date_adjust);
  if (!ld_date) return DateTime();
  return DateTime(*ld_date, ltm_time);
}

namespace {

// Cuts the day back until year, month and day form a date `dt` takes as
// valid; ends at day 0, the invalid date, when the year itself is outside the
// calendar.
Date cut_back_to_month_end(const n_cst_datetime& dt, std::int64_t year, int month, int day) {
  auto make = [&](int d) {
    if (year < Date::kMinYear || year > Date::kMaxYear) return Date::invalid();
    return Date(static_cast<int>(year), month, d);
  };
  while (!dt.of_isvalid(Nullable<Date>(make(day))) && day > 0) --day;
  return make(day);
}

}  // namespace

Nullable<Date> n_cst_datetime::of_relativemonth(const Nullable<Date>& ad_source,
                                                Nullable<std::int32_t> al_month) const {
  if (!ad_source || !al_month) return null;
  if (!of_isvalid(ad_source)) return ad_source;

  const int li_adjust_months = *al_month % 12;
  // Kept wide: a year count beyond 16 bits must not wrap back into the
  // calendar and pass for a nearby year.
  std::int64_t li_adjust_years = *al_month / 12;
  int li_month = ad_source->month() + li_adjust_months;
  if (li_month > 12) {
    li_month -= 12;
    ++li_adjust_years;
  } else if (li_month < 1) {
    li_month += 12;
    --li_adjust_years;
  }
  const std::int64_t li_year = ad_source->year() + li_adjust_years;
  return cut_back_to_month_end(*this, li_year, li_month, ad_source->day());
}

Nullable<Date> n_cst_datetime::of_relativeyear(const Nullable<Date>& ad_source,
                                               Nullable<std::int32_t> al_years) const {
  if (!ad_source || !al_years) return null;
  if (!of_isvalid(ad_source)) return ad_source;
  const std::int64_t li_year = static_cast<std::int64_t>(ad_source->year()) + *al_years;
  return cut_back_to_month_end(*this, li_year, ad_source->month(), ad_source->day());
}

// ---------------------------------------------------------------- spans

Nullable<std::int32_t> n_cst_datetime::of_hours(Nullable<std::int32_t> al_seconds) const {
  if (!al_seconds) return null;
  if (*al_seconds < 0) return -1;
  return *al_seconds / kSecondsPerHour;
}

Nullable<std::int32_t> n_cst_datetime::of_days(Nullable<std::int32_t> al_seconds) const {
  if (!al_seconds) return null;
  if (*al_seconds < 0) return -1;
  return *al_seconds / kSecondsPerHour / 24;
}

Nullable<n_cst_datetime::Span> n_cst_datetime::ordered_span(const Nullable<Date>& ad_start,
                                                              const Nullable<Date>& ad_end) const {
  if (!ad_start || !ad_end || !of_isvalid(ad_start) || !of_isvalid(ad_end)) return null;
  // Counted from the earlier date to the later, the sign put back at the end.
  if (*ad_start > *ad_end) return Span{*ad_end, *ad_start, -1};
  return Span{*ad_start, *ad_end, 1};
}

Nullable<std::int32_t> n_cst_datetime::of_yearsafter(const Nullable<Date>& ad_start,
                                                     const Nullable<Date>& ad_end) const {
  const auto span = ordered_span(ad_start, ad_end);
  if (!span) return null;
  std::int32_t ll_years = span->end.year() - span->start.year();
  // Month and day as one figure: the start's anniversary has not come yet
  // when its figure is the greater.
  const double adb_start = span->start.month() + span->start.day() / 100.0;
  const double adb_end = span->end.month() + span->end.day() / 100.0;
  if (adb_start > adb_end) --ll_years;
  return ll_years * span->mult;
}

Nullable<std::int32_t> n_cst_datetime::of_monthsafter(const Nullable<Date>& ad_start,
                                                      const Nullable<Date>& ad_end) const {
  const auto span = ordered_span(ad_start, ad_end);
  if (!span) return null;
  std::int32_t ll_months =
      (span->end.year() - span->start.year()) * 12 + span->end.month() - span->start.month();
  if (span->end.day() < span->start.day()) --ll_months;
  return ll_months * span->mult;
}

Nullable<std::int32_t> n_cst_datetime::of_weeksafter(const Nullable<Date>& ad_start,
                                                     const Nullable<Date>& ad_end) const {
  if (!ad_start || !ad_end || !of_isvalid(ad_start) || !of_isvalid(ad_end)) return null;
  return ad_start->days_after(*ad_end) / 7;
}

Nullable<std::int32_t> n_cst_datetime::of_secondsafter(const Nullable<DateTime>& adtm_start,
                                                       const Nullable<DateTime>& adtm_end) const {
  if (!adtm_start || !adtm_end || !of_isvalid(adtm_start) || !of_isvalid(adtm_end)) return null;
  const Date& ld_sdate = adtm_start->date();
  const Date& ld_edate = adtm_end->date();
  const Time& ltm_stime = adtm_start->time();
  const Time& ltm_etime = adtm_end->time();

  std::int64_t ll_total = 0;
  if (ld_sdate == ld_edate) {
    ll_total = ltm_stime.seconds_after(ltm_etime);
  } else if (ld_sdate < ld_edate) {
    ll_total = ltm_stime.seconds_after(day_end());
    const std::int64_t ll_day_adjust = static_cast<std::int64_t>(ld_sdate.days_after(ld_edate)) - 1;
    if (ll_day_adjust > 0) ll_total += ll_day_adjust * kSecondsPerDay;
    ll_total += day_start().seconds_after(ltm_etime) + 1;
  } else {
    ll_total = ltm_stime.seconds_after(day_start());
    const std::int64_t ll_day_adjust = static_cast<std::int64_t>(ld_sdate.days_after(ld_edate)) + 1;
    if (ll_day_adjust < 0) ll_total += ll_day_adjust * kSecondsPerDay;
    ll_total += day_end().seconds_after(ltm_etime) - 1;
  }
  // Spans of more than about 68 years have no long count; a wrapped one
  // would read as a plausible but wrong answer.
  if (ll_total < std::numeric_limits<std::int32_t>::min() || ll_total > std::numeric_limits<std::int32_t>::max())
    return null;
  return static_cast<std::int32_t>(ll_total);
}

Nullable<std::int32_t> n_cst_datetime::of_millisecsafter(const Nullable<Time>& atm_start,
                                                         const Nullable<Time>& atm_end) const {
  if (!atm_start || !atm_end) return null;
  auto since_midnight = [](const Time& t) {
    return t.millisecond() + t.second() * 1000 + t.minute() * 60000 + t.hour() * 3600000;
  };
  return since_midnight(*atm_end) - since_midnight(*atm_start);
}

// ---------------------------------------------------------------- waiting

Nullable<std::int16_t> n_cst_datetime::of_wait(const Nullable<DateTime>& adtm_target) const {
  if (!adtm_target) return null;
  if (!of_isvalid(Nullable<Date>(adtm_target->date()))) return -1;

  const DateTime target = *adtm_target;
  auto reached = [&] { return clock_->now() >= target; };
  // Each slice blocks in the event loop (events are dispatched, the processor
  // rests) until an event or the slice's end; slices stay short so that a
  // wall clock set forward or back is noticed within a second.
  constexpr std::int64_t kSliceMs = 1000;
  while (!reached()) {
    const std::int64_t ll_left = ms_between(clock_->now(), target);
    const auto limit = static_cast<std::uint32_t>(std::clamp<std::int64_t>(ll_left, 1, kSliceMs));
    platform::wait_until(reached, limit, platform::steady_clock());
  }
  return 1;
}

Nullable<std::int16_t> n_cst_datetime::of_wait(Nullable<std::uint32_t> al_seconds) const {
  if (!al_seconds) return null;
  if (*al_seconds == 0) return -1;
  // Handed on as a signed long: counts above 2147483647 become negative and
  // so name a moment already past.
  const auto ll_seconds = static_cast<std::int32_t>(*al_seconds);
  return of_wait(of_relativedatetime(clock_->now(), ll_seconds));
}

// ---------------------------------------------------------------- calendar

Nullable<bool> n_cst_datetime::of_isleapyear(const Nullable<Date>& ad_source) const {
  if (!ad_source || !of_isvalid(ad_source)) return null;
  const int li_year = ad_source->year();
  return (li_year % 4 == 0 && li_year % 100 != 0) || li_year % 400 == 0;
}

Nullable<std::int16_t> n_cst_datetime::of_dayofweek(const Nullable<Date>& ad_source) const {
  if (!ad_source) return null;
  if (!of_isvalid(ad_source)) return -1;
  return static_cast<std::int16_t>(ad_source->day_of_week());
}

Nullable<bool> n_cst_datetime::of_isweekday(const Nullable<Date>& ad_source) const {
  if (!ad_source || !of_isvalid(ad_source)) return null;
  const int li_day = ad_source->day_of_week();
  return li_day > 1 && li_day < 7;
}

Nullable<bool> n_cst_datetime::of_isweekend(const Nullable<Date>& ad_source) const {
  const Nullable<bool> lb_weekday = of_isweekday(ad_source);
  if (!lb_weekday) return null;
  return !*lb_weekday;
}

Nullable<std::int32_t> n_cst_datetime::of_julian(const Nullable<Date>& ad_source) const {
  if (!ad_source) return null;
  if (!of_isvalid(ad_source)) return -1;
  return Date(0, 1, 1).days_after(*ad_source);
}

Nullable<std::int32_t> n_cst_datetime::of_juliandaynumber(const Nullable<Date>& ad_source) const {
  if (!ad_source) return null;
  if (!of_isvalid(ad_source)) return -1;
  // Counted from 1 January rather than from the last day of the year before,
  // which does not exist for year 0.
  return Date(ad_source->year(), 1, 1).days_after(*ad_source) + 1;
}

Nullable<Date> n_cst_datetime::of_gregorian(Nullable<std::int32_t> al_julian) const {
  if (!al_julian) return null;
  // Day 0 is 0000-01-01; a day number outside the calendar has no date.
  return Date(0, 1, 1).try_add_days(*al_julian).value_or(Date::invalid());
}

Nullable<std::int32_t> n_cst_datetime::of_weeknumber(const Nullable<Date>& ad_source) const {
  if (!ad_source) return null;
  if (!of_isvalid(ad_source)) return -1;
  const Date ld_first(ad_source->year(), 1, 1);
  const Nullable<std::int32_t> ll_weeks = of_weeksafter(ld_first, ad_source);
  // 1 January 1900 is the invalid date, so no date of that year has a week.
  if (!ll_weeks) return null;
  std::int32_t ll_week = *ll_weeks + 1;
  const std::int32_t ll_leftover = ld_first.days_after(*ad_source) % 7;
  if (ll_leftover + of_dayofweek(ld_first).value_or(0) > 7) ++ll_week;
  return ll_week;
}

Nullable<Date> n_cst_datetime::of_firstdayofmonth(const Nullable<Date>& ad_source) const {
  if (!ad_source) return null;
  if (!of_isvalid(ad_source)) return ad_source;
  return Date(ad_source->year(), ad_source->month(), 1);
}

Nullable<Date> n_cst_datetime::of_lastdayofmonth(const Nullable<Date>& ad_source) const {
  if (!ad_source) return null;
  if (!of_isvalid(ad_source)) return ad_source;
  return cut_back_to_month_end(*this, ad_source->year(), ad_source->month(), 31);
}

std::string n_cst_datetime::of_monthname(Nullable<std::int16_t> ai_monthnumber) const {
  if (!ai_monthnumber || *ai_monthnumber < 1 || *ai_monthnumber > 12) return "!";
  return is_month[static_cast<std::size_t>(*ai_monthnumber - 1)];
}

std::string n_cst_datetime::of_monthname(const Nullable<Date>& ad_source) const {
  if (!ad_source || !of_isvalid(ad_source)) return "!";
  return of_monthname(Nullable<std::int16_t>(static_cast<std::int16_t>(ad_source->month())));
}

}  // namespace services
