// The support objects' Address: the modal address dialog of the dialog
// dialect. It browses the containers of the address book that made the
// start container (those the hierarchy restriction lets through), lists the
// recipients of the one chosen, and keeps one well of recipients, which
// starts with the list given. Loading this library installs it.
#ifndef ZT_PLATFORM_MAPI_SHEET_ADDRESS_DIALOG_H
#define ZT_PLATFORM_MAPI_SHEET_ADDRESS_DIALOG_H
#pragma GCC visibility push(default)

#include "platform/mapi/mapi_spi.h"

namespace zt::mapi {

// OK: *lppAdrList (freed) is replaced by the well's recipients, each with
// the well's recipient type; S_OK. Cancel: the list stays as it was,
// MAPI_E_USER_CANCEL. Only a modal dialog with one well is built
// (MAPI_E_NO_SUPPORT otherwise). With AB_RESOLVE, recipients without an
// entry id are resolved by the container shown before the dialog ends; one
// that stays unresolved keeps it open.
HRESULT ShowAddressDialog(IMAPISupport* lpSupport, ULONG* lpulUIParam, LPADRPARM lpAdrParms, LPADRLIST* lppAdrList);

void InstallAddressDialog();

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
