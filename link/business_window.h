#pragma once
// A business window registered with the terminal manager. The manager raises
// yvt_work_request on it synchronously and posts yvt_AgentListChanged to it
// by name (delivered to on_posted_event). A window that does not override an
// event has not declared it, and the manager's call is ignored.
#include <cstdint>
#include <string>

#include "platform/window.h"

namespace wuq {

class BusinessWindow : public platform::Window {
 public:
  // A request that a terminal started: switch address, terminal number,
  // sequence number and the request's data.
  virtual void yvt_work_request(const std::string& as_agentip, std::int16_t ai_termno, std::int16_t ai_sequ,
                                const std::string& as_data);
};

inline constexpr const char* kAgentListChanged = "yvt_AgentListChanged";

}  // namespace wuq
