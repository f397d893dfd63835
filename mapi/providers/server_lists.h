// Drop-down tables of the server's users, groups and printers (key and
// display name, sorted by name), and the table of the address book's
// telebooks.
#ifndef ZT_MAPI_PROVIDERS_SERVER_LISTS_H
#define ZT_MAPI_PROVIDERS_SERVER_LISTS_H

#include "mapi/providers/session.h"
#include "platform/mapi/mapi_interfaces.h"

// A view sorted ascending by PR_DISPLAY_NAME of a table whose index column
// is the key (ulKeyTag for users; PR_ZT_GROUP_KEY, PR_ZT_PRINTER_KEY), in
// *lppView; with fNoEntry a first row "LabelNoEntry" with a zero key. A
// failed server call gives MAPI_E_NETWORK_ERROR; on any failure no table.
HRESULT BuildUserTable(CSession* pSession, LPMAPITABLE* lppView, BOOL fNoEntry, ULONG ulKeyTag);
HRESULT BuildGroupTable(CSession* pSession, LPMAPITABLE* lppView, BOOL fNoEntry);
HRESULT BuildPrinterTable(CSession* pSession, LPMAPITABLE* lppView, BOOL fNoEntry);

// The root container's hierarchy of the logon, restricted to the telebooks
// (display type 2); null and the failure when any step fails.
HRESULT BuildTBooksTable(IABLogon* lpLogon, LPMAPITABLE* lppTable);

#endif
