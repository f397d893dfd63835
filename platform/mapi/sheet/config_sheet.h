// The support objects' DoConfigPropsheet: a display table shown as a
// property sheet of the dialog dialect, one page per page row. It lives
// beside the MAPI host, so the host itself stays without windows; loading
// this library gives every support object the sheet.
#ifndef ZT_PLATFORM_MAPI_SHEET_CONFIG_SHEET_H
#define ZT_PLATFORM_MAPI_SHEET_CONFIG_SHEET_H
#pragma GCC visibility push(default)

#include "platform/mapi/mapi_interfaces.h"

namespace zt::mapi {

// Shows the table's pages over lpConfigData, ulTopPage first, owned by the
// window ulUIParam names (0: none). OK writes what changed with SetProps and
// calls SaveChanges (a failure shows the object's GetLastError text and the
// sheet stays): S_OK. Cancel writes nothing: MAPI_E_USER_CANCEL.
HRESULT ShowConfigSheet(ULONG ulUIParam, ULONG ulFlags, LPSTR lpszTitle, LPMAPITABLE lpDisplayTable,
                        LPMAPIPROP lpConfigData, ULONG ulTopPage);

// Makes ShowConfigSheet the support objects' DoConfigPropsheet; done when
// the library is loaded, for hosts that want to say so.
void InstallConfigSheet();

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
