// Answers to terminal requests and the resend pass over queued replies, over
// real sockets and with the manager's own timer running.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/beep.h"
#include "platform/eventloop.h"
#include "tests/commands/rig.h"

namespace commandstest {
namespace {

// Beeps counted for the length of a test.
class BeepCounter {
 public:
  BeepCounter() {
    old_ = platform::set_beep_hook([this](int n) { count += n; });
  }
  ~BeepCounter() { platform::set_beep_hook(old_); }
  int count = 0;

 private:
  std::function<void(int)> old_;
};

std::vector<wuqtest::Frame> answers_sent(const Rig& rig) {
  std::vector<wuqtest::Frame> out;
  for (const auto& f : rig.sw.frames())
    if (f.kind == wuqtest::FrameKind::Work && f.func == "!") out.push_back(f);
  return out;
}

std::int64_t number(const Rig& rig, long row, const char* col) {
  return rig.mgr.ids_downbuffer->get_number(row, col).value.value_or(-999);
}

TEST(WorkResponse, FrameRowAndHowTheSwitchsWordIsRead) {
  const std::vector<AnswerCase> cases = {
      {"ok", [](auto&) {}, 1},
      {"isbusy", [](auto& s) { s.answer_ack_text = "isbusy"; }, 0},
      {"ISBUSY", [](auto& s) { s.answer_ack_text = "ISBUSY now"; }, 0},
      {"IsBusy", [](auto& s) { s.answer_ack_text = "IsBusy"; }, 0},
      {"OK", [](auto& s) { s.answer_ack_text = "OK"; }, -1},
      {"refused", [](auto& s) { s.answer_ack_text = "no"; }, -1},
      {"silence", [](auto& s) { s.answer_ack = false; }, -1},
  };
  Rig rig;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].label);
    rig.answer_as(cases[i].answer);
    EXPECT_EQ(rig.mgr.of_workresponse(kSwitchIp, 3, 7, "abc"), cases[i].result);
    const auto f = rig.sw.wait_for_frame(i + 1, 2000);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->raw, "work3!007003abc");
    EXPECT_EQ(rig.pending_count(), 0);
  }
  ASSERT_FALSE(rig.rows_with_sequ("007").empty());
  EXPECT_EQ(rig.rows_with_sequ("007").front(), (PendingRow{kSwitchIp, "work", "3", "!", "007", "003abc"}));
  // The answer takes no number of its own.
  EXPECT_EQ(rig.mgr.ii_sequ, 0);
}

TEST(WorkResponse, LengthFieldOfLongAnswersInEachProgram) {
  struct Case {
    bool menu;
    std::size_t bytes;
    std::int16_t result;
    std::string len;  // empty: nothing is sent
  };
  const std::vector<Case> cases = {
      {true, 255, 1, "255"},  {true, 300, 1, "255"},  {true, 1200, 1, "255"},
      {true, 32787, 1, "255"}, {true, 32788, -1, ""},
      {false, 300, 1, "300"}, {false, 999, 1, "999"}, {false, 1000, -1, ""},
  };
  for (const bool menu : {true, false}) {
    Rig rig(menu ? fast_menu() : fast_set());
    for (const Case& c : cases) {
      if (c.menu != menu) continue;
      SCOPED_TRACE(std::to_string(c.bytes));
      const std::size_t before = rig.sw.frame_count();
      const std::string data(c.bytes, 'd');
      EXPECT_EQ(rig.mgr.of_workresponse(kSwitchIp, 2, 9, data), c.result);
      if (c.len.empty()) {
        wuqtest::pump(100);
        EXPECT_EQ(rig.sw.frame_count(), before);
        continue;
      }
      const auto f = rig.sw.wait_for_frame(before + 1, 2000);
      ASSERT_TRUE(f.has_value());
      EXPECT_EQ(f->raw, "work2!009" + c.len + data);
    }
    // A terminal number the one-character field cannot hold.
    EXPECT_EQ(rig.mgr.of_workresponse(kSwitchIp, menu ? 32 : 16, 9, "x"), -1);
    EXPECT_EQ(rig.mgr.of_workresponse(kSwitchIp, 2, -1, "x"), -1);
  }
}

TEST(ResendPass, VisitsRowsLastToFirstAndKeepsTheUnconfirmed) {
  Rig rig;
  // The switch confirms only the answer to request 12.
  rig.sw.set_handler([](const wuqtest::Frame& f) -> std::vector<wuqtest::Reply> {
    if (f.func == "!" && f.seq == "012") return {{wuqtest::work_ack_text(f.term, f.seq), 0}};
    return {};
  });
  for (int seq : {11, 12, 13}) rig.mgr.of_pushdownbuffer(0, kSwitchIp, 4, "f", static_cast<std::int16_t>(seq), "r");
  rig.mgr.yvt_retrysend();

  std::vector<std::string> order;
  for (const auto& f : answers_sent(rig)) order.push_back(f.seq);
  EXPECT_EQ(order, (std::vector<std::string>{"013", "012", "011"}));
  ASSERT_EQ(rig.mgr.ids_downbuffer->row_count(), 2);
  EXPECT_EQ(number(rig, 1, "sequ"), 11);
  EXPECT_EQ(number(rig, 2, "sequ"), 13);
  EXPECT_EQ(number(rig, 1, "timecnt"), 1);
  EXPECT_EQ(number(rig, 2, "timecnt"), 1);
}

TEST(ResendPass, RowKindsInEachProgram) {
  // Menu program: a hurry row is sent as a hurry command with a number of its
  // own; a row of an unknown kind is a failed attempt even right after a
  // confirmed row.
  {
    Rig rig;
    rig.mgr.of_pushdownbuffer(7, kSwitchIp, 4, "f", 1, "odd");
    rig.mgr.of_pushdownbuffer(0, kSwitchIp, 4, "f", 2, "fine");
    rig.mgr.of_pushdownbuffer(1, kSwitchIp, 5, "f", 99, "emp");
    rig.mgr.yvt_retrysend();
    const auto frames = rig.sw.frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].raw, "work5?0010058\temp");
    EXPECT_EQ(frames[1].raw, "work4!002004fine");
    ASSERT_EQ(rig.mgr.ids_downbuffer->row_count(), 1);
    EXPECT_EQ(number(rig, 1, "ptype"), 7);
    EXPECT_EQ(number(rig, 1, "timecnt"), 1);
  }
  // Settings program: no hurry rows; one is a failed attempt, nothing sent.
  {
    Rig rig(fast_set());
    BeepCounter beeps;
    rig.mgr.yvt_retrysend();
    EXPECT_EQ(beeps.count, 0);
    rig.mgr.of_pushdownbuffer(1, kSwitchIp, 5, "f", 99, "emp");
    rig.mgr.yvt_retrysend();
    EXPECT_EQ(beeps.count, 5);
    ASSERT_EQ(rig.mgr.ids_downbuffer->row_count(), 1);
    EXPECT_EQ(number(rig, 1, "timecnt"), 1);
    wuqtest::pump(100);
    EXPECT_EQ(rig.sw.frame_count(), 0u);
  }
}

// Timer-driven passes over one row that is never confirmed, with the
// heartbeat countdown stepping on the same ticks.
void check_attempt_limit(wuq::WuqVariant v, std::size_t sends) {
  v.timer_interval_ms = 20;
  v.countdown_every_ticks = 1;
  v.heartbeat_life = 1000;
  v.reply_wait_ms = 40;
  wuqtest::Script s;
  s.answer_ack = false;
  Rig rig(v, s);
  BeepCounter beeps;
  rig.sw.send_heartbeat();
  ASSERT_TRUE(platform::wait_until([&] { return !rig.mgr.istru_agentlist.empty(); }, 2000, platform::steady_clock()));
  const auto life_before = rig.mgr.istru_agentlist.front().heartbeat;

  rig.mgr.of_pushdownbuffer(0, kSwitchIp, 4, "f", 21, "late");
  ASSERT_TRUE(platform::wait_until([&] { return rig.mgr.ids_downbuffer->row_count() == 0; }, 20000,
                                   platform::steady_clock()));
  wuqtest::pump(200);
  EXPECT_EQ(answers_sent(rig).size(), sends);  // ticks inside a pass start none
  EXPECT_LT(rig.mgr.istru_agentlist.front().heartbeat, life_before);
  EXPECT_EQ(beeps.count, v.retry_beeps ? static_cast<int>(5 * sends) : 0);
}

TEST(ResendPass, MenuProgramGivesUpAfterElevenSends) { check_attempt_limit(fast_menu(), 11); }
TEST(ResendPass, SettingsProgramGivesUpAfterThirtyOneSends) { check_attempt_limit(fast_set(), 31); }

}  // namespace
}  // namespace commandstest
