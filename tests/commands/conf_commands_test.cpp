// Switch configuration commands over real sockets: frames (two of them by
// broadcast), pending rows, results and the read-back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/commands/rig.h"

namespace commandstest {
namespace {

using wuq::n_cst_wuqmanager;

// One configuration command as a table row. `func` is the character after "confD". `len_and_data`
// is the three-digit length followed by the data, e.g. "017" and the 17-byte MAC.
struct ConfCase {
  const char* label;
  std::function<std::int16_t(n_cst_wuqmanager&)> call;
  std::string func;
  std::string len_and_data;
  bool broadcast;
};

// The commands run in table order on one rig, so the i-th command takes sequence number i+1. The
// setserver frame, for example, is expected as "confD2003019192.168.1.100\t16200".
void check_conf_frames(const wuq::WuqVariant& variant) {
  Rig rig(variant);
  const std::string ip = kSwitchIp;
  // The starting values differ from anything a reply holds, so the final checks prove the
  // read-backs wrote them.
  std::string rooms = "keep";
  std::string a, b, c, d, e, f, g, h;
  char type = 'x';
  const std::vector<ConfCase> cases = {
      {"setmac", [&](auto& m) { return m.of_setmac("00-11-22-33-44-55"); }, "0", "01700-11-22-33-44-55", true},
      {"setnet", [&](auto& m) { return m.of_setnet("127.0.0.2", "127.0.0.1", "255.0.0.0"); }, "1",
       "029127.0.0.2\t127.0.0.1\t255.0.0.0", true},
      {"setserver", [&](auto& m) { return m.of_setserver(ip, kPort, "192.168.1.100", 16200); }, "2",
       "019192.168.1.100\t16200", false},
      {"setcommtype", [&](auto& m) { return m.of_setcommtype(ip, kPort, '1', "9600"); }, "3", "0061\t9600", false},
      {"setwuqflag", [&](auto& m) { return m.of_setwuqflag(ip, kPort, "101010101010101"); }, "4",
       "015101010101010101", false},
      {"getwuqflag_room", [&](auto& m) { return m.of_getwuqflag_room(ip, kPort, rooms); }, "5", "000", false},
      {"handshaking", [&](auto& m) { return m.of_handshaking(ip, kPort, a, b, c, d, e, f, type, g, h); }, "6", "000",
       false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const ConfCase& k = cases[i];
    SCOPED_TRACE(k.label);
    // Index 0 gives "001", index 6 gives "007".
    const std::string seq = platform::text::zero_pad(static_cast<long long>(i + 1), 3);
    EXPECT_EQ(k.call(rig.mgr), 1);
    const auto fr = rig.sw.wait_for_frame(i + 1, 2000);
    ASSERT_TRUE(fr.has_value());
    EXPECT_EQ(fr->raw, "confD" + k.func + seq + k.len_and_data);
    EXPECT_EQ(fr->via, k.broadcast ? wuqtest::Via::Broadcast : wuqtest::Via::Unicast);
    const std::vector<PendingRow> want{
        {k.broadcast ? "000.000.000.000" : ip, "conf", "D", k.func, seq, k.len_and_data}};
    EXPECT_EQ(rig.rows_with_sequ(seq), want);
    // The answer has removed the pending row.
    EXPECT_EQ(rig.pending_count(), 0);
  }
  // The trailing space is the one format_received appends after the datagram contents. It stays on
  // the last piece of each read-back.
  EXPECT_EQ(rooms, "1:101\t2:102 ");
  EXPECT_EQ(h, "111111111111111 ");
  EXPECT_EQ(type, '0');
}

TEST(ConfCommands, FramesAndRowsInTheMenuProgram) { check_conf_frames(fast_menu()); }
TEST(ConfCommands, FramesAndRowsInTheSettingsProgram) { check_conf_frames(fast_set()); }

// A reply is a success only when it starts with lower-case "ok"; "ok, done" passes but "OK" fails.
// Every failure, silence included, gives -1, and no pending row is left behind.
TEST(ConfCommands, OnlyALowerCaseOkSetsAndSilenceFails) {
  const std::vector<AnswerCase> cases = {
      {"ok", [](auto&) {}, 1},
      {"ok and more", [](auto& s) { s.conf_reply = "ok, done"; }, 1},
      {"OK", [](auto& s) { s.conf_reply = "OK"; }, -1},
      {"refused", [](auto& s) { s.conf_reply = "err"; }, -1},
      {"silence", [](auto& s) { s.conf_answer = false; }, -1},
  };
  // One rig serves all cases; answer_as replaces the script before each pair of calls.
  Rig rig;
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.label);
    rig.answer_as(c.answer);
    EXPECT_EQ(rig.mgr.of_setwuqflag(kSwitchIp, kPort, "111111111111111"), c.result);
    EXPECT_EQ(rig.mgr.of_setmac("00-11-22-33-44-55"), c.result);
    EXPECT_EQ(rig.pending_count(), 0);
  }
}

TEST(ConfCommands, ReadBacksTakeWhatTheReplyHolds) {
  Rig rig;
  std::string mac = "m", ip1 = "i", gw = "g", mask = "n", srv = "s", port = "p", baud = "b", poll = "f";
  char type = 't';
  std::string rooms = "keep";

  wuqtest::Script s;
  // Only three pieces: mac, ip and gateway are set, and the gateway, being last, keeps the
  // trailing space.
  s.settings = "AA-BB\t10.0.0.9\t10.0.0.1";
  s.rooms = "";
  rig.sw.set_script(s);
  EXPECT_EQ(rig.mgr.of_handshaking(kSwitchIp, kPort, mac, ip1, gw, mask, srv, port, type, baud, poll), 1);
  EXPECT_EQ(mac, "AA-BB");
  EXPECT_EQ(ip1, "10.0.0.9");
  EXPECT_EQ(gw, "10.0.0.1 ");
  // Outputs the reply does not reach keep their starting letters.
  EXPECT_EQ(mask + srv + port + baud + poll, "nspbf");
  EXPECT_EQ(type, 't');
  EXPECT_EQ(rig.mgr.of_getwuqflag_room(kSwitchIp, kPort, rooms), 1);
  EXPECT_EQ(rooms, " ");

  // Empty pieces are kept; an empty communication type reads as NUL; pieces
  // past the ninth are ignored.
  s.settings = "A\t\tG\tM\tS\t1\t\t9600\t000000000000001\textra";
  rig.sw.set_script(s);
  EXPECT_EQ(rig.mgr.of_handshaking(kSwitchIp, kPort, mac, ip1, gw, mask, srv, port, type, baud, poll), 1);
  EXPECT_EQ(mac + "|" + ip1 + "|" + gw + "|" + mask + "|" + srv + "|" + port + "|" + baud + "|" + poll,
            "A||G|M|S|1|9600|000000000000001");
  EXPECT_EQ(type, '\0');

  // Without a reply nothing changes.
  s.conf_answer = false;
  rig.sw.set_script(s);
  rooms = "keep";
  EXPECT_EQ(rig.mgr.of_getwuqflag_room(kSwitchIp, kPort, rooms), -1);
  EXPECT_EQ(rooms, "keep");
  EXPECT_EQ(rig.mgr.of_handshaking(kSwitchIp, kPort, mac, ip1, gw, mask, srv, port, type, baud, poll), -1);
  EXPECT_EQ(mac, "A");
  EXPECT_EQ(rig.pending_count(), 0);
}

// Three digits hold at most 999. A 1000-byte body is refused before it takes a number, so the
// accepted command is "001" and only one frame is ever sent.
TEST(ConfCommands, DataTheLengthFieldCannotHoldIsRefusedBeforeNumbering) {
  Rig rig;
  EXPECT_EQ(rig.mgr.of_setwuqflag(kSwitchIp, kPort, std::string(1000, '1')), -1);
  EXPECT_EQ(rig.mgr.of_setmac(std::string(1000, 'm')), -1);
  EXPECT_EQ(rig.mgr.of_setwuqflag(kSwitchIp, kPort, std::string(999, '1')), 1);
  const auto f = rig.sw.wait_for_frame(1, 2000);
  ASSERT_TRUE(f.has_value());
  EXPECT_EQ(f->seq, "001");
  EXPECT_EQ(f->len, "999");
  EXPECT_EQ(rig.sw.frame_count(), 1u);
}

}  // namespace
}  // namespace commandstest
