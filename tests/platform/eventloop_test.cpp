#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/eventloop.h"
#include "platform/timing.h"
#include "platform/window.h"
#include "tests/support/cpu_time.h"
#include "tests/support/queued_call.h"

namespace {

struct Recorder : platform::Window {
  std::vector<std::uint32_t> messages;
  std::vector<std::string> events;
  void on_message(std::uint32_t msg, std::uintptr_t, std::intptr_t) override { messages.push_back(msg); }
  void on_posted_event(const std::string& name) override { events.push_back(name); }
};

}  // namespace

TEST(EventLoop, PostedMessagesArriveInOrderAndGoneWindowsDropThem) {
  Recorder w;
  std::uint32_t gone_handle;
  {
    Recorder gone;
    gone_handle = gone.handle();
    EXPECT_TRUE(platform::post_message(gone.handle(), 7));
  }
  EXPECT_FALSE(platform::post_message(gone_handle, 8));
  for (std::uint32_t m = 1024; m < 1030; ++m) platform::post_message(w.handle(), m);
  platform::post_event(w.handle(), "yvt_AgentListChanged");
  platform::yield();
  EXPECT_EQ(w.messages, (std::vector<std::uint32_t>{1024, 1025, 1026, 1027, 1028, 1029}));
  EXPECT_EQ(w.events, std::vector<std::string>{"yvt_AgentListChanged"});
}

TEST(EventLoop, WaitTestsConditionFirstThenClockAndDispatchesWhileWaiting) {
  const auto& clock = platform::steady_clock();
  const std::uint32_t long_ago = clock.now_ms() - 10;
  bool flag = true;
  // A condition that already holds wins even when the limit has passed.
  EXPECT_TRUE(platform::wait_until([&] { return flag; }, 0, clock, long_ago));
  // Without it, a passed limit ends the wait at once.
  flag = false;
  platform::post_call([&] { flag = true; });
  EXPECT_FALSE(platform::wait_until([&] { return flag; }, 0, clock, long_ago));
  EXPECT_FALSE(flag);
  // Within the limit, the wait dispatches the posted call that sets it.
  EXPECT_TRUE(platform::wait_until([&] { return flag; }, 1000, clock));
}

TEST(EventLoop, AWaitEndsInTheTurnThatRanThePostedCallAnsweringIt) {
  const platform::ManualClock clock;  // never moves: only the answer can end these waits
  bool flag = false;
  platform::post_call([&] { flag = true; });
  EXPECT_TRUE(platform::wait_until([&] { return flag; }, 100'000, clock));
  // The answering call first runs a nested wait of its own, which uses up
  // the loop's wake-up timer.
  flag = false;
  platform::post_call([&] {
    platform::wait_until([] { return false; }, 20, platform::steady_clock());
    flag = true;
  });
  EXPECT_TRUE(platform::wait_until([&] { return flag; }, 100'000, clock));
}

// A change announced with wake_waits() inside a wait nested in a queued
// invocation (which, unlike post_call, announces nothing when it returns):
// the nested wait's turns must not use up the outer wait's wake-up. Only the
// change or the alarm can end the outer wait, whose clock never moves.
TEST(EventLoop, AWakeFromANestedWaitReachesTheOuterWait) {
  const platform::ManualClock clock;
  bool flag = false, inner_done = false, alarm = false;
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [&] {
        platform::post_call([&] {
          flag = true;
          platform::wake_waits();
          inner_done = true;
        });
        platform::wait_until([&] { return inner_done; }, 100'000, clock);
      },
      Qt::QueuedConnection);
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { alarm = true; });
  guard.start(1000);
  EXPECT_TRUE(platform::wait_until([&] { return flag || alarm; }, 100'000, clock));
  EXPECT_TRUE(flag);
  EXPECT_FALSE(alarm);
}

// A wait nested in a queued invocation or a zero timer (neither announces
// anything when it returns) outlives the outer wait's limit, ending by its
// own limit or by a condition nobody announces: the wake-up timer has then
// fired inside it or been left for its deadline, and the outer wait must
// still end when its own limit has passed, not at some unrelated later
// event (here the alarm), or never.
TEST(EventLoop, AnOuterWaitEndsAtItsLimitAfterANestedWaitOutlivedIt) {
  const auto& clock = platform::steady_clock();
  for (const wuqtest::QueuedCall& origin : {wuqtest::queued_invocation, wuqtest::zero_timer}) {
    for (const bool inner_times_out : {true, false}) {
      SCOPED_TRACE(std::string(origin.label) + (inner_times_out ? ", inner wait times out" : ", inner wait met"));
      bool inner_met = false, inner_done = false, alarm = false;
      QTimer meets;
      meets.setSingleShot(true);
      QObject::connect(&meets, &QTimer::timeout, [&] { inner_met = true; });
      origin.queue([&] {
        if (!inner_times_out) meets.start(60);
        platform::wait_until([&] { return inner_met; }, inner_times_out ? 60 : 100'000, clock);
        inner_done = true;
      });
      QTimer guard;
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [&] { alarm = true; });
      guard.start(5000);
      EXPECT_FALSE(platform::wait_until([&] { return alarm; }, 20, clock));
      EXPECT_TRUE(inner_done);
      EXPECT_FALSE(alarm);
    }
  }
}

TEST(EventLoop, WaitRunsToItsLimitWithoutSpinning) {
  const auto& clock = platform::steady_clock();
  const std::uint32_t start = clock.now_ms();
  const double cpu0 = wuqtest::process_cpu_seconds();
  EXPECT_FALSE(platform::wait_until([] { return false; }, 300, clock));
  const std::uint32_t took = clock.now_ms() - start;
  EXPECT_GT(took, 300u);
  // A polling loop would burn the whole 300 ms of CPU.
  EXPECT_LT(wuqtest::process_cpu_seconds() - cpu0, 0.15);
}

TEST(EventLoop, NestedWaitsUnwindInnermostFirst) {
  const auto& clock = platform::steady_clock();
  std::vector<std::string> order;
  bool inner_done = false, outer_done = false;
  platform::post_call([&] {
    platform::post_call([&] { inner_done = true; });
    platform::wait_until([&] { return inner_done; }, 2000, clock);
    order.push_back("inner");
    outer_done = true;
  });
  platform::wait_until([&] { return outer_done; }, 2000, clock);
  order.push_back("outer");
  EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
}

TEST(Timing, TicksKeepComingWhileAnEarlierTickWaits) {
  const auto& clock = platform::steady_clock();
  int ticks = 0, nested_ticks = 0;
  bool waiting = false;
  platform::Timing timer([&] {
    ++ticks;
    if (waiting) {
      ++nested_ticks;
      return;
    }
    waiting = true;
    platform::wait_until([] { return false; }, 200, clock);  // the tick waits
    waiting = false;
  });
  timer.start(20);
  platform::wait_until([&] { return ticks >= 6; }, 3000, clock);
  timer.stop();
  EXPECT_GE(nested_ticks, 3);
}

TEST(Timing, ABusyLoopQueuesOneTickNotOnePerTimeout) {
  // Thirty queued calls each keep the loop busy past the interval and then
  // yield, so the timer fires inside every one of them. The first tick queued
  // waits behind the calls; while it waits no second one is queued, so the
  // handler does not run again and again in a burst once the calls are done.
  int ticks = 0, done = 0;
  platform::Timing timer([&] { ++ticks; });
  timer.start(1);
  for (int i = 0; i < 30; ++i)
    platform::post_call([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      platform::yield();
      ++done;
    });
  while (done < 30) platform::yield();
  // The tick queued behind the calls arrives while the timer still runs (a
  // stopped timer's queued tick is dropped), whichever turn queued it.
  platform::yield();
  timer.stop();
  platform::yield();
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, 2);
}

TEST(Timing, StoppedOrDestroyedTimerDeliversNoPendingTick) {
  const auto& clock = platform::steady_clock();
  int ticks = 0;
  {
    platform::Timing timer([&] { ++ticks; });
    timer.start(5);
    platform::wait_until([&] { return ticks > 0; }, 2000, clock);
  }
  const int seen = ticks;
  platform::wait_until([] { return false; }, 50, clock);
  EXPECT_EQ(ticks, seen);
}
