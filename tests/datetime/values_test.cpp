/*
 * Tests the date, time and date-time value types: the value an unassigned one holds, which fields
 * and texts form a value and which fall back, day and second arithmetic at the calendar's and
 * day's edges, weekday numbering, ordering, and the system wall clock. The table tests keep each
 * input beside its expected value and tag every failure with that input, so one loop of assertions
 * covers all cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/datetime.h"
#include "tests/datetime/dt_test_support.h"

using namespace dttest;
using platform::Date;
using platform::DateTime;
using platform::Time;

TEST(DateValues, UnassignedValuesAreTheInvalidDateAtMidnight) {
  EXPECT_EQ(Date(), Date(1900, 1, 1));
  EXPECT_EQ(DateTime(), DateTime(Date(1900, 1, 1), Time(0, 0, 0)));
  EXPECT_EQ(DateTime().to_text(), "1900-01-01 00:00:00");
}

TEST(DateValues, ConstructionGivesTheInvalidDateForNoDate) {
  struct Case {
    int y, m, d;
    bool exists;
  };
  // Years 0 through 9999 exist, and leap years follow the century rule back to year 0: 2000 and
  // year 0 have 29 February, 1900 does not.
  const Case cases[] = {
      {2014, 4, 24, true}, {2000, 2, 29, true}, {0, 1, 1, true},       {0, 2, 29, true},  {9999, 12, 31, true},
      {2014, 2, 29, false}, {1900, 2, 29, false}, {2014, 2, 30, false}, {2014, 13, 1, false},
      {2014, 0, 1, false},  {2014, 4, 0, false},  {2014, 4, 31, false}, {-1, 12, 31, false},
      {10000, 1, 1, false},
  };
  for (const auto& c : cases) {
    const Date d(c.y, c.m, c.d);
    // Without this trace a failing case inside the loop could not be told apart from the others.
    SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
    if (c.exists) {
      EXPECT_EQ(d.year(), c.y);
      EXPECT_EQ(d.month(), c.m);
      EXPECT_EQ(d.day(), c.d);
    } else {
      EXPECT_EQ(d, Date::invalid());
    }
  }
}

TEST(DateValues, TextForms) {
  // Accepted forms are yyyy-m-d, yyyy/m/d and m/d/yyyy with blanks around them; mixed separators,
  // two- or five-digit years, day-first order and trailing text all give the invalid date.
  const std::pair<const char*, Date> cases[] = {
      {"2014-04-24", Date(2014, 4, 24)},   {"2014/4/24", Date(2014, 4, 24)}, {"04/24/2014", Date(2014, 4, 24)},
      {"  2014-4-2 ", Date(2014, 4, 2)},   {"0000-02-29", Date(0, 2, 29)},   {"50/50/1900", Date::invalid()},
      {"2014-02-30", Date::invalid()},     {"14-04-24", Date::invalid()},    {"2014-04-24x", Date::invalid()},
      {"2014-04/24", Date::invalid()},     {"24/04/2014", Date::invalid()},  {"", Date::invalid()},
      {"2014--04", Date::invalid()},       {"20140-4-24", Date::invalid()},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(Date::from_text(text), want) << text;

  // A time text that does not parse gives midnight, the same value as Time(). One to three
  // fraction digits count as milliseconds, so ".5" is 500, and four digits are refused.
  const std::pair<const char*, Time> times[] = {
      {"23:59:59", Time(23, 59, 59)},  {"00:00:00", Time()},          {"7:05", Time(7, 5, 0)},
      {"12:34:56.789", Time(12, 34, 56, 789)}, {"12:34:56.5", Time(12, 34, 56, 500)},
      {"24:00:00", Time()},            {"12:60:00", Time()},          {"12:00:00.1234", Time()},
      {"noon", Time()},
  };
  for (const auto& [text, want] : times) EXPECT_EQ(Time::from_text(text), want) << text;

  EXPECT_EQ(DateTime::from_text("2014-04-24 23:59:59.250"), DateTime(Date(2014, 4, 24), Time(23, 59, 59, 250)));
  EXPECT_EQ(DateTime::from_text("2014-04-24"), DateTime(Date(2014, 4, 24), Time()));
  // The fraction is written as three digits when it is nonzero, as ".050" here, and is left out at
  // zero, as the unassigned value's text shows.
  EXPECT_EQ(DT("2014-04-24 12:00:00.050").to_text(), "2014-04-24 12:00:00.050");
  EXPECT_EQ(D("0000-01-01").to_text(), "0000-01-01");
}

TEST(DateValues, DayArithmeticAndWeekday) {
  EXPECT_EQ(D("2000-02-28").days_after(D("2000-03-01")), 2);
  EXPECT_EQ(D("2000-03-01").days_after(D("2000-02-28")), -2);
  EXPECT_EQ(D("0000-01-01").days_after(D("0001-01-01")), 366);  // year 0 is a leap year
  EXPECT_EQ(D("1900-02-28").add_days(1), D("1900-03-01"));
  EXPECT_EQ(D("0000-03-01").add_days(-1), D("0000-02-29"));
  // Leaving 0000-01-01..9999-12-31 gives the invalid date from add_days and an empty result from
  // try_add_days.
  EXPECT_EQ(D("9999-12-31").add_days(1), Date::invalid());
  EXPECT_EQ(D("0000-01-01").add_days(-1), Date::invalid());
  EXPECT_FALSE(D("9999-12-31").try_add_days(1).has_value());
  // A move that lands on 1900-01-01 is a real move, unlike leaving the calendar.
  EXPECT_EQ(D("1900-01-02").try_add_days(-1), Date(1900, 1, 1));

  // Days are numbered from Sunday as 1 through Saturday as 7.
  EXPECT_EQ(D("2014-04-24").day_of_week(), 5);  // Thursday
  EXPECT_EQ(D("2014-04-26").day_of_week(), 7);  // Saturday
  EXPECT_EQ(D("2014-04-27").day_of_week(), 1);  // Sunday
  EXPECT_EQ(D("1900-01-01").day_of_week(), 2);  // Monday
  EXPECT_EQ(D("0000-01-01").day_of_week(), 7);  // Saturday in the extended calendar
}

TEST(DateValues, TimeArithmeticCountsWholeSecondsAndStaysInTheDay) {
  EXPECT_EQ(T("10:00:00").seconds_after(T("11:00:00")), 3600);
  EXPECT_EQ(T("01:00:00").seconds_after(T("00:00:00")), -3600);
  // Milliseconds are dropped before subtracting: 1 - 0 gives 1 here, and 59 - 59 gives 0 on the
  // next line.
  EXPECT_EQ(T("12:00:00.900").seconds_after(T("12:00:01.100")), 1);
  EXPECT_EQ(T("23:59:59.500").seconds_after(T("23:59:59")), 0);
  EXPECT_EQ(T("12:00:00.250").add_seconds(61), T("12:01:01.250"));
  // add_seconds keeps the milliseconds but stops at the day's ends, at 23:59:59.999 and at
  // 00:00:00.
  EXPECT_EQ(T("23:59:59").add_seconds(5), T("23:59:59.999"));
  EXPECT_EQ(T("00:00:01").add_seconds(-5), T("00:00:00"));

  // Date first, then time of day with its fraction.
  EXPECT_LT(DT("2014-04-24 23:59:59.999"), DT("2014-04-25 00:00:00"));
  EXPECT_LT(DT("2014-04-24 12:00:00"), DT("2014-04-24 12:00:00.001"));
}

TEST(DateValues, SystemClockReadsTheLocalWallClock) {
  // The reading must fall between two DateTime::now calls, and the year check rules out the
  // unassigned 1900 value.
  const DateTime before = DateTime::now();
  const DateTime read = platform::system_wall_clock().now();
  const DateTime after = DateTime::now();
  EXPECT_LE(before, read);
  EXPECT_LE(read, after);
  EXPECT_GT(read.date().year(), 2000);
}
