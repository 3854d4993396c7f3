// Routing of received texts by the dispatcher.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/eventloop.h"
#include "platform/text.h"
#include "tests/link/link_rig.h"
#include "tests/support/clock_stepper.h"

namespace {

using linktest::pending;
using linktest::QuietManager;
using linktest::RecordingWindow;
using linktest::Request;
using wuq::WuqVariant;

constexpr const char* kIp = "10.0.0.1";

TEST(Dispatcher, AnswersMarkTheirRowsWithTheReplyTextAsReceived) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto work = m.of_pushmsg(kIp, "work", "A", "?", "007", "");
  const auto wk = m.of_pushmsg(kIp, "wk", "012", "?", "008", "");
  const auto conf5 = m.of_pushmsg(kIp, "conf", "D", "5", "009", "000");
  const auto conf1 = m.of_pushmsg(wuq::n_cst_wuqmanager::broadcast_agent, "conf", "D", "1", "010", "");

  // Leading blanks go, the trailing blank of the received text stays; the
  // three characters after the sequence number are never read.
  m.yvt_process(kIp, 16100, "  workA^007xyzok ");
  m.yvt_process(kIp, 16100, " wk012!008abcdok ");
  m.yvt_process(kIp, 16100, " confU5009???1:101\t2:102 ");
  m.yvt_process("10.9.9.9", 16100, " confU1010000ok ");  // any sender: filed under the broadcast address

  EXPECT_EQ(pending(m, work).flag, "2");
  EXPECT_EQ(pending(m, work).rc, "ok ");
  EXPECT_EQ(pending(m, wk).flag, "1");
  EXPECT_EQ(pending(m, wk).rc, "ok ");
  EXPECT_EQ(pending(m, conf5).flag, "1");
  EXPECT_EQ(pending(m, conf5).rc, "1:101\t2:102 ");
  EXPECT_EQ(pending(m, conf1).flag, "1");
}

TEST(Dispatcher, ConfReplyOfFunction5KeepsTheSenderAddress) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto mine = m.of_pushmsg(kIp, "conf", "D", "5", "009", "000");
  m.yvt_process("10.0.0.2", 16100, " confU5009000ok ");
  EXPECT_EQ(pending(m, mine).flag, "");
  m.yvt_process(kIp, 16100, " confD5009000ok ");  // not a reply
  EXPECT_EQ(pending(m, mine).flag, "");
}

TEST(Dispatcher, TerminalRequestsReachTheBusinessWindow) {
  QuietManager m(WuqVariant::wuqmenu());
  RecordingWindow win;
  EXPECT_EQ(m.of_setbusswin(&win), 0);
  m.yvt_process(kIp, 16100, " workV?012005hello ");
  m.yvt_process(kIp, 16100, " wk012?0130000hi ");
  EXPECT_EQ(win.requests, (std::vector<Request>{{kIp, 31, 12, "hello "}, {kIp, 12, 13, "hi "}}));
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
}

TEST(Dispatcher, TerminalRequestsWithoutADeclaringWindowAreDropped) {
  QuietManager m(WuqVariant::wuqmenu());
  m.yvt_process(kIp, 16100, " work5?012005hello ");  // no window at all
  platform::Window plain;                                // a window that is no business window
  m.of_setbusswin(&plain);
  m.yvt_process(kIp, 16100, " work5?012005hello ");
  wuq::BusinessWindow silent;  // declares no yvt_work_request
  m.of_setbusswin(&silent);
  m.yvt_process(kIp, 16100, " work5?012005hello ");
  RecordingWindow gone_window;
  m.of_setbusswin(&gone_window);
  m.of_setbusswin(nullptr);
  m.yvt_process(kIp, 16100, " work5?012005hello ");
  EXPECT_TRUE(gone_window.requests.empty());
}

TEST(Dispatcher, SettingsProgramDropsWkFrames) {
  QuietManager m(WuqVariant::wuqset());
  RecordingWindow win;
  m.of_setbusswin(&win);
  const auto row = m.of_pushmsg(kIp, "wk", "012", "?", "008", "");
  m.yvt_process(kIp, 16100, " wk012!0080000ok ");
  m.yvt_process(kIp, 16100, " wk012?0080000hi ");
  EXPECT_EQ(pending(m, row).flag, "");
  EXPECT_TRUE(win.requests.empty());
  // Its terminal digits stop at F.
  m.yvt_process(kIp, 16100, " workF?001000x ");
  EXPECT_EQ(win.requests, (std::vector<Request>{{kIp, 15, 1, "x "}}));
}

TEST(Dispatcher, UnusableTextsAreDroppedQuietly) {
  QuietManager m(WuqVariant::wuqmenu());
  RecordingWindow win;
  m.of_setbusswin(&win);
  const auto row = m.of_pushmsg(kIp, "work", "5", "?", "001", "");
  for (const char* text : {"", " ", " wor", " work", " work5", " work5!0", " work5#001000x ", " hello world ",
                           " conf", " confU", " wk", " wk01", " htbt"}) {
    m.yvt_process(kIp, 16100, text);
  }
  EXPECT_EQ(pending(m, row).flag, "");
  EXPECT_TRUE(win.requests.empty());
  EXPECT_TRUE(m.istru_agentlist.empty());
}

// Positions 10-12 (10-13 in a wk frame) are never read, but a frame that
// stops before them has no header: it must not pass for an empty answer.
TEST(Dispatcher, FramesCutShortInsideTheirHeaderAnswerNothing) {
  QuietManager m(WuqVariant::wuqmenu());
  RecordingWindow win;
  m.of_setbusswin(&win);
  const struct {
    const char *head, *term, *func, *sequ, *text;
    bool marks;
  } cases[] = {
      {"work", "5", "?", "001", " work5^001 ", false},
      {"wk", "005", "?", "002", " wk005!002 ", false},
      {"conf", "D", "5", "003", " confU5003 ", false},
      {"work", "5", "?", "004", " work5!00400 ", false},    // one byte short; the last blank is the messenger's
      {"wk", "005", "?", "005", " wk005!005000 ", false},  // wk headers are a byte longer
      {"work", "5", "?", "006", " work5!006000 ", true},    // whole header, empty data
      {"wk", "005", "?", "007", " wk005!0070000 ", true},
      {"conf", "D", "5", "008", " confU5008000 ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto key = m.of_pushmsg(kIp, c.head, c.term, c.func, c.sequ, "");
    m.yvt_process(kIp, 16100, c.text);
    EXPECT_EQ(pending(m, key).flag, c.marks ? "1" : "");
    EXPECT_EQ(pending(m, key).rc, c.marks ? " " : "");
  }
  for (const char* request : {" work5?001 ", " wk005?002 ", " work5?00300 "}) m.yvt_process(kIp, 16100, request);
  EXPECT_TRUE(win.requests.empty());
}

// A window that answers every request at once, waiting for the switch's
// confirmation inside its handler, while a flood of further requests is
// already queued: the handlers must not nest one level per request.
// The switch confirms each answer (unless told it never does), and the
// window notes on the manager's clock when each request reached it.
class AnsweringWindow : public wuq::BusinessWindow {
 public:
  explicit AnsweringWindow(wuq::n_cst_wuqmanager& m, const platform::MsClock& clock = platform::steady_clock())
      : m_(m), clock_(clock) {}
  void yvt_work_request(const std::string& ip, std::int16_t term, std::int16_t sequ, const std::string&) override {
    ++depth;
    deepest = std::max(deepest, depth);
    requests.push_back(term * 1000 + sequ);
    delivered_at.push_back(clock_.now_ms());
    const std::string confirmation = " work" + digits.substr(term, 1) + "^" + platform::text::zero_pad(sequ, 3) + "000ok ";
    if (switch_confirms) platform::post_call([this, ip, confirmation] { m_.yvt_process(ip, 16100, confirmation); });
    results.push_back(m_.of_workresponse(ip, term, sequ, "done"));
    --depth;
  }
  bool switch_confirms = true;
  int depth = 0, deepest = 0;
  std::vector<int> requests;
  std::vector<std::uint32_t> delivered_at;
  std::vector<std::int16_t> results;
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

 private:
  wuq::n_cst_wuqmanager& m_;
  const platform::MsClock& clock_;
};

// One request from each of a switch's 31 terminals at once, against a switch
// that never confirms the PC's answers: every request reaches the window
// before the first answer's wait has run out, and the burst is over after
// about one reply wait rather than one wait after another.
TEST(Dispatcher, BurstFromEveryTerminalIsDeliveredWithoutWaitingBehindAnswers) {
  platform::ManualClock clock;
  wuq::WuqVariant v = WuqVariant::wuqmenu();
  v.clock = &clock;
  QuietManager m(v);
  AnsweringWindow win(m, clock);
  win.switch_confirms = false;
  m.of_setbusswin(&win);
  constexpr int kTerminals = 31;
  std::vector<int> sent;
  for (int term = 1; term <= kTerminals; ++term) {
    sent.push_back(term * 1000 + 7);
    const std::string text = " work" + win.digits.substr(static_cast<std::size_t>(term), 1) + "?007004call ";
    platform::post_call([&m, text] { m.yvt_process(kIp, 16100, text); });
  }
  wuqtest::ClockStepper turns(clock, 1);
  ASSERT_TRUE(linktest::pump_until([&] { return win.results.size() == kTerminals; }, 50'000));
  const std::uint32_t burst_ms = clock.now_ms();

  EXPECT_EQ(win.requests, sent);
  EXPECT_EQ(win.deepest, kTerminals);
  ASSERT_EQ(win.delivered_at.size(), std::size_t{kTerminals});
  EXPECT_LT(win.delivered_at.back(), v.reply_wait_ms);
  EXPECT_GT(burst_ms, v.reply_wait_ms);
  EXPECT_LT(burst_ms, 2 * v.reply_wait_ms);
  EXPECT_EQ(std::count(win.results.begin(), win.results.end(), -1), kTerminals);
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
}

TEST(Dispatcher, FloodOfRequestsAnsweredInsideTheirHandlersNestsBoundedly) {
  QuietManager m(linktest::short_waits(WuqVariant::wuqmenu()));
  AnsweringWindow win(m);
  m.of_setbusswin(&win);
  constexpr int kFlood = 4000;
  // Terminal and sequence number tell the requests (and so the answers' rows) apart.
  std::vector<int> sent;
  for (int k = 0; k < kFlood; ++k) {
    const int term = k % 31 + 1, sequ = k / 31 % 255 + 1;
    sent.push_back(term * 1000 + sequ);
    const std::string text = " work" + win.digits.substr(term, 1) + "?" + platform::text::zero_pad(sequ, 3) + "002hi ";
    platform::post_call([&m, text] { m.yvt_process(kIp, 16100, text); });
  }
  ASSERT_TRUE(linktest::pump_until([&] { return win.results.size() == kFlood; }, 30'000));
  EXPECT_LE(win.deepest, wuq::n_cst_wuqmanager::max_request_depth);
  EXPECT_EQ(win.requests, sent);  // every request, in the order it came
  EXPECT_EQ(std::count(win.results.begin(), win.results.end(), 1), kFlood);
  EXPECT_EQ(m.ids_pollbuffer->row_count(), 0);
}

TEST(Dispatcher, HeartbeatsFeedTheRegistry) {
  QuietManager m(WuqVariant::wuqmenu());
  m.yvt_process("192.168.1.20", 16100, " htbtV1.02.03192.168.1.20\t16100 ");
  ASSERT_EQ(m.istru_agentlist.size(), 1u);
  EXPECT_EQ(m.istru_agentlist[0].agentip, "192.168.1.20");
}

}  // namespace
