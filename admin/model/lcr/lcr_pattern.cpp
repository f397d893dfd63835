/*
 * Turns a class's hand-over test into S_OK or a reported E_ACCESSDENIED refusal.
 */
#include "admin/model/lcr/lcr_pattern.h"

namespace zt::admin {

HRESULT CheckLcrHandOver(const CoClassInfo& cls, bool handed_over) {
  if (handed_over) return S_OK;
  return Fail(cls, E_ACCESSDENIED, "%s", RefusalMessage(cls).c_str());
}

}  // namespace zt::admin
