// The two reply waits: the switch acknowledgement and the final answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/eventloop.h"
#include "platform/window.h"
#include "tests/link/link_rig.h"
#include "tests/support/queued_call.h"

namespace {

using linktest::pending;
using linktest::QuietManager;
using linktest::short_waits;
using wuq::WuqVariant;

constexpr const char* kIp = "10.0.0.1";

std::int32_t push_command(wuq::n_cst_wuqmanager& m, const char* term, const char* sequ) {
  return m.of_pushmsg(kIp, "work", term, "?", sequ, "");
}

void answer_later(wuq::n_cst_wuqmanager& m, const char* term, const char* func, const char* sequ, std::string rc) {
  platform::post_call([&m, term, func, sequ, rc] { m.of_pushrc(kIp, "work", term, func, sequ, rc); });
}

TEST(ReplyWaits, AcknowledgementThenResponse) {
  QuietManager m(short_waits(WuqVariant::wuqmenu()));
  const auto key = push_command(m, "5", "001");
  std::string rc = "untouched";

  answer_later(m, "5", "^", "001", "ok ");
  EXPECT_EQ(m.of_popuprc_agent(key, rc), 1);
  EXPECT_EQ(rc, "ok ");
  EXPECT_EQ(pending(m, key).flag, "2");  // kept for the final wait

  answer_later(m, "5", "!", "001", "1 ");
  EXPECT_EQ(m.of_popuprc(key, rc), 1);
  EXPECT_EQ(rc, "1 ");
  EXPECT_FALSE(pending(m, key).found);
}

TEST(ReplyWaits, FlagIsTestedBeforeTheClock) {
  platform::ManualClock clock(1000);
  QuietManager m(short_waits(WuqVariant::wuqmenu(), &clock));

  // The answer and the end of the time arrive in the same dispatch: it counts.
  const auto answered = push_command(m, "5", "001");
  platform::post_call([&] {
    m.of_pushrc(kIp, "work", "5", "!", "001", "1 ");
    clock.advance(10'000);
  });
  std::string rc;
  EXPECT_EQ(m.of_popuprc(answered, rc), 1);
  EXPECT_EQ(rc, "1 ");

  // Without an answer the first poll past the limit ends the wait and removes the row.
  const auto silent = push_command(m, "5", "002");
  platform::post_call([&] { clock.advance(301); });
  rc = "untouched";
  EXPECT_EQ(m.of_popuprc(silent, rc), -1);
  EXPECT_EQ(rc, "untouched");
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
}

TEST(ReplyWaits, EarlyResponseDoesNotEndTheAcknowledgementWait) {
  platform::ManualClock clock;
  QuietManager m(short_waits(WuqVariant::wuqmenu(), &clock));
  const auto key = push_command(m, "5", "001");
  std::vector<std::string> order;
  platform::post_call([&] {
    m.of_pushrc(kIp, "work", "5", "!", "001", "1 ");
    platform::post_call([&] {
      order.push_back("time passes");
      clock.advance(151);
    });
  });
  std::string rc = "untouched";
  EXPECT_EQ(m.of_popuprc_agent(key, rc), -1);
  order.push_back("agent wait ends");
  EXPECT_EQ(order, (std::vector<std::string>{"time passes", "agent wait ends"}));
  EXPECT_EQ(rc, "untouched");
  // The final wait takes the stored response on its first poll.
  EXPECT_EQ(m.of_popuprc(key, rc), 1);
  EXPECT_EQ(rc, "1 ");
}

// Both answers can be dispatched before the command looks (in one pass of
// the event loop, or inside another wait): the acknowledgement still counts.
TEST(ReplyWaits, AcknowledgementDispatchedBeforeTheResponseIsKept) {
  platform::ManualClock clock;
  QuietManager m(short_waits(WuqVariant::wuqmenu(), &clock));
  for (const bool ack_first : {true, false}) {
    SCOPED_TRACE(ack_first ? "ack, then response" : "response, then ack");
    const auto key = push_command(m, "5", "001");
    const std::string ack = " work5^001000ok ", response = " work5!0010001 ";
    m.yvt_process(kIp, 16100, ack_first ? ack : response);
    m.yvt_process(kIp, 16100, ack_first ? response : ack);
    platform::post_call([&] { clock.advance(151); });  // a wait that has to look again times out
    std::string rc;
    EXPECT_EQ(m.of_popuprc_agent(key, rc), 1);
    EXPECT_EQ(rc, "ok ");
    EXPECT_EQ(m.of_popuprc(key, rc), 1);
    EXPECT_EQ(rc, "1 ");
    // Neither wait had to turn the event loop: run the clock step now, while
    // the clock still exists.
    platform::yield();
  }
}

TEST(ReplyWaits, AnswerAfterTheTimeOutIsDropped) {
  QuietManager m(short_waits(WuqVariant::wuqmenu()));
  const auto key = push_command(m, "5", "001");
  std::string rc = "untouched";
  EXPECT_EQ(m.of_popuprc(key, rc), -1);
  EXPECT_EQ(m.of_pushrc(kIp, "work", "5", "!", "001", "1 "), -1);
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
  EXPECT_EQ(m.of_popuprc(key, rc), -1);
  EXPECT_EQ(m.of_popuprc_agent(key, rc), -1);
  EXPECT_EQ(rc, "untouched");
}

TEST(ReplyWaits, NestedWaitEndsFirstAndEachGetsItsOwnAnswer) {
  QuietManager m(short_waits(WuqVariant::wuqmenu()));
  const auto outer_key = push_command(m, "5", "001");
  std::vector<std::string> order;
  std::string outer_rc, inner_rc;
  std::int16_t inner_result = 0;

  // A second command starts inside the first wait; the first one's answer
  // arrives while the second is still waiting.
  platform::post_call([&] {
    const auto inner_key = push_command(m, "5", "002");
    answer_later(m, "5", "!", "001", "outer ");
    answer_later(m, "5", "!", "002", "inner ");
    inner_result = m.of_popuprc(inner_key, inner_rc);
    order.push_back("inner");
  });
  const auto outer_result = m.of_popuprc(outer_key, outer_rc);
  order.push_back("outer");

  EXPECT_EQ(order, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(inner_result, 1);
  EXPECT_EQ(inner_rc, "inner ");
  EXPECT_EQ(outer_result, 1);
  EXPECT_EQ(outer_rc, "outer ");
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
}

TEST(ReplyWaits, NestedWaitTimingOutLeavesTheOuterRowIntact) {
  QuietManager m(short_waits(WuqVariant::wuqmenu()));
  const auto outer_key = push_command(m, "5", "001");
  std::int16_t inner_result = 0;
  // The inner command times out (removing its own row) while the outer
  // command's answer is dispatched inside it.
  platform::post_call([&] {
    answer_later(m, "5", "!", "001", "outer ");
    std::string rc;
    inner_result = m.of_popuprc(push_command(m, "5", "002"), rc);
  });
  std::string rc;
  EXPECT_EQ(m.of_popuprc(outer_key, rc), 1);
  EXPECT_EQ(inner_result, -1);
  EXPECT_EQ(rc, "outer ");
}

// An answer wakes the wait it answers, whatever kind of queued call
// dispatched it or started the command that was waiting when it came. The
// clock stands still except where the answer sets it to 351 ms; only an
// alarm that stands for the manager's next tick (at 851 ms) would move it
// on, so the clock at the end of the wait tells which of the two ended it.
TEST(ReplyWaits, EveryDispatchedAnswerWakesTheWaitItAnswers) {
  const wuqtest::QueuedCall origins[] = {
      {"posted call", [](std::function<void()> fn) { platform::post_call(std::move(fn)); }},
      wuqtest::queued_invocation,
      wuqtest::zero_timer,
  };
  for (const wuqtest::QueuedCall& origin : origins) {
    for (const bool nested_command : {false, true}) {
      SCOPED_TRACE(std::string(origin.label) + (nested_command ? ", command waiting inside" : ", answer alone"));
      platform::ManualClock clock;
      WuqVariant v = WuqVariant::wuqmenu();  // waits far longer than the alarm
      v.clock = &clock;
      QuietManager m(v);
      const auto outer_key = push_command(m, "5", "001");
      const auto answer_outer = [&] {
        clock.set(351);
        m.yvt_process(kIp, 16100, " work5!001000outer ");
      };
      std::int16_t inner_result = 0;
      origin.queue([&] {
        if (!nested_command) return answer_outer();
        // A second command waits; both answers come inside its wait.
        const auto inner_key = push_command(m, "5", "002");
        platform::post_call([&] {
          answer_outer();
          m.yvt_process(kIp, 16100, " work5!002000inner ");
        });
        std::string rc;
        inner_result = m.of_popuprc(inner_key, rc);
      });
      auto next_tick = std::make_unique<QTimer>();
      next_tick->setSingleShot(true);
      QObject::connect(next_tick.get(), &QTimer::timeout, [&] { clock.set(851); });
      next_tick->start(1000);

      std::string rc;
      EXPECT_EQ(m.of_popuprc(outer_key, rc), 1);
      EXPECT_EQ(rc, "outer ");
      EXPECT_EQ(clock.now_ms(), 351u);
      EXPECT_EQ(inner_result, nested_command ? 1 : 0);
      EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
    }
  }
}

// Each program's own wait lengths, on an injected clock: a wait still looks
// at its row when exactly its length has passed and gives up one
// millisecond later.
TEST(ReplyWaits, EachProgramsWaitsLastTheirFullLength) {
  struct Case {
    const char* label;
    WuqVariant variant;
    bool acknowledgement;  // of_popuprc_agent, else of_popuprc
    std::uint32_t length_ms;
  };
  const Case cases[] = {
      {"menu acknowledgement", WuqVariant::wuqmenu(), true, 1500},
      {"menu answer", WuqVariant::wuqmenu(), false, 3500},
      {"settings acknowledgement", WuqVariant::wuqset(), true, 1500},
      {"settings answer", WuqVariant::wuqset(), false, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    platform::ManualClock clock(1000);
    WuqVariant v = c.variant;
    v.clock = &clock;
    QuietManager m(v);
    const auto key = push_command(m, "5", "001");
    bool waiting_at_length = false;
    platform::post_call([&] {
      clock.advance(c.length_ms);
      platform::post_call([&] {
        waiting_at_length = true;
        clock.advance(1);
      });
    });
    std::string rc = "untouched";
    EXPECT_EQ(c.acknowledgement ? m.of_popuprc_agent(key, rc) : m.of_popuprc(key, rc), -1);
    EXPECT_TRUE(waiting_at_length);
    EXPECT_EQ(clock.now_ms(), 1000 + c.length_ms + 1);
    EXPECT_EQ(rc, "untouched");
    // Only the final wait removes the row; the acknowledgement's stays for it.
    EXPECT_EQ(pending(m, key).found, c.acknowledgement);
  }
}

// One check of each wait on the real clock, with the manager's timer ticking:
// the waits above run on an injected clock, and this is where the clock the
// programs really use is shown to drive them.
TEST(ReplyWaitsRealTime, AcknowledgementWaitLasts1500msAndKeepsTheRow) {
  wuq::n_cst_wuqmanager m(WuqVariant::wuqmenu());
  const auto key = push_command(m, "5", "001");
  const auto& clk = platform::steady_clock();
  const auto start = clk.now_ms();
  std::string rc;
  EXPECT_EQ(m.of_popuprc_agent(key, rc), -1);
  EXPECT_GT(clk.now_ms() - start, 1500u);
  EXPECT_TRUE(pending(m, key).found);
}

TEST(ReplyWaitsRealTime, FinalWaitLasts3500msInTheMenuProgram) {
  wuq::n_cst_wuqmanager m(WuqVariant::wuqmenu());
  const auto key = push_command(m, "5", "001");
  const auto& clk = platform::steady_clock();
  const auto start = clk.now_ms();
  std::string rc;
  EXPECT_EQ(m.of_popuprc(key, rc), -1);
  EXPECT_GT(clk.now_ms() - start, 3500u);
  EXPECT_FALSE(pending(m, key).found);
}

}  // namespace
