// The simulated switch seen from a plain socket in the PC's place: the exact
// bytes it answers with, the order of its answers, and what it records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/raw_udp.h"
#include "tests/support/simswitch.h"

namespace wuqtest {
namespace {

// Addresses of their own, so that these switches never meet the ones of the
// engine tests running alongside.
constexpr char kSwitchA[] = "127.0.9.1";
constexpr char kSwitchB[] = "127.0.9.2";

// A datagram socket on 127.0.0.1, on a free port, in the PC's place.
struct PcSocket : RawUdp {
  PcSocket() : RawUdp("127.0.0.1") { allow_broadcast(); }
  void send(const std::string& ip, const std::string& text) const { send_to(ip.c_str(), kSwitchPort, text); }
  std::string recv_text() const { return receive(3000).value_or("<nothing>"); }
};

SimSwitchOptions options_for(const PcSocket& pc, const char* ip = kSwitchA) {
  SimSwitchOptions o;
  o.ip = ip;
  o.pc_port = pc.port();
  return o;
}

// Replies to one frame leave in order before anything that arrives after it
// is answered, so the answer to a follow-up frame proves nothing else came.
void expect_nothing_more(const PcSocket& pc, const std::string& ip) {
  pc.send(ip, "confD2099000");
  EXPECT_EQ(pc.recv_text(), "confU2099000ok");
}

TEST(SimSwitch, AnswersConfFramesWithExactBytesAndRecordsThem) {
  PcSocket pc;
  SimSwitchOptions o = options_for(pc);
  o.script.rooms = "1:101\t2:\xB7\xBF";  // a GBK room name
  o.script.settings = "m\ti\tg\tn\ts\tp\t1\t9600\t101010101010101";
  SimSwitch sw(o);

  struct Case {
    std::string frame, reply;
  } cases[] = {
      {"confD2001019127.0.0.1\t16200", "confU2001000ok"},
      {"confD5002000", "confU5002000" + o.script.rooms},
      {"confD6003000", "confU6003000" + *o.script.settings},
      {"confU4004000", ""},  // a reply direction is not answered
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    pc.send(kSwitchA, c.frame);
    if (!c.reply.empty()) {
      auto got = pc.receive_from(3000);
      ASSERT_TRUE(got);
      EXPECT_EQ(got->text, c.reply);
      EXPECT_EQ(got->sender, std::string(kSwitchA) + ":16100");
    }
  }
  expect_nothing_more(pc, kSwitchA);

  auto f = sw.wait_for_frame(1, 3000);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->index, 1u);
  EXPECT_EQ(f->via, Via::Unicast);
  EXPECT_EQ(f->from_ip, "127.0.0.1");
  EXPECT_EQ(f->from_port, pc.port());
  EXPECT_EQ(f->raw, cases[0].frame);
  EXPECT_EQ(f->kind, FrameKind::Conf);
  EXPECT_EQ(f->head + "|" + f->term + "|" + f->func + "|" + f->seq + "|" + f->len + "|" + f->data,
            "conf|D|2|001|019|127.0.0.1\t16200");
  EXPECT_EQ(sw.frame_count(), 5u);
}

TEST(SimSwitch, DefaultSettingsNameTheSwitchAndThePc) {
  PcSocket pc;
  SimSwitch sw(options_for(pc));
  pc.send(kSwitchA, "confD6001000");
  EXPECT_EQ(pc.recv_text(), "confU6001000" + default_settings(kSwitchA, "127.0.0.1", pc.port()));
}

TEST(SimSwitch, AnswersCommandsByScript) {
  struct Case {
    const char* name;
    std::string frame;
    Script script;
    std::vector<std::string> replies;
  };
  Script out_of_order;
  out_of_order.response_first = true;
  Script busy_silent;
  busy_silent.ack_text = "isbusy";
  busy_silent.respond = false;
  Script no_ack;
  no_ack.ack = false;
  no_ack.response_text = "0";
  Script all_respond;
  all_respond.respond_to_all = true;
  Script refuse_answer;
  refuse_answer.answer_ack_text = "isbusy";
  Script quiet_answer;
  quiet_answer.answer_ack = false;

  const Case cases[] = {
      {"ack then response", "work5?0070033\tx", {}, {"work5^007000ok", "work5!0070001"}},
      {"response overtakes ack", "work5?0070033\tx", out_of_order,
       {"work5!0070001", "work5^007000ok"}},
      {"busy, terminal silent", "workV?2550033\tx", busy_silent, {"workV^255000isbusy"}},
      {"no ack, response only", "work5?0070033\tx", no_ack, {"work5!0070000"}},
      {"every terminal: ack only", "work0?0080033\tx", {}, {"work0^008000ok"}},
      {"every terminal, responses asked for", "work0?0080033\tx", all_respond,
       {"work0^008000ok", "work0!0080001"}},
      {"wk: reply text from byte 14", "wk012?009005hello", {},
       {"wk012^0090000ok", "wk012!00900001"}},
      {"wk to every terminal: ack only", "wk000?010002hi", {}, {"wk000^0100000ok"}},
      {"PC answer confirmed", "work3!007003abc", {}, {"work3^007000ok"}},
      {"PC answer refused", "work3!007003abc", refuse_answer, {"work3^007000isbusy"}},
      {"PC answer unconfirmed", "work3!007003abc", quiet_answer, {}},
      {"switch's own ack is not answered", "work3^007000ok", {}, {}},
      {"listen announcement", "Start Listen......", {}, {}},
      {"malformed", "work5?0x7003", {}, {}},
  };

  PcSocket pc;
  SimSwitch sw(options_for(pc));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sw.set_script(c.script);
    pc.send(kSwitchA, c.frame);
    for (const auto& r : c.replies) EXPECT_EQ(pc.recv_text(), r);
    expect_nothing_more(pc, kSwitchA);
  }
}

TEST(SimSwitch, DelayedRepliesKeepTheirOrder) {
  PcSocket pc;
  SimSwitchOptions o = options_for(pc);
  o.script.ack_delay_ms = 60;
  o.script.response_delay_ms = 60;
  o.script.response_first = true;
  SimSwitch sw(o);
  pc.send(kSwitchA, "work5?0070033\tx");
  pc.send(kSwitchA, "confD2008000");  // answered at once, ahead of both
  EXPECT_EQ(pc.recv_text(), "confU2008000ok");
  EXPECT_EQ(pc.recv_text(), "work5!0070001");
  EXPECT_EQ(pc.recv_text(), "work5^007000ok");
}

TEST(SimSwitch, HandlerReplacesTheScriptAndCanFallBackToIt) {
  PcSocket pc;
  SimSwitch sw(options_for(pc));
  sw.set_handler([&sw](const Frame& f) -> std::vector<Reply> {
    if (f.kind == FrameKind::Work && f.term == "7")
      return {{wk_frame_text("007", "!", f.seq, "late"), 10}, {"raw", 0}};
    return sw.default_replies(f);
  });
  pc.send(kSwitchA, "work7?0110033\tx");
  EXPECT_EQ(pc.recv_text(), "wk007!0110000late");
  EXPECT_EQ(pc.recv_text(), "raw");
  pc.send(kSwitchA, "work2?0120033\tx");
  EXPECT_EQ(pc.recv_text(), "work2^012000ok");
  EXPECT_EQ(pc.recv_text(), "work2!0120001");
}

TEST(SimSwitch, SendsHeartbeatsRequestsAndRawText) {
  PcSocket pc;
  SimSwitchOptions o = options_for(pc);
  o.version = "V9.8 7 x";  // blanks inside go out as given
  o.port_text = "16101";
  SimSwitch sw(o);

  sw.send_heartbeat();
  EXPECT_EQ(pc.recv_text(), "htbtV9.8 7 x127.0.9.1\t16101");
  sw.send_request("B", "042", "1\tabc");
  EXPECT_EQ(pc.recv_text(), "workB?0420051\tabc");
  sw.send_raw("wk");
  EXPECT_EQ(pc.recv_text(), "wk");
  EXPECT_EQ(sw.sent(), (std::vector<std::string>{"htbtV9.8 7 x127.0.9.1\t16101",
                                                  "workB?0420051\tabc", "wk"}));
}

TEST(SimSwitch, SendsHeartbeatsPeriodically) {
  PcSocket pc;
  SimSwitchOptions o = options_for(pc);
  o.heartbeat_ms = 20;
  SimSwitch sw(o);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(pc.recv_text(), "htbtV1.02.03127.0.9.1\t16100");
}

TEST(SimSwitch, SeveralSwitchesEachReceiveOneBroadcast) {
  PcSocket pc;
  SimSwitchOptions oa = options_for(pc, kSwitchA);
  SimSwitchOptions ob = options_for(pc, kSwitchB);
  oa.listen_broadcast = ob.listen_broadcast = true;
  SimSwitch a(oa);
  SimSwitch b(ob);

  // The broadcast and the unicast reach b on two sockets. Which of two
  // datagrams waiting on two sockets is read first is not defined, so the
  // unicast goes out once the broadcast has been recorded.
  pc.send("255.255.255.255", kListenAnnouncement);
  for (SimSwitch* sw : {&a, &b}) {
    SCOPED_TRACE(sw->ip());
    auto f = sw->wait_for(
        [&](const Frame& x) { return x.kind == FrameKind::Listen && x.from_port == pc.port(); },
        3000);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->via, Via::Broadcast);
  }
  pc.send(kSwitchB, "confD2020000");

  // Unicast reaches its own switch only, on the unicast socket.
  const auto reply = pc.receive_from(3000);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->text, "confU2020000ok");
  EXPECT_EQ(reply->sender, std::string(kSwitchB) + ":16100");
  const auto seen_by = [&](const SimSwitch& sw) {
    for (const auto& f : sw.frames())
      if (f.raw == "confD2020000") return f.via == Via::Unicast ? "unicast" : "broadcast";
    return "no";
  };
  EXPECT_STREQ(seen_by(b), "unicast");
  EXPECT_STREQ(seen_by(a), "no");
  std::vector<std::string> order;  // other programs' broadcasts may come in between
  for (const auto& f : b.frames())
    if (f.from_port == pc.port()) order.push_back(f.raw);
  EXPECT_EQ(order, (std::vector<std::string>{kListenAnnouncement, "confD2020000"}));
}

TEST(SimSwitch, TakesPcFramesApartOnlyWhenWellFormed) {
  struct Case {
    std::string bytes;
    FrameKind kind;
    std::string fields;  // head|term|func|seq|len|data
  } cases[] = {
      {"workV?2550053\t\xB2\xE2", FrameKind::Work, "work|V|?|255|005|3\t\xB2\xE2"},
      {"wk031?001000", FrameKind::Wk, "wk|031|?|001|000|"},
      {"confD0007017aa-bb-cc-dd-ee-ff", FrameKind::Conf, "conf|D|0|007|017|aa-bb-cc-dd-ee-ff"},
      {"Start Listen......", FrameKind::Listen, "|||||"},
      {"work5?00700", FrameKind::Raw, "|||||"},     // header cut short
      {"work5?0A7003", FrameKind::Raw, "|||||"},    // sequence not digits
      {"confD5001 00", FrameKind::Raw, "|||||"},    // length not digits
      {"wk0x1?001000", FrameKind::Raw, "|||||"},    // wk terminal not digits
      {"htbtV1.02.03127.0.0.2\t16100", FrameKind::Raw, "|||||"},
      {"", FrameKind::Raw, "|||||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(escape_bytes(c.bytes));
    const Frame f = parse_pc_frame(c.bytes);
    EXPECT_EQ(f.raw, c.bytes);
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.head + "|" + f.term + "|" + f.func + "|" + f.seq + "|" + f.len + "|" + f.data,
              c.fields);
  }
  EXPECT_EQ(escape_bytes("a\t\\\n\xB2\x7F"), "a\\t\\\\\\n\\xB2\\x7F");
}

TEST(SimSwitch, RefusesAddressesOffLoopback) {
  struct Case {
    const char* ip;
    const char* pc_ip;
  } cases[] = {
      {"192.168.1.20", "127.0.0.1"}, {"127.0.0.1", "127.0.0.1"}, {"localhost", "127.0.0.1"},
      {"127.0.9.3", "10.0.0.1"},     {"127.0.9.3", "255.255.255.255"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ip) + " " + c.pc_ip);
    SimSwitchOptions o;
    o.ip = c.ip;
    o.pc_ip = c.pc_ip;
    EXPECT_THROW(SimSwitch{o}, std::runtime_error);
  }
}

// The lab network gives the programs' default addresses to loopback; a
// switch may take such an address, and nothing else off 127.0.0.0/8.
TEST(SimSwitch, TakesAnAddressAssignedToLoopback) {
  SimSwitchOptions o;
  o.ip = "192.168.1.66";
  o.pc_ip = "192.168.1.210";
  EXPECT_THROW(SimSwitch{o}, std::runtime_error);
  ASSERT_EQ(std::system("ip addr add 192.168.1.66/32 dev lo && ip addr add 192.168.1.210/32 dev lo"), 0);
  SimSwitch sw(o);
  EXPECT_EQ(sw.ip(), "192.168.1.66");
  o.ip = "192.168.1.67";
  EXPECT_THROW(SimSwitch{o}, std::runtime_error);
}

}  // namespace
}  // namespace wuqtest
