/*
 * Tests the date arithmetic of n_cst_datetime, using values built from text by the dt_test_support
 * helpers D, DT and T. The same rules run through every test. A null argument gives null. The
 * first day of 1900 stands for an invalid date and comes back unchanged, as the unassigned value,
 * or as no answer. Results that would leave the calendar or a 32-bit count give the invalid date
 * or null instead of wrapping. Several tests also check one function against another, such as
 * seconds-after against relative date-time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "services/n_cst_datetime.h"
#include "tests/datetime/dt_test_support.h"

using namespace dttest;
using platform::Date;
using platform::DateTime;
using platform::Nullable;
using platform::null;
using platform::Time;
using services::n_cst_datetime;

namespace {

// Typed nulls, so each call picks the overload for the intended type instead of meeting a bare
// null.
constexpr Nullable<Date> kNoDate = null;
constexpr Nullable<DateTime> kNoDateTime = null;
constexpr Nullable<Time> kNoTime = null;
constexpr Nullable<std::int32_t> kNoLong = null;

}  // namespace

TEST(DateTimeValidity, FirstOfJanuary1900IsNeverValid) {
  const n_cst_datetime dt;
  EXPECT_FALSE(dt.of_isvalid(Nullable<Date>(D("1900-01-01"))));
  EXPECT_TRUE(dt.of_isvalid(Nullable<Date>(D("1900-01-02"))));
  EXPECT_TRUE(dt.of_isvalid(Nullable<Date>(D("0000-01-01"))));
  EXPECT_FALSE(dt.of_isvalid(Nullable<Date>(D("2014-02-30"))));  // no date: became 1900-01-01
  EXPECT_FALSE(dt.of_isvalid(kNoDate));

  EXPECT_FALSE(dt.of_isvalid(Nullable<DateTime>(DT("1900-01-01 13:45:00"))));
  // A default-constructed DateTime is unassigned and so counts as invalid.
  EXPECT_FALSE(dt.of_isvalid(Nullable<DateTime>(DateTime())));
  EXPECT_TRUE(dt.of_isvalid(Nullable<DateTime>(DT("2014-04-24 00:00:00"))));
  EXPECT_FALSE(dt.of_isvalid(kNoDateTime));

  // Times have no invalid value: a default Time is valid, and only null fails.
  EXPECT_TRUE(dt.of_isvalid(Nullable<Time>(Time())));
  EXPECT_TRUE(dt.of_isvalid(Nullable<Time>(T("23:59:59.999"))));
  EXPECT_FALSE(dt.of_isvalid(kNoTime));
}

TEST(RelativeDateTime, MovesAcrossMidnightBothWays) {
  const n_cst_datetime dt;
  struct Case {
    const char* start;
    std::int32_t offset;
    const char* want;
  };
  // 90000 seconds is one day plus one hour, so from 23:30 it lands two calendar days later at
  // 00:30. At the extremes, 2147483647 s is 24855 days and 11647 s, hence 03:14:07. The minimum,
  // -2147483648, is 24856 days back plus 74752 s, hence 20:45:52.
  const Case cases[] = {
      {"2014-04-24 23:59:59", 1, "2014-04-25 00:00:00"},
      {"2014-04-25 00:00:00", -1, "2014-04-24 23:59:59"},
      {"2014-04-25 00:00:10", -20, "2014-04-24 23:59:50"},
      {"2014-04-24 23:30:00", 3600, "2014-04-25 00:30:00"},
      {"2014-04-24 12:00:00", 90000, "2014-04-25 13:00:00"},
      {"2014-04-24 23:30:00", 90000, "2014-04-26 00:30:00"},
      {"2014-04-24 00:00:20", -3600, "2014-04-23 23:00:20"},
      {"2014-04-24 10:11:12", 86400, "2014-04-25 10:11:12"},
      {"2014-04-24 10:11:12", -86400, "2014-04-23 10:11:12"},
      {"2014-04-24 10:11:12", 0, "2014-04-24 10:11:12"},
      {"2000-02-28 23:59:59", 1, "2000-02-29 00:00:00"},
      {"2014-12-31 23:59:59", 1, "2015-01-01 00:00:00"},
      {"0000-03-01 00:00:00", -1, "0000-02-29 23:59:59"},
      // Passing through 1900-01-01 on the way, or landing on it, is an
      // ordinary move.
      {"1900-01-02 00:00:10", -86420, "1899-12-31 23:59:50"},
      {"1900-01-02 00:00:00", -1, "1900-01-01 23:59:59"},
      // Fractions ride along unless the day rolls over.
      {"2014-04-24 12:00:00.500", 1, "2014-04-24 12:00:01.500"},
      {"2014-04-24 23:59:59.500", 1, "2014-04-25 00:00:00"},
      {"2014-04-24 00:00:00.500", -1, "2014-04-23 23:59:59"},
      // Whole long range.
      {"2014-04-24 00:00:00", 2147483647, "2082-05-12 03:14:07"},
      {"2014-04-24 00:00:00", std::numeric_limits<std::int32_t>::min(), "1946-04-05 20:45:52"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dt.of_relativedatetime(DT(c.start), c.offset), DT(c.want)) << c.start << " + " << c.offset;
  }
}

TEST(RelativeDateTime, NullAndInvalidStarts) {
  const n_cst_datetime dt;
  // Null in either argument gives null, not the unassigned value.
  EXPECT_EQ(dt.of_relativedatetime(kNoDateTime, 5), null);
  EXPECT_EQ(dt.of_relativedatetime(DT("2014-04-24 12:00:00"), kNoLong), null);
  // An invalid start gives the unassigned date-time, which is not null.
  EXPECT_EQ(dt.of_relativedatetime(DT("1900-01-01 12:00:00"), 5), DateTime());
  EXPECT_EQ(dt.of_relativedatetime(DT("1900-01-01 12:00:00"), 0), DateTime());
  // Leaving the calendar does not count on from the invalid date.
  EXPECT_EQ(dt.of_relativedatetime(DT("9999-12-31 23:59:59"), 1), DateTime());
  EXPECT_EQ(dt.of_relativedatetime(DT("9999-12-31 12:00:00"), 86400 + 43200), DateTime());
  EXPECT_EQ(dt.of_relativedatetime(DT("0000-01-01 00:00:00"), -1), DateTime());
}

TEST(SecondsAfter, CountsAndAgreesWithRelativeDateTime) {
  const n_cst_datetime dt;
  struct Case {
    const char* start;
    const char* end;
    std::int32_t want;
  };
  const Case cases[] = {
      {"2014-04-24 23:59:50", "2014-04-25 00:00:10", 20},
      {"2014-04-25 00:00:10", "2014-04-24 23:59:50", -20},
      {"2014-04-24 12:00:00", "2014-04-25 12:00:00", 86400},
      {"2014-04-24 10:00:00", "2014-04-24 11:00:00", 3600},
      {"2014-04-24 10:00:00", "2014-04-24 09:00:00", -3600},
      {"2014-04-24 00:00:00", "2014-04-27 23:59:59", 4 * 86400 - 1},
      {"2014-04-27 23:59:59", "2014-04-24 00:00:00", -(4 * 86400 - 1)},
      {"2000-02-28 12:00:00", "2000-03-01 12:00:00", 2 * 86400},
      {"1899-12-31 23:59:59", "1900-01-02 00:00:00", 86401},
  };
  for (const auto& c : cases) {
    const auto got = dt.of_secondsafter(DT(c.start), DT(c.end));
    EXPECT_EQ(got, c.want) << c.start << " -> " << c.end;
    // When a count exists, adding it back to the start must give the end exactly, tying the two
    // functions together.
    if (got) {
      EXPECT_EQ(dt.of_relativedatetime(DT(c.start), *got), DT(c.end)) << c.start << " -> " << c.end;
    }
  }
  EXPECT_EQ(dt.of_secondsafter(kNoDateTime, DT("2014-04-24 00:00:00")), null);
  // An invalid end gives no count.
  EXPECT_EQ(dt.of_secondsafter(DT("2014-04-24 00:00:00"), DT("1900-01-01 00:00:01")), null);
  // More than a long can count: no answer rather than a wrapped one.
  EXPECT_EQ(dt.of_secondsafter(DT("1000-01-01 00:00:00"), DT("2000-01-01 00:00:00")), null);
  // The reversed order has no answer either. A thousand years is about 3.16e10 seconds, far past a
  // 32-bit count in both directions.
  EXPECT_EQ(dt.of_secondsafter(DT("2000-01-01 00:00:00"), DT("1000-01-01 00:00:00")), null);
}

TEST(RelativeMonthAndYear, CutTheDayBackToTheMonthEnd) {
  const n_cst_datetime dt;
  struct Case {
    const char* source;
    std::int32_t by;
    const char* want;
  };
  // The day is cut back to the last day of the target month. The 31st plus one month gives the
  // 28th in a common year and the 29th in a leap year.
  const Case months[] = {
      {"2014-01-31", 1, "2014-02-28"},   {"2014-03-31", -1, "2014-02-28"}, {"2014-11-30", 3, "2015-02-28"},
      {"2014-01-15", -13, "2012-12-15"}, {"2012-02-29", 12, "2013-02-28"}, {"2012-02-29", -12, "2011-02-28"},
      {"2012-01-31", 1, "2012-02-29"},   {"2014-05-31", 1, "2014-06-30"},  {"2014-04-24", 0, "2014-04-24"},
      {"2014-12-15", 1, "2015-01-15"},   {"2014-01-15", -1, "2013-12-15"}, {"2014-04-24", 24, "2016-04-24"},
      {"0000-03-31", -1, "0000-02-29"},
  };
  for (const auto& c : months) EXPECT_EQ(dt.of_relativemonth(D(c.source), c.by), D(c.want)) << c.source << " " << c.by;

  // A year offset keeps the month and day. 29 February falls to the 28th unless the target year is
  // a leap year, and -2014 reaches year 0.
  const Case years[] = {
      {"2012-02-29", 1, "2013-02-28"}, {"2012-02-29", 4, "2016-02-29"}, {"2014-04-24", -2014, "0000-04-24"},
      {"2001-02-28", -1, "2000-02-28"},
  };
  for (const auto& c : years) EXPECT_EQ(dt.of_relativeyear(D(c.source), c.by), D(c.want)) << c.source << " " << c.by;

  // Null arguments give null; an invalid source comes back as it is.
  EXPECT_EQ(dt.of_relativemonth(kNoDate, 1), null);
  EXPECT_EQ(dt.of_relativemonth(D("2014-01-31"), kNoLong), null);
  EXPECT_EQ(dt.of_relativeyear(kNoDate, 1), null);
  EXPECT_EQ(dt.of_relativeyear(D("2014-01-31"), kNoLong), null);
  // An invalid source comes back unchanged, not as null.
  EXPECT_EQ(dt.of_relativemonth(D("1900-01-01"), 1), D("1900-01-01"));
  EXPECT_EQ(dt.of_relativeyear(D("1900-01-01"), 1), D("1900-01-01"));

  // Outside the calendar the day runs down to 0: the invalid date. Offsets
  // that are a multiple of 65536 years do not come back to the same year.
  EXPECT_EQ(dt.of_relativeyear(D("2014-04-24"), 8000), Date::invalid());
  EXPECT_EQ(dt.of_relativeyear(D("2014-04-24"), 65536), Date::invalid());
  EXPECT_EQ(dt.of_relativemonth(D("2014-04-24"), 12 * 65536), Date::invalid());
  // One month back from January of year 0 leaves the calendar.
  EXPECT_EQ(dt.of_relativemonth(D("0000-01-15"), -1), Date::invalid());
}

TEST(SpansBetweenDates, YearsMonthsWeeks) {
  const n_cst_datetime dt;
  struct Case {
    const char* start;
    const char* end;
    std::int32_t years, months, weeks;
  };
  // Years and months count only whole periods. Ending on 28 February misses the 29 February
  // anniversary, so the result is 0 years and 11 months. In the last case, 735712 - 59 = 735653
  // days gives 105093 whole weeks. The months are 2014*12 + 2, less one because day 24 comes
  // before day 29, giving 24169.
  const Case cases[] = {
      {"2000-02-29", "2001-02-28", 0, 11, 52},  {"2000-02-29", "2001-03-01", 1, 12, 52},
      {"2001-03-01", "2000-02-29", -1, -12, -52}, {"2000-01-31", "2000-02-29", 0, 0, 4},
      {"2000-01-31", "2000-03-01", 0, 1, 4},    {"2000-03-15", "2000-01-20", 0, -1, -7},
      {"2014-04-01", "2014-04-14", 0, 0, 1},    {"2014-04-14", "2014-04-01", 0, 0, -1},
      {"2014-04-24", "2014-04-24", 0, 0, 0},    {"0000-02-29", "2014-04-24", 2014, 24169, 105093},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
    EXPECT_EQ(dt.of_yearsafter(D(c.start), D(c.end)), c.years);
    EXPECT_EQ(dt.of_monthsafter(D(c.start), D(c.end)), c.months);
    // Weeks drop partial weeks toward zero: 13 days back gives -1, not -2.
    EXPECT_EQ(dt.of_weeksafter(D(c.start), D(c.end)), c.weeks);
  }
  // Null and the invalid date behave the same in either argument.
  for (const Nullable<Date>& bad : {kNoDate, Nullable<Date>(Date::invalid())}) {
    EXPECT_EQ(dt.of_yearsafter(bad, D("2014-04-24")), null);
    EXPECT_EQ(dt.of_monthsafter(D("2014-04-24"), bad), null);
    EXPECT_EQ(dt.of_weeksafter(bad, D("2014-04-24")), null);
  }
}

TEST(SpansInCounts, HoursDaysMilliseconds) {
  const n_cst_datetime dt;
  // Hours and days round down, not toward zero: -1 second gives -1 hour and -1 day. 2147483647 s
  // holds 24855 whole days.
  const std::pair<std::int32_t, std::int32_t> hours[] = {{7199, 1}, {7200, 2}, {0, 0}, {3599, 0}, {-1, -1}};
  for (const auto& [s, h] : hours) EXPECT_EQ(dt.of_hours(s), h) << s;
  const std::pair<std::int32_t, std::int32_t> days[] = {{86400, 1}, {86399, 0}, {0, 0}, {-1, -1}, {2147483647, 24855}};
  for (const auto& [s, d] : days) EXPECT_EQ(dt.of_days(s), d) << s;
  EXPECT_EQ(dt.of_hours(kNoLong), null);
  EXPECT_EQ(dt.of_days(kNoLong), null);

  // Counts milliseconds from the first time to the second. The result is negative when the second
  // is earlier, and fractions count exactly: 250 ms to 1125 ms past noon is 875.
  EXPECT_EQ(dt.of_millisecsafter(T("01:00:00"), T("00:00:00")), -3600000);
  EXPECT_EQ(dt.of_millisecsafter(T("00:00:00"), T("23:59:59.999")), 86399999);
  EXPECT_EQ(dt.of_millisecsafter(T("12:00:00.250"), T("12:00:01.125")), 875);
  EXPECT_EQ(dt.of_millisecsafter(kNoTime, T("12:00:00")), null);
  EXPECT_EQ(dt.of_millisecsafter(T("12:00:00"), kNoTime), null);
}
