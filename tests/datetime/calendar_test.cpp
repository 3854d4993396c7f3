/*
 * Checks the calendar side of n_cst_datetime. Day numbers count from the first day of year 0 as
 * day 0; of_gregorian turns them into dates and of_julian turns dates back. Leap years, weekdays,
 * day and week of the year, month ends and GBK month names follow. Null gives null, and the first
 * day of 1900 acts as the invalid date. Functions returning a number answer it with -1, the others
 * with null, "!" or by returning it unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/codec.h"
#include "services/n_cst_datetime.h"
#include "tests/datetime/dt_test_support.h"

using namespace dttest;
using platform::Date;
using platform::Nullable;
using platform::null;
using services::n_cst_datetime;

namespace {

// Typed null for the Nullable<Date> overloads.
constexpr Nullable<Date> kNoDate = null;

// Month names as the engine's GBK text; u8 literals keep the source's UTF-8
// whatever the compiler's execution charset.
std::string gbk(const char8_t* utf8) { return platform::codec::utf8_to_gbk(reinterpret_cast<const char*>(utf8)); }

}  // namespace

TEST(DayNumbers, GregorianAndJulianAreInverseFromYearZero) {
  const n_cst_datetime dt;
  // One 400-year cycle is 146097 days, so five cycles reach the first day of 2000. Day 59 is 29
  // February of year 0, which is a leap year.
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0000-01-01"},           {59, "0000-02-29"},         {60, "0000-03-01"},
      {365, "0000-12-31"},         {366, "0001-01-01"},        {36524, "0099-12-31"},
      {36525, "0100-01-01"},       {36526, "0100-01-02"},      {73049, "0200-01-01"},
      {146096, "0399-12-31"},      {146097, "0400-01-01"},     {5 * 146097, "2000-01-01"},
      {5 * 146097 + 59, "2000-02-29"}, {5 * 146097 + 60, "2000-03-01"}, {735712, "2014-04-24"},
      {3652424, "9999-12-31"},
  };
  for (const auto& [n, text] : cases) {
    EXPECT_EQ(dt.of_gregorian(n), D(text)) << n;
    EXPECT_EQ(dt.of_julian(D(text)), n) << text;
  }
  // Every day of the first 400-year cycle (the algorithm repeats per cycle)
  // and around 2000, and a spread of days through every other cycle.
  for (std::int32_t n = 0; n <= 3652424; ++n) {
    // Samples the whole first cycle plus one more year, days 726833 to 741443 around 2000, and
    // every 31st day elsewhere. This keeps a loop over 3.65 million numbers short.
    const bool sampled = n <= 146097 + 366 || (n >= 726833 && n <= 741443) || n % 31 == 0;
    if (!sampled) continue;
    // The expected date comes from the platform's own day adding, independent of both functions
    // under test.
    const Date d = Date(0, 1, 1).add_days(n);
    if (d == Date::invalid()) continue;  // 1900-01-01 has no day number here
    ASSERT_EQ(dt.of_gregorian(n), d) << n;
    ASSERT_EQ(dt.of_julian(d), n) << n;
  }

  EXPECT_EQ(dt.of_gregorian(Nullable<std::int32_t>()), null);
  EXPECT_EQ(dt.of_julian(kNoDate), null);
  EXPECT_EQ(dt.of_julian(D("1900-01-01")), -1);
  // Beyond the calendar, either way, there is no date to give.
  EXPECT_EQ(dt.of_gregorian(-1), Date::invalid());
  EXPECT_EQ(dt.of_gregorian(3652425), Date::invalid());
  // A year count beyond 16 bits does not wrap back to a calendar year.
  EXPECT_EQ(dt.of_gregorian(5 * 146097 + 164 * 146097), Date::invalid());
}

TEST(CalendarQuestions, LeapYearsAndWeekdays) {
  const n_cst_datetime dt;
  const std::pair<const char*, bool> leap[] = {
      {"2000-06-01", true}, {"2012-06-01", true}, {"2100-06-01", false},
      {"2014-06-01", false}, {"0000-06-01", true}, {"1900-03-01", false},
  };
  for (const auto& [text, want] : leap) EXPECT_EQ(dt.of_isleapyear(D(text)), want) << text;
  EXPECT_EQ(dt.of_isleapyear(D("1900-01-01")), null);
  EXPECT_EQ(dt.of_isleapyear(kNoDate), null);

  struct Day {
    const char* date;
    std::int16_t dow;
    bool weekday;
  };
  // Days of the week run 1 to 7, and 1 and 7 are the weekend days.
  const Day days[] = {
      {"2014-04-24", 5, true},  {"2014-04-26", 7, false}, {"2014-04-27", 1, false},
      {"2014-04-28", 2, true},  {"2014-04-25", 6, true},
  };
  for (const auto& d : days) {
    EXPECT_EQ(dt.of_dayofweek(D(d.date)), d.dow) << d.date;
    EXPECT_EQ(dt.of_isweekday(D(d.date)), d.weekday) << d.date;
    EXPECT_EQ(dt.of_isweekend(D(d.date)), !d.weekday) << d.date;
  }
  EXPECT_EQ(dt.of_dayofweek(kNoDate), null);
  EXPECT_EQ(dt.of_isweekday(kNoDate), null);
  EXPECT_EQ(dt.of_isweekend(kNoDate), null);
  EXPECT_EQ(dt.of_dayofweek(D("1900-01-01")), -1);
  EXPECT_EQ(dt.of_isweekday(D("1900-01-01")), null);
  EXPECT_EQ(dt.of_isweekend(D("1900-01-01")), null);
}

TEST(CalendarQuestions, DayAndWeekOfTheYear) {
  const n_cst_datetime dt;
  // Day of the year starts at 1. The other days of 1900 still count normally, although its first
  // day is the invalid date.
  const std::pair<const char*, std::int32_t> yday[] = {
      {"2014-01-01", 1}, {"2012-12-31", 366}, {"2014-12-31", 365}, {"2000-03-01", 61},
      {"0000-12-31", 366}, {"0000-01-01", 1}, {"1901-01-01", 1},   {"1900-12-31", 365},
  };
  for (const auto& [text, want] : yday) EXPECT_EQ(dt.of_juliandaynumber(D(text)), want) << text;
  EXPECT_EQ(dt.of_juliandaynumber(D("1900-01-01")), -1);
  EXPECT_EQ(dt.of_juliandaynumber(kNoDate), null);

  // Weeks start on the day that of_dayofweek numbers 1: the fifth of January 2014 opens week 2. A
  // year whose last days begin a new week reaches week 53 or 54.
  const std::pair<const char*, std::int32_t> weeks[] = {
      {"2014-01-01", 1},  {"2014-01-04", 1},  {"2014-01-05", 2}, {"2014-04-24", 17},
      {"2000-12-31", 54}, {"2011-12-31", 53}, {"2000-01-01", 1}, {"2000-01-02", 2},
  };
  for (const auto& [text, want] : weeks) EXPECT_EQ(dt.of_weeknumber(D(text)), want) << text;
  // 1 January 1900 is the invalid date, so no day of 1900 can count from it.
  EXPECT_EQ(dt.of_weeknumber(D("1900-03-01")), null);
  EXPECT_EQ(dt.of_weeknumber(D("1900-01-01")), -1);
  EXPECT_EQ(dt.of_weeknumber(kNoDate), null);
}

TEST(CalendarQuestions, MonthBoundaries) {
  const n_cst_datetime dt;
  const std::pair<const char*, const char*> last[] = {
      {"2012-02-10", "2012-02-29"}, {"2014-02-10", "2014-02-28"}, {"2014-04-24", "2014-04-30"},
      {"2014-12-01", "2014-12-31"}, {"0000-02-01", "0000-02-29"}, {"1900-02-01", "1900-02-28"},
  };
  for (const auto& [text, want] : last) EXPECT_EQ(dt.of_lastdayofmonth(D(text)), D(want)) << text;
  EXPECT_EQ(dt.of_firstdayofmonth(D("2014-04-24")), D("2014-04-01"));
  EXPECT_EQ(dt.of_firstdayofmonth(D("0000-12-31")), D("0000-12-01"));

  // Both functions share the same null and invalid handling, so each is run through a member
  // pointer.
  for (auto fn : {&n_cst_datetime::of_firstdayofmonth, &n_cst_datetime::of_lastdayofmonth}) {
    EXPECT_EQ((dt.*fn)(D("1900-01-01")), D("1900-01-01"));
    EXPECT_EQ((dt.*fn)(kNoDate), null);
  }
}

TEST(CalendarQuestions, MonthNamesAreGbk) {
  const n_cst_datetime dt;
  // Month numbers outside 1 to 12 give "!", as null does below.
  const std::pair<std::int16_t, std::string> names[] = {
      {1, gbk(u8"一月")}, {4, gbk(u8"四月")}, {10, gbk(u8"十月")}, {11, gbk(u8"十一月")}, {12, gbk(u8"十二月")},
      {0, "!"},           {13, "!"},          {-1, "!"},
  };
  for (const auto& [n, want] : names) EXPECT_EQ(dt.of_monthname(Nullable<std::int16_t>(n)), want) << n;
  // Pins month 4 to fixed bytes, independent of the utf8_to_gbk conversion that builds the other
  // expectations.
  EXPECT_EQ(dt.of_monthname(Nullable<std::int16_t>(4)), "\xcb\xc4\xd4\xc2");
  EXPECT_EQ(dt.of_monthname(Nullable<std::int16_t>()), "!");

  // The Date overload names the date's own month. Invalid and null dates give "!".
  EXPECT_EQ(dt.of_monthname(D("2014-04-24")), gbk(u8"四月"));
  EXPECT_EQ(dt.of_monthname(D("1900-01-01")), "!");
  EXPECT_EQ(dt.of_monthname(kNoDate), "!");
}
