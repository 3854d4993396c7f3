// Sequence numbers and pending keys: one counter of each per manager.
#include <limits>

#include "link/n_cst_wuqmanager.h"
#include "platform/text.h"

namespace wuq {

std::string n_cst_wuqmanager::of_getsequ() {
  // The field has three digits and "000" is never sent: 001 ... 255, 001 ...
  ++ii_sequ;
  if (ii_sequ > 255) ii_sequ = 1;
  return platform::text::zero_pad(ii_sequ, 3);
}

std::int32_t n_cst_wuqmanager::of_getkey() {
  // Keys stay positive: after the largest one the count starts again at 1.
  // Rows live for seconds, so no key still waiting is met again.
  il_key = il_key >= std::numeric_limits<std::int32_t>::max() || il_key < 0 ? 1 : il_key + 1;
  return il_key;
}

}  // namespace wuq
