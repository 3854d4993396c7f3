// The settings form without the window: joining, checks, read-back, the
// buttons' guards in their order, and the status line.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "wuqset/listening.h"
#include "wuqset/setting_buttons.h"
#include "wuqset/settings_form.h"

namespace wuqset {
namespace {

// Joining keeps each part's text exactly as typed: leading zeros stay, and empty parts still get
// their separators, so "0a--2B" shows an empty second MAC part. poll_flag writes one '0' or '1'
// per entry, in order. The wired choice maps to '0' and the other choice to '1'.
TEST(SettingsForm, JoinsPartsAsTheyStand) {
  EXPECT_EQ(dotted({"192", "168", "001", "7"}), "192.168.001.7");
  EXPECT_EQ(dotted({"", "", "", ""}), "...");
  EXPECT_EQ(mac_text({"0a", "", "2B", "3c", "4d", "5e"}), "0a--2B-3c-4d-5e");

  std::array<bool, 15> polled{};
  EXPECT_EQ(poll_flag(polled), "000000000000000");
  polled[0] = polled[14] = true;
  EXPECT_EQ(poll_flag(polled), "100000000000001");
  EXPECT_EQ(comm_type(true), '0');
  EXPECT_EQ(comm_type(false), '1');
}

// An address part passes when it is one to three decimal digits worth at most 255, with leading
// zeros allowed ("001", "00"). Signs, blanks, letters, four digits and non-ASCII bytes all fail.
// Only the second part is varied here; the other three stay valid.
TEST(SettingsForm, AddressPartsAreOneToThreeDigitsUpTo255) {
  EXPECT_TRUE(complete_address({"192", "168", "1", "0"}));
  EXPECT_TRUE(complete_address({"255", "001", "00", "9"}));
  for (const char* bad : {"", "256", "1a", "1234", " 1", "1 ", "-1", "+1", "\xB9\xFE"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(complete_address({"192", bad, "1", "1"}));
  }
}

// A part needs exactly two hex digits of either case. One or three characters, a blank, a dash or
// a non-hex letter each fail.
TEST(SettingsForm, MacPartsAreTwoHexDigits) {
  EXPECT_TRUE(complete_mac({"00", "1a", "2B", "cC", "ff", "99"}));
  for (const char* bad : {"", "0", "000", "0g", " 0", "0-", "\xB9\xFE"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(complete_mac({"00", "11", "22", "33", "44", bad}));
  }
}

// port_number gives a value only for digits-only text worth 1 to 65535, and leading zeros are
// allowed ("00080" gives 80). Zero in any spelling, out-of-range values, empty text, blanks and
// signs all give nullopt.
TEST(SettingsForm, PortIsOneTo65535) {
  const std::vector<std::pair<const char*, std::optional<std::uint16_t>>> cases = {
      {"16200", 16200}, {"1", 1},  {"00080", 80}, {"65535", 65535}, {"0", std::nullopt}, {"00000", std::nullopt},
      {"65536", std::nullopt}, {"99999", std::nullopt}, {"", std::nullopt}, {"123456", std::nullopt},
      {"1a", std::nullopt},    {" 1", std::nullopt},  {"-1", std::nullopt}};
  for (const auto& [text, want] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(port_number(text), want);
  }
}

// Every field holds a non-empty placeholder, so a test can tell which fields a read-back overwrote
// and which it left alone.
SettingsForm filled_form() {
  SettingsForm f;
  f.switch_address = "127.0.0.2";
  f.mac = {"x", "x", "x", "x", "x", "x"};
  f.server_ip = f.ip = f.gateway = f.netmask = {"x", "x", "x", "x"};
  f.server_port = "x";
  f.baud = "x";
  f.polled.fill(true);
  f.idle = {"a", "b", "c", "d"};
  return f;
}

// Parts beyond what the form holds are dropped: the seventh MAC part, the fifth netmask part, and
// poll characters after the fifteenth. Comm type '0' selects wired. switch_address and idle are
// not in a reply, so they keep their placeholders.
TEST(ReadBack, FillsEveryGroupFromAFullReply) {
  SettingsForm f = filled_form();
  f.wired = false;
  const ReadBack r{"0A-1b-2C-3d-4E-5f-77", "10.1.2.3", "10.1.2.254", "255.255.0.0.9", "10.9.8.7", "17000",
                   '0', "19200", "1000000000000011 "};
  apply_read_back(r, f);
  EXPECT_EQ(f.mac, (MacParts{"0A", "1b", "2C", "3d", "4E", "5f"}));  // a seventh part is not read
  EXPECT_EQ(f.ip, (Octets{"10", "1", "2", "3"}));
  EXPECT_EQ(f.gateway, (Octets{"10", "1", "2", "254"}));
  EXPECT_EQ(f.netmask, (Octets{"255", "255", "0", "0"}));
  EXPECT_EQ(f.server_ip, (Octets{"10", "9", "8", "7"}));
  EXPECT_EQ(f.server_port, "17000");
  EXPECT_TRUE(f.wired);
  EXPECT_EQ(f.baud, "19200");
  EXPECT_EQ(poll_flag(f.polled), "100000000000001");  // characters after the fifteenth are not read
  EXPECT_EQ(f.switch_address, "127.0.0.2");
  EXPECT_EQ(f.idle, (std::array<std::string, 4>{"a", "b", "c", "d"}));
}

// Missing parts become empty strings and never keep the old placeholder. "10..3" keeps its empty
// middle part in place. Poll flag "11" sets the first two entries and clears the other thirteen.
TEST(ReadBack, EmptiesWhatAShortReplyLacks) {
  SettingsForm f = filled_form();
  ReadBack r;
  r.mac = "00-11-22";
  r.ip = "10..3";
  r.netmask = "   ";  // all blank: no part at all
  r.poll_flag = "11";
  apply_read_back(r, f);
  EXPECT_EQ(f.mac, (MacParts{"00", "11", "22", "", "", ""}));
  EXPECT_EQ(f.ip, (Octets{"10", "", "3", ""}));
  EXPECT_EQ(f.netmask, (Octets{"", "", "", ""}));
  EXPECT_EQ(f.gateway, (Octets{"", "", "", ""}));
  EXPECT_EQ(f.server_ip, (Octets{"", "", "", ""}));
  EXPECT_EQ(f.server_port, "");
  EXPECT_FALSE(f.wired);  // an absent type selects wireless
  EXPECT_EQ(f.baud, "");
  EXPECT_EQ(poll_flag(f.polled), "110000000000000");

  // '1' also selects wireless, even over a form that was wired. So only '0' gives wired.
  r.comm_type = '1';
  f.wired = true;
  apply_read_back(r, f);
  EXPECT_FALSE(f.wired);
}

TEST(ReadBack, DropsTheBlankThatEndsTheReceivedText) {
  // The fields as the engine fills them from a reply: every received text
  // ends with one blank, which the last field the reply carries holds.
  struct Case {
    const char* label;
    ReadBack reply;
    std::string baud, port;
    Octets ip;
  };
  // Only the last non-empty field loses a single trailing blank, and a '\0' type counts as absent.
  // For example, "9600  " with two blanks becomes "9600 ". A blank inside an earlier field stays,
  // as in the IP part "3 " or port "1 ".
  const std::vector<Case> cases = {
      // label, the nine fields in reply order, then baud, port and IP parts in the form
      {"eight fields", {"", "", "", "", "", "16200", '0', "9600 ", ""}, "9600", "16200", {}},
      {"two fields", {"00-11", "10.1.2.3 ", "", "", "", "", '\0', "", ""}, "", "", {"10", "1", "2", "3"}},
      {"one blank only", {"", "", "", "", "", "16200", '\0', "9600  ", ""}, "9600 ", "16200", {}},
      {"earlier fields keep theirs", {"", "10.1.2.3 ", "", "", "", "1 ", '\0', "9600 ", ""}, "9600", "1 ",
       {"10", "1", "2", "3 "}},
      // The type's one character took the blank's place; the port keeps its own.
      {"type last", {"", "", "", "", "", "16200 ", '1', "", ""}, "", "16200 ", {}},
      {"nine fields", {"", "10.1.2.3", "", "", "", "", '\0', "9600 ", "1 "}, "9600 ", "", {"10", "1", "2", "3"}},
  };
  // Each case starts from a default form, so fields the reply leaves empty are expected empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SettingsForm f;
    apply_read_back(c.reply, f);
    EXPECT_EQ(f.baud, c.baud);
    EXPECT_EQ(f.server_port, c.port);
    EXPECT_EQ(f.ip, c.ip);
  }
}

// These are the texts refusal returns, compared as UTF-8. Each stands for one guard in the table
// below.
constexpr const char kNotListening[] = "请先启动监听！";
constexpr const char kNoSwitchTyped[] = "请输入一个交换机IP地址。";
constexpr const char kNoSwitchChosen[] = "请选择一个交换机IP地址。";
constexpr const char kNoneHeard[] = "当前网络里没发现澜钮宁交换机，请接入一台交换机！";
constexpr const char kManyHeard[] = "当前网络里发现多台澜钮宁交换机，不能进行操作！";
constexpr const char kAddress[] = "请输入完整的IP地址。";
constexpr const char kMac[] = "请输入完整的物理地址。";
constexpr const char kPort[] = "请输入有效的端口号。";

// Passes every check, so each case below breaks only what it means to test.
SettingsForm valid_form() {
  SettingsForm f;
  f.switch_address = "127.0.0.2";
  f.mac = {"00", "11", "22", "33", "44", "55"};
  f.server_ip = {"192", "168", "1", "210"};
  f.server_port = "16200";
  f.ip = {"192", "168", "1", "244"};
  f.gateway = {"192", "168", "1", "1"};
  f.netmask = {"255", "255", "255", "0"};
  f.baud = "9600";
  return f;
}

// refusal returns the message of the first failing check, or nullopt when the button may act.
TEST(Refusal, GuardsThenInputChecksInTheirOrder) {
  struct Case {
    const char* label;
    Button button;
    Situation situation;
    std::function<void(SettingsForm&)> edit;
    std::optional<std::string> want;
  };
  // A Situation reads as {listening, number of switches heard}, judging by how the cases use it.
  const Situation idle{false, 0};
  const Situation one{true, 1};
  const Situation two{true, 2};
  // Listening has stopped, but one switch is still counted. The broadcast buttons look only at the
  // count, so they pass here.
  const Situation stopped_after_one{false, 1};
  auto none = [](SettingsForm&) {};
  auto no_switch = [](SettingsForm& f) { f.switch_address.clear(); };
  // Breaks a part of every group, so the message returned shows which check comes first.
  auto bad_everything = [](SettingsForm& f) {
    f.switch_address.clear();
    f.mac[1].clear();
    f.server_ip[1].clear();
    f.gateway[3] = "256";
    f.server_port = '0';  // a char: one-letter literals trip a false GCC 12 -O3 -Wrestrict
  };
  // The switch address is only checked for being non-empty, so "abc" passes. The addressed buttons
  // ignore how many switches were heard, so two heard still passes.
  const std::vector<Case> cases = {
      // Connect needs a switch address only, listening or not.
      {"connect idle", Button::connect, idle, none, std::nullopt},
      {"connect no switch", Button::connect, one, no_switch, kNoSwitchChosen},
      // The four addressed buttons: not listening first, then no switch typed,
      // then (cb_3 alone) the server address and port.
      {"server idle", Button::server, idle, bad_everything, kNotListening},
      {"idle texts idle", Button::idle_info, idle, none, kNotListening},
      {"poll idle", Button::poll_flag, idle, none, kNotListening},
      {"type idle", Button::comm_type, idle, none, kNotListening},
      {"server no switch", Button::server, one, bad_everything, kNoSwitchTyped},
      {"idle texts no switch", Button::idle_info, one, no_switch, kNoSwitchTyped},
      {"poll no switch", Button::poll_flag, one, no_switch, kNoSwitchTyped},
      {"type no switch", Button::comm_type, one, no_switch, kNoSwitchTyped},
      {"server any typed switch text passes", Button::server, one, [](SettingsForm& f) { f.switch_address = "abc"; },
       std::nullopt},
      {"server bad address", Button::server, one, [](SettingsForm& f) { f.server_ip[3] = "2100"; }, kAddress},
      {"server address before port", Button::server, one,
       [](SettingsForm& f) {
         // Both the server address and the port are bad; the address message wins, which fixes the
         // order.
         f.server_ip[0].clear();
         f.server_port.clear();
       },
       kAddress},
      {"server port 0", Button::server, one, [](SettingsForm& f) { f.server_port = '0'; }, kPort},
      {"server port 65536", Button::server, one, [](SettingsForm& f) { f.server_port = "65536"; }, kPort},
      {"server two heard", Button::server, two, none, std::nullopt},
      // The broadcasts: not exactly one switch heard (whatever the
      // listening), then their parts.
      {"mac none heard", Button::mac, idle, bad_everything, kNoneHeard},
      {"network none heard", Button::network, idle, bad_everything, kNoneHeard},
      {"mac two heard", Button::mac, two, bad_everything, kManyHeard},
      {"network two heard", Button::network, two, bad_everything, kManyHeard},
      {"mac after listening stopped", Button::mac, stopped_after_one, no_switch, std::nullopt},
      {"network after listening stopped", Button::network, stopped_after_one, no_switch, std::nullopt},
      {"mac bad part", Button::mac, one, [](SettingsForm& f) { f.mac[5] = '5'; }, kMac},
      {"network bad ip", Button::network, one, [](SettingsForm& f) { f.ip[0] = "1.2"; }, kAddress},
      {"network bad gateway", Button::network, one, [](SettingsForm& f) { f.gateway[3] = "256"; }, kAddress},
      {"network bad mask", Button::network, one, [](SettingsForm& f) { f.netmask[2].clear(); }, kAddress},
      // Parts of other groups do not hold a button back.
      {"type ignores bad parts", Button::comm_type, one, [](SettingsForm& f) { f.mac[0].clear(); }, std::nullopt},
  };
  // Each case edits a fresh valid form, so earlier cases leave nothing behind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SettingsForm f = valid_form();
    c.edit(f);
    EXPECT_EQ(refusal(c.button, f, c.situation), c.want);
  }
}

// 1 reports success, and -2, -3 and -4 each have their own message. Every other code tried,
// including 0, -1 and 2, gives the general failure text.
TEST(IdleMessage, ByResultCode) {
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "设置欢迎信息成功。"},  {-2, "交换机处通讯失败！"},  {-3, "交换机忙请求失败！"},
      {-4, "澜钮宁处通讯失败！"}, {-1, "设置欢迎信息失败！"}, {0, "设置欢迎信息失败！"}, {2, "设置欢迎信息失败！"}};
  for (const auto& [rc, want] : cases) EXPECT_EQ(idle_message(rc), want) << rc;
}

// status_text gives a no-heartbeat text for zero, and otherwise the heard text with the count
// appended after the colon.
TEST(StatusLine, CountsAndOffersTheHeardSwitches) {
  EXPECT_EQ(status_text(0), "没有发现澜钮宁交换机心跳");
  EXPECT_EQ(status_text(1), "发现交换机心跳:1");
  EXPECT_EQ(status_text(12), "发现交换机心跳:12");

  // status_lists_switches takes the status line as GBK bytes, so the UTF-8 texts are converted
  // first. It is true for the heard text with or without a count. It is false for the zero text,
  // for empty input, and for the shorter phrase without the heartbeat word.
  auto gbk = [](const std::string& s) { return platform::codec::utf8_to_gbk(s); };
  EXPECT_TRUE(status_lists_switches(gbk(status_text(2))));
  EXPECT_TRUE(status_lists_switches(gbk("发现交换机心跳")));
  EXPECT_FALSE(status_lists_switches(gbk(status_text(0))));
  EXPECT_FALSE(status_lists_switches(""));
  EXPECT_FALSE(status_lists_switches(gbk("发现交换机")));
}

}  // namespace
}  // namespace wuqset
