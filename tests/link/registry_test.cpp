// The switch registry: heartbeats, the once-a-second countdown, expiry and
// the software clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/eventloop.h"
#include "tests/link/link_rig.h"

namespace {

using linktest::QuietManager;
using linktest::RecordingWindow;
using wuq::WuqVariant;

std::string heartbeat(const std::string& ip, const std::string& port = "16100", const std::string& ver = "V1.02.03") {
  return "htbt" + ver + ip + "\t" + port + " ";
}

// A heartbeat as its switch sends it, from the address it names.
std::int16_t hear(wuq::n_cst_wuqmanager& m, const std::string& ip, const std::string& port = "16100",
                  const std::string& ver = "V1.02.03") {
  return m.of_pushagent(heartbeat(ip, port, ver), ip);
}

std::vector<std::string> live(wuq::n_cst_wuqmanager& m) {
  std::vector<std::string> ips;
  m.of_getagentlist(ips);
  return ips;
}

// One countdown step: as many ticks as the variant counts to a second.
void second_passes(wuq::n_cst_wuqmanager& m) {
  for (int i = 0; i < m.variant().countdown_every_ticks; ++i) m.yvt_agentcounter();
}

TEST(Registry, FirstHeartbeatCreatesAnEntry) {
  QuietManager m(WuqVariant::wuqmenu());
  EXPECT_EQ(hear(m, "192.168.1.20"), 1);
  ASSERT_EQ(m.istru_agentlist.size(), 1u);
  const auto& e = m.istru_agentlist[0];
  EXPECT_EQ(e.agentip, "192.168.1.20");
  EXPECT_EQ(e.portno, 16100);  // the blank that ends a received text is skipped
  EXPECT_EQ(e.heartbeat, 13);
  EXPECT_EQ(e.ver, "V1.02.03");

  std::vector<std::string> ips{"x", "y"};
  EXPECT_EQ(m.of_getagentlist(ips), 1);
  EXPECT_EQ(ips, (std::vector<std::string>{"x", "y", "192.168.1.20"}));
}

TEST(Registry, LifeAndExpiryInBothPrograms) {
  for (const auto& v : {WuqVariant::wuqmenu(), WuqVariant::wuqset()}) {
    SCOPED_TRACE(std::string(v.program));
    QuietManager m(v);
    RecordingWindow win;
    m.of_setbusswin(&win);
    hear(m, "10.0.0.1");
    EXPECT_EQ(m.istru_agentlist[0].heartbeat, v.heartbeat_life);

    // The step comes on the last tick of each second, not before.
    for (int i = 1; i < v.countdown_every_ticks; ++i) m.yvt_agentcounter();
    EXPECT_EQ(m.istru_agentlist[0].heartbeat, v.heartbeat_life);
    m.yvt_agentcounter();
    EXPECT_EQ(m.istru_agentlist[0].heartbeat, v.heartbeat_life - 1);

    for (int s = 2; s < v.heartbeat_life; ++s) second_passes(m);
    EXPECT_EQ(live(m), std::vector<std::string>{"10.0.0.1"});
    platform::yield();
    EXPECT_EQ(win.list_changed, 1);  // the heartbeat only

    second_passes(m);
    EXPECT_TRUE(live(m).empty());
    second_passes(m);  // never below 0, no second notice
    std::vector<std::string> ips;
    std::vector<std::int16_t> lives;
    EXPECT_EQ(m.of_getagentlistall(ips, lives), 1);
    EXPECT_EQ(ips, std::vector<std::string>{"10.0.0.1"});
    EXPECT_EQ(lives, std::vector<std::int16_t>{0});
    platform::yield();
    EXPECT_EQ(win.list_changed, 2);
  }
}

TEST(Registry, EntriesAreRevivedOrReusedInPlace) {
  QuietManager m(WuqVariant::wuqmenu());
  hear(m, "10.0.0.1");
  hear(m, "10.0.0.2");
  hear(m, "10.0.0.3");
  for (int s = 0; s < 10; ++s) second_passes(m);
  hear(m, "10.0.0.2");
  for (int s = 0; s < 3; ++s) second_passes(m);  // 1 and 3 expire, 2 lives on
  EXPECT_EQ(live(m), std::vector<std::string>{"10.0.0.2"});

  // An expired switch gets its own entry back, not the first free one.
  hear(m, "10.0.0.3", "16111", "V2.00.00");
  EXPECT_EQ(m.istru_agentlist[2].heartbeat, 13);
  EXPECT_EQ(m.istru_agentlist[2].portno, 16111);
  EXPECT_EQ(m.istru_agentlist[2].ver, "V2.00.00");
  // A new switch takes the first expired entry.
  hear(m, "10.0.0.4");
  EXPECT_EQ(m.istru_agentlist.size(), 3u);
  EXPECT_EQ(live(m), (std::vector<std::string>{"10.0.0.4", "10.0.0.2", "10.0.0.3"}));
  // A heard switch is refreshed, not added.
  hear(m, "10.0.0.4");
  EXPECT_EQ(m.istru_agentlist.size(), 3u);
  // With no entry free the registry grows.
  hear(m, "10.0.0.5");
  EXPECT_EQ(m.istru_agentlist.size(), 4u);
}

TEST(Registry, FirstLiveSwitch) {
  QuietManager m(WuqVariant::wuqmenu());
  std::string ip = "keep", ver = "keep";
  std::uint16_t port = 7;
  EXPECT_EQ(m.of_getfirstagent(ip, port, ver), -1);
  hear(m, "10.0.0.1");
  for (int s = 0; s < 10; ++s) second_passes(m);
  hear(m, "10.0.0.2", "16222", "V9.99.99");
  for (int s = 0; s < 3; ++s) second_passes(m);
  EXPECT_EQ(m.of_getfirstagent(ip, port, ver), 1);
  EXPECT_EQ(ip, "10.0.0.2");
  EXPECT_EQ(port, 16222);
  EXPECT_EQ(ver, "V9.99.99");
  for (int s = 0; s < 13; ++s) second_passes(m);
  ip = "keep";
  EXPECT_EQ(m.of_getfirstagent(ip, port, ver), -1);
  EXPECT_EQ(ip, "keep");
}

TEST(Registry, PortTextAndMalformedHeartbeats) {
  const struct {
    std::string text;
    bool listed;
    std::uint16_t port;
  } cases[] = {
      {heartbeat("10.0.0.1", "16100"), true, 16100},
      {heartbeat("10.0.0.1", "70000"), true, 70000 - 65536},  // the low 16 bits
      {heartbeat("10.0.0.1", "port"), true, 0},
      {heartbeat("10.0.0.1", ""), true, 0},
      {"htbtV1.02.0", false, 0},                      // shorter than the header
      {"htbtV1.02.0310.0.0.1 16100 ", false, 0},       // no TAB
      {heartbeat("gateway"), false, 0},               // no address
      {heartbeat("10.0.0.256"), false, 0},
      {heartbeat(""), false, 0},
      {heartbeat("10.0.0.2"), false, 0},  // an address other than the sender's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QuietManager m(WuqVariant::wuqmenu());
    RecordingWindow win;
    m.of_setbusswin(&win);
    m.of_pushagent(c.text, "10.0.0.1");
    ASSERT_EQ(m.istru_agentlist.size(), c.listed ? 1u : 0u);
    if (c.listed) {
      EXPECT_EQ(m.istru_agentlist[0].portno, c.port);
    }
    platform::yield();
    EXPECT_EQ(win.list_changed, c.listed ? 1 : 0);
  }
}

// Only the switch itself can announce its address: a heartbeat naming
// another host reaches neither the registry, nor the switch list, nor the
// time sync.
TEST(Registry, HeartbeatNamingAnotherHostIsIgnored) {
  QuietManager m(WuqVariant::wuqset());
  RecordingWindow win;
  m.of_setbusswin(&win);
  m.of_settime(platform::DateTime(platform::Date(2024, 1, 2), platform::Time(3, 4, 5)));
  m.yvt_process("10.0.0.66", 16100, " " + heartbeat("10.0.0.9"));
  std::vector<std::string> ips;
  std::vector<std::int16_t> lives;
  EXPECT_EQ(m.of_getagentlistall(ips, lives), 0);
  platform::yield();
  EXPECT_EQ(win.list_changed, 0);
  m.yvt_process("10.0.0.9", 16100, " " + heartbeat("10.0.0.9", "16111"));
  EXPECT_EQ(live(m), std::vector<std::string>{"10.0.0.9"});
  EXPECT_EQ(m.istru_agentlist[0].portno, 16111);  // the port is the one it names
}

// However many addresses are heard, the registry stays small and its counts
// stay positive; room comes back as switches expire.
TEST(Registry, FloodOfNewAddressesStopsAtTheCap) {
  QuietManager m(WuqVariant::wuqmenu());
  const auto address = [](int k) { return "10.1." + std::to_string(k / 250) + "." + std::to_string(k % 250 + 1); };
  constexpr int kFlood = 40'000;
  for (int k = 0; k < kFlood; ++k) hear(m, address(k));
  std::vector<std::string> ips;
  std::vector<std::int16_t> lives;
  EXPECT_EQ(m.of_getagentlistall(ips, lives), static_cast<std::int16_t>(wuq::n_cst_wuqmanager::max_agents));
  ips.clear();
  EXPECT_EQ(m.of_getagentlist(ips), static_cast<std::int16_t>(wuq::n_cst_wuqmanager::max_agents));
  EXPECT_EQ(ips.front(), address(0));
  EXPECT_EQ(ips.back(), address(wuq::n_cst_wuqmanager::max_agents - 1));

  // A known switch is still refreshed in place.
  for (int s = 0; s < 5; ++s) second_passes(m);
  hear(m, address(7), "16107");
  EXPECT_EQ(m.istru_agentlist[7].heartbeat, 13);
  EXPECT_EQ(m.istru_agentlist[7].portno, 16107);

  // Once the others expire, a new switch takes the first free entry.
  for (int s = 0; s < 13; ++s) second_passes(m);
  hear(m, address(kFlood - 1));
  ips.clear();
  EXPECT_EQ(m.of_getagentlist(ips), 1);
  EXPECT_EQ(ips, std::vector<std::string>{address(kFlood - 1)});
  EXPECT_EQ(m.istru_agentlist[0].agentip, address(kFlood - 1));
  // The entry it took over no longer answers to its old address.
  hear(m, address(0));
  EXPECT_EQ(m.istru_agentlist[1].agentip, address(0));
}

TEST(Registry, SoftwareClockMovesOneSecondPerStep) {
  QuietManager m(WuqVariant::wuqset());
  second_passes(m);
  EXPECT_FALSE(m.idt_now.has_value());

  const platform::DateTime before_midnight(platform::Date(2023, 12, 31), platform::Time(23, 59, 59));
  EXPECT_EQ(m.of_settime(before_midnight), 0);
  for (int i = 1; i < m.variant().countdown_every_ticks; ++i) m.yvt_agentcounter();
  EXPECT_EQ(m.idt_now, before_midnight);
  m.yvt_agentcounter();
  EXPECT_EQ(m.idt_now, platform::DateTime(platform::Date(2024, 1, 1), platform::Time(0, 0, 0)));

  EXPECT_EQ(m.of_settime(platform::null), 0);
  second_passes(m);
  EXPECT_FALSE(m.idt_now.has_value());
}

}  // namespace
