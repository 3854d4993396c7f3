// The switch registry: switches heard by heartbeat, each with a life in
// seconds that the once-a-second countdown takes down; and the software
// clock that heartbeats are answered with once it is set.
#include <arpa/inet.h>

#include "link/n_cst_wuqmanager.h"
#include "platform/text.h"

namespace wuq {

namespace {

bool dotted_ipv4(const std::string& s) {
  in_addr a{};
  return ::inet_pton(AF_INET, s.c_str(), &a) == 1;
}

}  // namespace

std::int16_t n_cst_wuqmanager::of_pushagent(const std::string& as_msg, const std::string& as_sender) {
  // "htbt", 8 characters of version, then address TAB port. A text that does
  // not have that form names no switch we could ever reach, so it is ignored
  // rather than filed under a made-up address.
  constexpr std::size_t header = 12;
  if (as_msg.size() < header) return 1;
  const std::string ls_ver = platform::text::mid(as_msg, 5, 8);
  const std::string ls_rest = platform::text::mid(as_msg, header + 1);
  const std::size_t ll_tab = platform::text::pos(ls_rest, "\t");
  if (ll_tab == 0) return 1;
  const std::string ls_agentip = platform::text::left(ls_rest, ll_tab - 1);
  if (!dotted_ipv4(ls_agentip)) return 1;
  // A switch announces itself. Any other host could otherwise make the
  // programs list, configure and send time to an address of its choosing.
  if (ls_agentip != as_sender) return 1;
  // Every received text ends with a blank; the conversion skips it.
  const auto li_portno =
      static_cast<std::uint16_t>(platform::text::to_number(platform::text::mid(ls_rest, ll_tab + 1), 0));

  // The entry that holds the address, live or expired; else the first
  // expired one; else a new one while there is room. A registry full of live
  // switches hears no new one.
  std::size_t slot = istru_agentlist.size();
  if (const auto known = agent_index_.find(ls_agentip); known != agent_index_.end()) {
    slot = known->second;
  } else {
    for (std::size_t k = 0; k < istru_agentlist.size(); ++k) {
      if (istru_agentlist[k].heartbeat == 0) {
        slot = k;
        break;
      }
    }
    if (slot == istru_agentlist.size() && slot >= max_agents) return 1;
  }

  yvt_synctime(ls_agentip, li_portno);

  if (slot == istru_agentlist.size()) istru_agentlist.emplace_back();
  stru_agentlist& entry = istru_agentlist[slot];
  if (entry.agentip != ls_agentip) {
    agent_index_.erase(entry.agentip);
    agent_index_[ls_agentip] = slot;
  }
  entry.agentip = ls_agentip;
  entry.portno = li_portno;
  entry.heartbeat = variant_.heartbeat_life;
  entry.ver = ls_ver;

  if (iw_busswin != 0) platform::post_event(iw_busswin, kAgentListChanged);
  return 1;
}

void n_cst_wuqmanager::yvt_synctime(const std::string& as_agentip, std::uint16_t ai_portno) {
  if (!idt_now) return;
  of_synctime(as_agentip, ai_portno, comm_broadcast, idt_now);
}

void n_cst_wuqmanager::yvt_agentcounter() {
  ++ii_heartbeattimer;
  if (ii_heartbeattimer < variant_.countdown_every_ticks) return;
  for (auto& e : istru_agentlist) {
    if (e.heartbeat <= 0) continue;
    if (e.heartbeat == 1 && iw_busswin != 0) platform::post_event(iw_busswin, kAgentListChanged);
    --e.heartbeat;
  }
  if (idt_now) idt_now = inv_datetime.of_relativedatetime(idt_now, 1);
  ii_heartbeattimer = 0;
}

std::int16_t n_cst_wuqmanager::of_getagentlist(std::vector<std::string>& as_agentip) {
  std::int16_t li_count = 0;
  for (const auto& e : istru_agentlist) {
    if (e.heartbeat <= 0) continue;
    as_agentip.push_back(e.agentip);
    ++li_count;
  }
  return li_count;
}

std::int16_t n_cst_wuqmanager::of_getagentlistall(std::vector<std::string>& as_agentip,
                                                  std::vector<std::int16_t>& ai_heartbeat) {
  for (const auto& e : istru_agentlist) {
    as_agentip.push_back(e.agentip);
    ai_heartbeat.push_back(e.heartbeat);
  }
  return static_cast<std::int16_t>(istru_agentlist.size());
}

std::int16_t n_cst_wuqmanager::of_getfirstagent(std::string& as_agentip, std::uint16_t& ai_portno,
                                                std::string& as_ver) {
  for (const auto& e : istru_agentlist) {
    if (e.heartbeat <= 0) continue;
    as_agentip = e.agentip;
    ai_portno = e.portno;
    as_ver = e.ver;
    return 1;
  }
  return -1;
}

std::int16_t n_cst_wuqmanager::of_settime(const platform::Nullable<platform::DateTime>& adt_now) {
  idt_now = adt_now;
  return 0;
}

}  // namespace wuq
