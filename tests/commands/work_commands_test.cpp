// Work commands over real sockets: the exact frame each one sends, the
// pending row it records, and the result code for every way a switch and its
// terminals can answer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/commands/rig.h"

namespace commandstest {
namespace {

using wuq::n_cst_wuqmanager;
using Call = std::function<std::int16_t(n_cst_wuqmanager&)>;

// One command call and the frame it must put on the wire. check_frames builds the expected bytes
// as head_and_term + "?" + sequence + len + data, so the three text fields are written exactly as
// they appear there.
struct FrameCase {
  const char* label;
  Call call;
  std::string head_and_term;  // "work5", "wk007"
  // The three-digit length field as sent. For the download commands it is the byte count of data:
  // downmenu's seven bytes give "007". The clear commands in the tables carry "001".
  std::string len;
  std::string data;
};

// Runs each case in turn on one manager and checks its frame, its pending
// row and that it succeeds against a switch that acknowledges and answers.
void check_frames(Rig& rig, const std::vector<FrameCase>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const FrameCase& c = cases[i];
    SCOPED_TRACE(c.label);
    // Sequence numbers are counted across the one shared manager, so the case at index i (from
    // zero) must be numbered i+1, and the first is "001". Inserting or reordering a case shifts
    // every later expectation together, which is why the number is derived here instead of stored
    // in the case.
    const std::string seq = platform::text::zero_pad(static_cast<long long>(i + 1), 3);
    EXPECT_EQ(c.call(rig.mgr), 1);
    // The frame is looked up by its place in the switch's count, i+1, which matches the sequence
    // just derived. The case stops here if that frame never came.
    const auto f = rig.sw.wait_for_frame(i + 1, 2000);
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->raw, c.head_and_term + "?" + seq + c.len + c.data);
    // Splits the expected header back into the two fields the pending row keeps apart: "work5"
    // gives head "work" and term "5", and "wk007" gives "wk" and "007".
    const std::string head = c.head_and_term.substr(0, 4) == "work" ? "work" : "wk";
    const std::string term = c.head_and_term.substr(head.size());
    // The recorded row holds the switch address, the head, the term, the "?" function, the
    // sequence, and length and data joined as one text.
    const std::vector<PendingRow> want{{kSwitchIp, head, term, "?", seq, c.len + c.data}};
    // The row for this sequence is still found in the rig's record while pending_count is back to
    // 0. So the command recorded the row and removed it again before returning.
    EXPECT_EQ(rig.rows_with_sequ(seq), want);
    EXPECT_EQ(rig.pending_count(), 0);
  }
}

// Terminal numbers in "work" frames are written as one character, digits and then letters: 10
// becomes "A" and 31, the largest accepted, becomes "V". "wk" frames pad the terminal to three
// digits instead.
TEST(WorkCommandFrames, MenuProgramSendsEachCommandsBytesAndRecordsItsRow) {
  Rig rig;
  const std::string ip = kSwitchIp;
  // With the "3\t" prefix this makes 999 bytes, the largest length three digits can write. One
  // byte more is refused in WorkCommandLimits.
  const std::string text997(997, 'x');
  const std::string chinese = gbk("欢迎光临");  // four characters, eight bytes
  // Left empty. of_checkwuq takes it by reference, and only the frame matters here.
  std::string room;
  // Worked lengths: setidleinfo sends "2\t" (2 bytes), eight GBK bytes, then "\t" and "a\nb\nc" (6
  // bytes), giving "016". downgoods sends 2 + 8 bytes, giving "010".
  const std::vector<FrameCase> cases = {
      {"downmenu", [&](auto& m) { return m.of_downmenu(ip, kPort, 5, "m\t1\nz"); }, "work5", "007", "3\tm\t1\nz"},
      {"downlevel to 10", [&](auto& m) { return m.of_downlevel(ip, kPort, 10, "x"); }, "workA", "003", "4\tx"},
      {"downcall", [&](auto& m) { return m.of_downcall(ip, kPort, 5, "c"); }, "work5", "003", "5\tc"},
      {"downserviceitem", [&](auto& m) { return m.of_downserviceitem(ip, kPort, 5, "s"); }, "work5", "003", "6\ts"},
      {"downgoods", [&](auto& m) { return m.of_downgoods(ip, kPort, 5, chinese); }, "work5", "010", "7\t" + chinese},
      {"sendsms", [&](auto& m) { return m.of_sendsms(ip, kPort, 5, "hi"); }, "work5", "004", "A\thi"},
      {"downgk", [&](auto& m) { return m.of_downgk(ip, kPort, 5, "g"); }, "work5", "003", "B\tg"},
      {"downsk", [&](auto& m) { return m.of_downsk(ip, kPort, 5, "k"); }, "work5", "003", "C\tk"},
      {"setroomname", [&](auto& m) { return m.of_setroomname(ip, kPort, 5, "101"); }, "work5", "005", "E\t101"},
      {"setroomflag empty", [&](auto& m) { return m.of_setroomflag(ip, kPort, 5, ""); }, "work5", "002", "F\t"},
      {"downmenu 997 bytes", [&](auto& m) { return m.of_downmenu(ip, kPort, 31, text997); }, "workV", "999",
       "3\t" + text997},
      {"clearmenu to all", [&](auto& m) { return m.of_clearmenu(ip, kPort, 0); }, "work0", "001", "3\t5"},
      {"clearserviceitem", [&](auto& m) { return m.of_clearserviceitem(ip, kPort, 5); }, "work5", "001", "6\t"},
      {"clearcall", [&](auto& m) { return m.of_clearcall(ip, kPort, 5); }, "work5", "001", "5\t"},
      {"cleargoods", [&](auto& m) { return m.of_cleargoods(ip, kPort, 5); }, "work5", "001", "7\t"},
      {"clearlevel", [&](auto& m) { return m.of_clearlevel(ip, kPort, 5); }, "work5", "001", "4\t"},
      {"cleargk", [&](auto& m) { return m.of_cleargk(ip, kPort, 5); }, "work5", "001", "B\t"},
      {"clearsk", [&](auto& m) { return m.of_clearsk(ip, kPort, 5); }, "work5", "001", "C\t"},
      {"savedata", [&](auto& m) { return m.of_savedata(ip, kPort, 5); }, "work5", "001", "D"},
      {"setidleinfo empty", [&](auto& m) { return m.of_setidleinfo(ip, kPort, 0, "", "", "", ""); }, "work0", "005",
       "2\t\t\n\n"},
      {"setidleinfo", [&](auto& m) { return m.of_setidleinfo(ip, kPort, 3, chinese, "a", "b", "c"); }, "work3", "016",
       "2\t" + chinese + "\ta\nb\nc"},
      {"alarm", [&](auto& m) { return m.of_alarm(ip, kPort, 5); }, "work5", "003", "9\t3"},
      {"hurry", [&](auto& m) { return m.of_hurry(ip, kPort, 5, "emp"); }, "work5", "005", "8\temp"},
      {"hurry_p", [&](auto& m) { return m.of_hurry_p(ip, kPort, 5, "emp"); }, "work5", "005", "G\temp"},
      {"checkwuq", [&](auto& m) { return m.of_checkwuq(ip, kPort, 5, room); }, "work5", "001", "1"},
      {"sendmsg wk", [&](auto& m) { return m.of_sendmsg(ip, kPort, 7, "hello"); }, "wk007", "005", "hello"},
      {"sendmsg wk 999", [&](auto& m) { return m.of_sendmsg(ip, kPort, 999, std::string(999, 'w')); }, "wk999",
       "999", std::string(999, 'w')},
  };
  check_frames(rig, cases);
}

TEST(WorkCommandFrames, SettingsProgramSendsItsOwnFormOfTheSharedCommands) {
  Rig rig(fast_set());
  const std::string ip = kSwitchIp;
  // The settings program writes the shared commands its own way. sendmsg goes out as a "work" text
  // message with function "A", like sendsms. alarm sends "9" alone, without "\t3". Terminal 15 is
  // written "F".
  const std::vector<FrameCase> cases = {
      {"downmenu to 15", [&](auto& m) { return m.of_downmenu(ip, kPort, 15, "m"); }, "workF", "003", "3\tm"},
      {"sendmsg is the text message", [&](auto& m) { return m.of_sendmsg(ip, kPort, 5, "hi"); }, "work5", "004",
       "A\thi"},
      {"alarm", [&](auto& m) { return m.of_alarm(ip, kPort, 5); }, "work5", "001", "9"},
      {"hurry", [&](auto& m) { return m.of_hurry(ip, kPort, 5, "e"); }, "work5", "003", "8\te"},
      {"clearmenu", [&](auto& m) { return m.of_clearmenu(ip, kPort, 5); }, "work5", "001", "3\t5"},
      {"setidleinfo", [&](auto& m) { return m.of_setidleinfo(ip, kPort, 0, "w", "1", "2", "3"); }, "work0", "009",
       "2\tw\t1\n2\n3"},
  };
  check_frames(rig, cases);
}

// of_synctime returns 0 in every case shown and leaves no pending row. Only the frame, the
// switch's frame count and the rig's record show what it did.
TEST(WorkCommandFrames, SynctimeSendsTheManagersClockWithoutRowOrWait) {
  Rig rig;
  // The frame carries this clock, not the date-time passed as the last argument.
  rig.mgr.idt_now = platform::DateTime(platform::Date(2014, 4, 5), platform::Time(9, 8, 7));
  const platform::DateTime other(platform::Date(2001, 1, 1), platform::Time(1, 1, 1));
  EXPECT_EQ(rig.mgr.of_synctime(kSwitchIp, kPort, 0, other), 0);
  EXPECT_EQ(rig.pending_count(), 0);
  const auto f = rig.sw.wait_for_frame(1, 2000);
  ASSERT_TRUE(f.has_value());
  // Length 021 is "0\t" (2 bytes) plus the 19-byte comma-separated stamp, with two-digit month,
  // day, hour, minute and second.
  EXPECT_EQ(f->raw, "work0?001021" + std::string("0\t2014,04,05,09,08,07"));
  wuqtest::pump(100);  // the switch's acknowledgement finds no row
  EXPECT_TRUE(rig.rows_with_sequ("001").empty());
  EXPECT_EQ(rig.pending_count(), 0);

  // Without a clock there is nothing to send.
  rig.mgr.idt_now = platform::null;
  EXPECT_EQ(rig.mgr.of_synctime(kSwitchIp, kPort, 0, other), 0);
  wuqtest::pump(100);
  // Counted after a pump, so a frame sent late would have had time to arrive and be counted.
  EXPECT_EQ(rig.sw.frame_count(), 1u);
}

// ---- result codes -------------------------------------------------------------

struct Outcome {
  const char* label;
  // 0 addresses every terminal (the "all:" cases) and 5 a single terminal. The two give different
  // codes for silence and for a missing response.
  std::int16_t term;
  // Passed to answer_as before the call. The labels show that an empty edit means acknowledgement
  // "ok" with response "1".
  ScriptEdit answer;
  std::int16_t result;  // the same in both programs
};

// The switch neither acknowledges nor answers, which drives every timeout case.
void silent(wuqtest::Script& s) {
  s.ack = false;
  s.respond = false;
}

// A function-local static, built on first use and shared by both check_outcomes runs.
const std::vector<Outcome>& skeleton_outcomes() {
  // Read together, the codes are: 1 success; -1 a busy acknowledgement or a refusing response; 0
  // and -2 silence to all or to one terminal; -3 a not-ok acknowledgement with no response; -4 an
  // ok acknowledgement with no response. Responses "10" and "okay" pass but "OK" does not, and an
  // acknowledgement "OK" counts as not ok, so both checks are case-sensitive. A response alone,
  // without an acknowledgement, is enough.
  static const std::vector<Outcome> cases = {
      {"all: ack ok", 0, [](auto&) {}, 1},
      {"all: ack isbusy", 0, [](auto& s) { s.ack_text = "isbusy"; }, -1},
      {"all: ack '1'", 0, [](auto& s) { s.ack_text = "1"; }, 1},
      {"all: silence", 0, silent, 0},
      {"one: ack ok, response 1", 5, [](auto&) {}, 1},
      {"one: response 10", 5, [](auto& s) { s.response_text = "10"; }, 1},
      {"one: response ok", 5, [](auto& s) { s.response_text = "okay"; }, 1},
      {"one: response OK", 5, [](auto& s) { s.response_text = "OK"; }, -1},
      {"one: ack isbusy, response 0", 5,
       [](auto& s) {
         s.ack_text = "isbusy";
         s.response_text = "0";
       },
       -1},
      {"one: ack ok, no response", 5, [](auto& s) { s.respond = false; }, -4},
      {"one: ack OK, no response", 5,
       [](auto& s) {
         s.ack_text = "OK";
         s.respond = false;
       },
       -3},
      {"one: ack isbusy, no response", 5,
       [](auto& s) {
         s.ack_text = "isbusy";
         s.respond = false;
       },
       -3},
      {"one: response without ack", 5, [](auto& s) { s.ack = false; }, 1},
      {"one: silence", 5, silent, -2},
  };
  return cases;
}

// One Rig per program, reused for every case. pending_count of 0 after each case shows that
// failures and timeouts also remove their row, so the next case starts clean.
void check_outcomes(const wuq::WuqVariant& variant) {
  Rig rig(variant);
  for (const Outcome& c : skeleton_outcomes()) {
    SCOPED_TRACE(c.label);
    rig.answer_as(c.answer);
    EXPECT_EQ(rig.mgr.of_downmenu(kSwitchIp, kPort, c.term, "m"), c.result);
    EXPECT_EQ(rig.pending_count(), 0);
  }
}

TEST(WorkCommandResults, SkeletonGivesEveryResultCodeInTheMenuProgram) { check_outcomes(fast_menu()); }
TEST(WorkCommandResults, SkeletonGivesEveryResultCodeInTheSettingsProgram) { check_outcomes(fast_set()); }

// Commands whose waits or results differ from of_downmenu's. In the menu program, hurry and
// single-terminal sendmsg return 0 on the acknowledgement alone. The settings hurry waits and
// gives -4. checkwuq hands back reply text. wk to all needs respond_to_all to reach 1.
TEST(WorkCommandResults, CommandsWithTheirOwnWaitsAndReadings) {
  struct Case {
    const char* label;
    bool menu;
    ScriptEdit answer;
    // Also takes the reply text, so checkwuq cases can write it and the others leave it alone.
    std::function<std::int16_t(n_cst_wuqmanager&, std::string&)> call;
    std::int16_t result;
    std::string out;  // of_checkwuq's reply text afterwards
  };
  const std::string ip = kSwitchIp;
  auto no_response = [](wuqtest::Script& s) { s.respond = false; };
  const std::vector<Case> cases = {
      {"hurry skips the switch wait", true, no_response,
       [&](auto& m, auto&) { return m.of_hurry(ip, kPort, 5, "e"); }, 0, "keep"},
      {"hurry_p silent", true, silent, [&](auto& m, auto&) { return m.of_hurry_p(ip, kPort, 5, "e"); }, 0, "keep"},
      {"hurry refused by the terminal", true, [](auto& s) { s.response_text = "no"; },
       [&](auto& m, auto&) { return m.of_hurry(ip, kPort, 5, "e"); }, -1, "keep"},
      {"settings hurry waits for the switch", false, no_response,
       [&](auto& m, auto&) { return m.of_hurry(ip, kPort, 5, "e"); }, -4, "keep"},
      {"checkwuq hands back the text", true, [](auto& s) { s.response_text = "R101"; },
       [&](auto& m, auto& out) { return m.of_checkwuq(ip, kPort, 5, out); }, 1, "R101 "},
      {"checkwuq any text is an answer", true, [](auto& s) { s.response_text = "no"; },
       [&](auto& m, auto& out) { return m.of_checkwuq(ip, kPort, 5, out); }, 1, "no "},
      {"checkwuq unanswered", true, no_response,
       [&](auto& m, auto& out) { return m.of_checkwuq(ip, kPort, 5, out); }, -4, "keep"},
      {"checkwuq to all takes the switch's text", true, [](auto& s) { s.ack_text = "okR"; },
       [&](auto& m, auto& out) { return m.of_checkwuq(ip, kPort, 0, out); }, 1, "okR "},
      {"wk to all: ack ok, no response", true, [](auto&) {},
       [&](auto& m, auto&) { return m.of_sendmsg(ip, kPort, 0, "t"); }, -4, "keep"},
      {"wk to all: answered", true, [](auto& s) { s.respond_to_all = true; },
       [&](auto& m, auto&) { return m.of_sendmsg(ip, kPort, 0, "t"); }, 1, "keep"},
      {"wk to all: silence", true, silent, [&](auto& m, auto&) { return m.of_sendmsg(ip, kPort, 0, "t"); }, -2,
       "keep"},
      {"wk to one: ack only", true, no_response, [&](auto& m, auto&) { return m.of_sendmsg(ip, kPort, 7, "t"); }, 0,
       "keep"},
      {"wk to one: refused", true, [](auto& s) { s.response_text = "x"; },
       [&](auto& m, auto&) { return m.of_sendmsg(ip, kPort, 7, "t"); }, -1, "keep"},
      {"alarm ack isbusy", true,
       [](auto& s) {
         s.ack_text = "isbusy";
         s.respond = false;
       },
       [&](auto& m, auto&) { return m.of_alarm(ip, kPort, 5); }, -3, "keep"},
  };
  // One program at a time: both would listen on the same port.
  for (const bool menu : {true, false}) {
    Rig rig(menu ? fast_menu() : fast_set());
    for (const Case& c : cases) {
      if (c.menu != menu) continue;
      SCOPED_TRACE(c.label);
      rig.answer_as(c.answer);
      // Preset so that an untouched output shows. "keep" afterwards means the call wrote nothing,
      // as with every unanswered checkwuq.
      std::string out = "keep";
      EXPECT_EQ(c.call(rig.mgr, out), c.result);
      // A written reply gains one trailing space: response "R101" comes back as "R101 ". For
      // terminal 0 the acknowledgement text "okR" becomes "okR ".
      EXPECT_EQ(out, c.out);
      EXPECT_EQ(rig.pending_count(), 0);
    }
  }
}

// ---- refused before anything leaves --------------------------------------------

TEST(WorkCommandLimits, FieldsThatCannotBeWrittenAreRefusedBeforeNumbering) {
  // Every case must return -1 without a frame, a pending row or a row in rows_seen, and without
  // using up a sequence number.
  const std::string ip = kSwitchIp;
  // With the "3\t" prefix this data is 1000 bytes, one more than the three-digit length can write.
  const std::string text998(998, 'x');
  struct Case {
    const char* label;
    bool menu;
    std::function<std::int16_t(n_cst_wuqmanager&)> call;
  };
  std::string out;
  // Idle texts: 995 bytes plus the five of "2\t\t\n\n" make 1000. Hurry's "8\t" plus 998 bytes
  // also makes 1000. Work terminals stop at 31, wk terminals at 999, and the settings program's
  // terminals at 15. The settings program refuses the commands it lacks outright.
  const std::vector<Case> cases = {
      {"terminal 32", true, [&](auto& m) { return m.of_downmenu(ip, kPort, 32, "m"); }},
      {"negative terminal", true, [&](auto& m) { return m.of_clearmenu(ip, kPort, -1); }},
      {"data of 1000 bytes", true, [&](auto& m) { return m.of_downmenu(ip, kPort, 5, text998); }},
      {"idle texts of 1000 bytes", true,
       [&](auto& m) { return m.of_setidleinfo(ip, kPort, 0, std::string(995, 'w'), "", "", ""); }},
      {"hurry of 1000 bytes", true, [&](auto& m) { return m.of_hurry(ip, kPort, 5, text998); }},
      // of_synctime answers 0 whatever happens; that nothing left is
      // checked below.
      {"synctime to terminal 40", true,
       [&](auto& m) {
         m.idt_now = platform::DateTime(platform::Date(2014, 4, 5), platform::Time(9, 8, 7));
         // Turns synctime's constant 0 into the -1 the loop expects, so only the nothing-sent
         // checks really test this case.
         return m.of_synctime(ip, kPort, 40, platform::null) == 0 ? -1 : 0;
       }},
      {"wk terminal 1000", true, [&](auto& m) { return m.of_sendmsg(ip, kPort, 1000, "t"); }},
      {"wk negative terminal", true, [&](auto& m) { return m.of_sendmsg(ip, kPort, -5, "t"); }},
      {"wk text of 1000 bytes", true, [&](auto& m) { return m.of_sendmsg(ip, kPort, 5, std::string(1000, 'w')); }},
      {"checkwuq terminal 33", true, [&](auto& m) { return m.of_checkwuq(ip, kPort, 33, out); }},
      {"settings terminal 16", false, [&](auto& m) { return m.of_downmenu(ip, kPort, 16, "m"); }},
      {"settings sendmsg terminal 16", false, [&](auto& m) { return m.of_sendmsg(ip, kPort, 16, "m"); }},
      {"settings: no savedata", false, [&](auto& m) { return m.of_savedata(ip, kPort, 5); }},
      {"settings: no cleargk", false, [&](auto& m) { return m.of_cleargk(ip, kPort, 5); }},
      {"settings: no clearsk", false, [&](auto& m) { return m.of_clearsk(ip, kPort, 5); }},
      {"settings: no downgk", false, [&](auto& m) { return m.of_downgk(ip, kPort, 5, "g"); }},
      {"settings: no downsk", false, [&](auto& m) { return m.of_downsk(ip, kPort, 5, "k"); }},
      {"settings: no setroomname", false, [&](auto& m) { return m.of_setroomname(ip, kPort, 5, "n"); }},
      {"settings: no setroomflag", false, [&](auto& m) { return m.of_setroomflag(ip, kPort, 5, "f"); }},
      {"settings: no sendsms", false, [&](auto& m) { return m.of_sendsms(ip, kPort, 5, "s"); }},
      {"settings: no hurry_p", false, [&](auto& m) { return m.of_hurry_p(ip, kPort, 5, "e"); }},
  };
  for (const bool menu : {true, false}) {
    Rig rig(menu ? fast_menu() : fast_set());
    for (const Case& c : cases) {
      if (c.menu != menu) continue;
      SCOPED_TRACE(c.label);
      EXPECT_EQ(c.call(rig.mgr), -1);
      EXPECT_EQ(rig.pending_count(), 0);
      EXPECT_TRUE(rig.rows_seen.empty());
    }
    // Nothing went out and no number was used: the next command is the first.
    EXPECT_EQ(rig.mgr.of_clearmenu(ip, kPort, 5), 1);
    const auto f = rig.sw.wait_for_frame(1, 2000);
    ASSERT_TRUE(f.has_value());
    // Sequence "001" here shows that none of the refused calls used a number. The rest is
    // clearmenu's usual "3\t5" with length "001".
    EXPECT_EQ(f->raw, "work5?0010013\t5");
    EXPECT_EQ(rig.sw.frame_count(), 1u);
  }
}

// ---- waits inside waits, late answers ---------------------------------------------

TEST(WorkCommandWaits, CommandStartedInsideAnotherWaitEndsFirstAndBothGetTheirOwnAnswers) {
  Rig rig;
  // Terminal 5 answers late; terminal 6 at once. Each answers with its number.
  rig.sw.set_handler([](const wuqtest::Frame& f) -> std::vector<wuqtest::Reply> {
    if (f.kind != wuqtest::FrameKind::Work || f.func != "?") return {};
    const int delay = f.term == "5" ? 100 : 0;
    return {{wuqtest::work_ack_text(f.term, f.seq), 0},
            {wuqtest::work_response_text(f.term, f.seq, "room" + f.term), delay}};
  });
  std::vector<std::string> finished;
  std::string inner_room, outer_room;
  std::int16_t inner = 0;
  // The finished order checked below requires this to run while the outer call is still waiting,
  // so terminal 6's command starts with terminal 5's still pending.
  platform::post_call([&] {
    inner = rig.mgr.of_checkwuq(kSwitchIp, kPort, 6, inner_room);
    finished.push_back("inner");
  });
  const std::int16_t outer = rig.mgr.of_checkwuq(kSwitchIp, kPort, 5, outer_room);
  finished.push_back("outer");

  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer_room, "room5 ");
  EXPECT_EQ(inner_room, "room6 ");
  // The inner call ending first shows that the nested call returns before the outer one resumes.
  // The outer call still gets "room5 ", so the two pending rows do not swap answers.
  EXPECT_EQ(finished, (std::vector<std::string>{"inner", "outer"}));
  EXPECT_EQ(rig.pending_count(), 0);
}

TEST(WorkCommandWaits, AnswerAfterTheWaitIsDroppedAndConfusesNothing) {
  wuqtest::Script s;
  s.ack_delay_ms = 450;  // after the 300 ms reply wait
  Rig rig(fast_menu(), s);
  // No acknowledgement arrives inside the 300 ms wait, so terminal 0 gets 0, the code for silence
  // to all.
  EXPECT_EQ(rig.mgr.of_clearmenu(kSwitchIp, kPort, 0), 0);
  EXPECT_EQ(rig.pending_count(), 0);
  wuqtest::pump(400);  // the late acknowledgement arrives and finds no row
  EXPECT_EQ(rig.pending_count(), 0);

  // Back to the default script, so the next command is answered.
  rig.sw.set_script({});
  EXPECT_EQ(rig.mgr.of_clearmenu(kSwitchIp, kPort, 0), 1);
  const auto f = rig.sw.wait_for_frame(2, 2000);
  ASSERT_TRUE(f.has_value());
  // The timed-out call still used number 001, so the next frame is 002.
  EXPECT_EQ(f->seq, "002");
}

TEST(WorkCommandWaits, SequenceNumbersRunFrom001To255AndWrap) {
  Rig rig;
  // Sets the counter directly. The next number issued is 255, and the one after wraps to 001, not
  // 000 or 256.
  rig.mgr.ii_sequ = 254;
  EXPECT_EQ(rig.mgr.of_savedata(kSwitchIp, kPort, 0), 1);
  EXPECT_EQ(rig.mgr.of_savedata(kSwitchIp, kPort, 0), 1);
  const auto a = rig.sw.wait_for_frame(1, 2000);
  const auto b = rig.sw.wait_for_frame(2, 2000);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->seq, "255");
  EXPECT_EQ(b->seq, "001");
}

}  // namespace
}  // namespace commandstest
