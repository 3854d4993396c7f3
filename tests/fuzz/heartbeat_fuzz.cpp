// Heartbeats and the switch registry, fed through the receive dispatcher as
// the programs feed it: datagrams from a few switch addresses, well-formed
// heartbeats, heartbeats naming another address, and countdown steps.
// Properties: one entry per address; lives stay between 0 and a full life; a
// switch's own well-formed heartbeat makes it live with its version and port;
// the counts the programs read match the entries and never go negative; an
// entry only ever names an address that a datagram came from.
#include <fuzzer/FuzzedDataProvider.h>

#include <set>
#include <string>
#include <vector>

#include "tests/fuzz/engine_fuzz.h"

namespace {

using fuzz::check;

std::string heartbeat(const std::string& version, const std::string& ip, std::uint16_t port) {
  return " htbt" + version + ip + "\t" + std::to_string(port) + " ";
}

void check_registry(wuq::n_cst_wuqmanager& m, const std::set<std::uint32_t>& senders) {
  const std::int16_t life = m.variant().heartbeat_life;
  std::set<std::string> seen;
  long live = 0;
  for (const auto& e : m.istru_agentlist) {
    check(seen.insert(e.agentip).second, "one registry entry per address");
    check(e.heartbeat >= 0 && e.heartbeat <= life, "life between 0 and a full life");
    check(senders.count(fuzz::ipv4(e.agentip)) == 1, "an entry names an address a datagram came from");
    if (e.heartbeat > 0) ++live;
  }
  std::vector<std::string> list;
  std::vector<std::int16_t> lives;
  check(m.of_getagentlist(list) == live && list.size() == static_cast<std::size_t>(live), "live count");
  const std::int16_t all = m.of_getagentlistall(list, lives);
  check(all >= 0 && static_cast<std::size_t>(all) == m.istru_agentlist.size(), "entry count");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::init_event_loop(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  fuzz::Engine engine(in.ConsumeBool());
  wuq::n_cst_wuqmanager& m = engine.manager;
  std::set<std::uint32_t> senders;

  while (in.remaining_bytes() > 0) {
    const std::string from = fuzz::kSwitches[in.ConsumeIntegralInRange<std::size_t>(0, fuzz::kSwitches.size() - 1)];
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0: {
        for (int n = in.ConsumeIntegralInRange(1, 40); n > 0; --n) m.yvt_agentcounter();
        break;
      }
      case 1: {
        senders.insert(fuzz::ipv4(from));
        m.yvt_process(from, wuq::n_cst_wuqmanager::wuq_port, in.ConsumeRandomLengthString(96));
        break;
      }
      case 2: {
        // A switch announcing itself.
        std::string version = in.ConsumeBytesAsString(8);
        version.resize(8, '.');
        const auto port = in.ConsumeIntegral<std::uint16_t>();
        senders.insert(fuzz::ipv4(from));
        m.yvt_process(from, wuq::n_cst_wuqmanager::wuq_port, heartbeat(version, from, port));
        bool found = false;
        for (const auto& e : m.istru_agentlist) {
          if (e.agentip != from) continue;
          found = true;
          check(e.heartbeat == m.variant().heartbeat_life && e.ver == version && e.portno == port,
                "a switch's own heartbeat makes it live with its version and port");
        }
        check(found, "a switch's own heartbeat lists it");
        break;
      }
      default: {
        // A heartbeat naming some other host.
        const std::string named = "172.16.0." + std::to_string(in.ConsumeIntegralInRange(1, 254));
        senders.insert(fuzz::ipv4(from));
        m.yvt_process(from, wuq::n_cst_wuqmanager::wuq_port, heartbeat("V1.02.03", named, 16100));
        break;
      }
    }
    check_registry(m, senders);
  }
  return 0;
}
