// The list clears and the save: fixed data under the work code of the list
// they act on.
#include "link/n_cst_wuqmanager.h"

namespace wuq {

// Each method here passes its own fixed data text to clear, with the caller's address, port and
// terminal, and returns clear's result unchanged.
std::int16_t n_cst_wuqmanager::of_clearmenu(const std::string& as_agentip, std::uint16_t ai_portno,
                                            std::int16_t ai_termno) {
  // Of these texts, only this one carries a value after the tab.
  return clear("3\t5", as_agentip, ai_portno, ai_termno);
}

std::int16_t n_cst_wuqmanager::of_clearserviceitem(const std::string& as_agentip, std::uint16_t ai_portno,
                                                   std::int16_t ai_termno) {
  return clear("6\t", as_agentip, ai_portno, ai_termno);
}

std::int16_t n_cst_wuqmanager::of_clearcall(const std::string& as_agentip, std::uint16_t ai_portno,
                                            std::int16_t ai_termno) {
  return clear("5\t", as_agentip, ai_portno, ai_termno);
}

std::int16_t n_cst_wuqmanager::of_cleargoods(const std::string& as_agentip, std::uint16_t ai_portno,
                                             std::int16_t ai_termno) {
  return clear("7\t", as_agentip, ai_portno, ai_termno);
}

// No two of these data texts are alike, so each method asks for a different list. The menu bench
// calls of_clearmenu, then of_downmenu for each record, then of_savedata, for each terminal.
std::int16_t n_cst_wuqmanager::of_clearlevel(const std::string& as_agentip, std::uint16_t ai_portno,
                                             std::int16_t ai_termno) {
  return clear("4\t", as_agentip, ai_portno, ai_termno);
}

std::int16_t n_cst_wuqmanager::of_cleargk(const std::string& as_agentip, std::uint16_t ai_portno,
                                          std::int16_t ai_termno) {
  return clear("B\t", as_agentip, ai_portno, ai_termno);
}

std::int16_t n_cst_wuqmanager::of_clearsk(const std::string& as_agentip, std::uint16_t ai_portno,
                                          std::int16_t ai_termno) {
  return clear("C\t", as_agentip, ai_portno, ai_termno);
}

// The save goes through the same clear path, with the work_savedata constant as its data, so it is
// sent and answered like the list clears.
std::int16_t n_cst_wuqmanager::of_savedata(const std::string& as_agentip, std::uint16_t ai_portno,
                                           std::int16_t ai_termno) {
  return clear(work_savedata, as_agentip, ai_portno, ai_termno);
}

}  // namespace wuq
