#include <gtest/gtest.h>

#include <cstdint>

#include "platform/eventloop.h"
#include "platform/window.h"
#include "services/n_cst_datetime.h"
#include "tests/datetime/dt_test_support.h"
#include "tests/support/cpu_time.h"

using namespace dttest;
using platform::DateTime;
using platform::Nullable;
using platform::null;
using services::n_cst_datetime;

TEST(Wait, AnswersAtOnceWithoutDispatchingWhenThereIsNothingToWaitFor) {
  platform::ManualWallClock clock(DT("2014-04-24 12:00:00"));
  const n_cst_datetime dt(clock);
  bool dispatched = false;
  platform::post_call([&] { dispatched = true; });

  EXPECT_EQ(dt.of_wait(Nullable<DateTime>()), null);
  EXPECT_EQ(dt.of_wait(Nullable<std::uint32_t>()), null);
  EXPECT_EQ(dt.of_wait(Nullable<std::uint32_t>(0)), -1);
  EXPECT_EQ(dt.of_wait(DT("1900-01-01 23:00:00")), -1);
  EXPECT_EQ(dt.of_wait(DT("2014-04-24 12:00:00")), 1);  // reached exactly
  EXPECT_EQ(dt.of_wait(DT("2014-04-24 11:59:59")), 1);
  // A count above the long range turns negative: a moment already past.
  EXPECT_EQ(dt.of_wait(Nullable<std::uint32_t>(2147483648u)), 1);
  EXPECT_EQ(dt.of_wait(Nullable<std::uint32_t>(4294967295u)), 1);
  EXPECT_FALSE(dispatched);

  platform::yield();
  EXPECT_TRUE(dispatched);
}

TEST(Wait, DispatchesEventsUntilTheClockReachesTheTarget) {
  platform::ManualWallClock clock(DT("2014-04-24 23:59:58"));
  const n_cst_datetime dt(clock);
  // Events queued before and during the wait run inside it; the last one
  // moves the clock past midnight onto the target.
  int steps = 0;
  platform::post_call([&] {
    ++steps;
    clock.set(DT("2014-04-24 23:59:59"));
    platform::post_call([&] {
      ++steps;
      // A nested call into the service while it waits is harmless.
      EXPECT_EQ(dt.of_relativedatetime(clock.now(), 1), DT("2014-04-25 00:00:00"));
      clock.set(DT("2014-04-25 00:00:00"));
    });
  });
  EXPECT_EQ(dt.of_wait(Nullable<std::uint32_t>(2)), 1);
  EXPECT_EQ(steps, 2);
}

TEST(Wait, RealClockWaitBlocksInsteadOfSpinning) {
  const n_cst_datetime dt;
  const DateTime start = DateTime::now();
  const double cpu0 = wuqtest::process_cpu_seconds();
  EXPECT_EQ(dt.of_wait(Nullable<std::uint32_t>(1)), 1);
  const double cpu_used = wuqtest::process_cpu_seconds() - cpu0;
  const DateTime end = DateTime::now();
  EXPECT_GE(end, dt.of_relativedatetime(start, 1));
  // A polling loop would burn the whole second.
  EXPECT_LT(cpu_used, 0.3);
}
