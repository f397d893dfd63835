// MAPI sessions: MAPIInitialize and MAPIUninitialize bracket them;
// MAPILogonEx opens a stored profile, loads each provider's library,
// initialises every address-book provider and logs it on, then every
// transport, each with its own support object; the session's status table
// holds the rows the providers publish. Logoff logs the transports off,
// then the address-book logons, then shuts the providers down and
// releases them, and drops the libraries.
#ifndef ZT_PLATFORM_MAPI_SESSION_H
#define ZT_PLATFORM_MAPI_SESSION_H
#pragma GCC visibility push(default)

#include <vector>

#include "platform/mapi/mapi_spi.h"
#include "platform/mapi/transport_harness.h"

struct MAPIINIT_0 {
  ULONG ulVersion;
  ULONG ulFlags;
};

HRESULT MAPIInitialize(LPVOID lpMapiInit);
void MAPIUninitialize();

// MAPI_E_NOT_INITIALIZED before MAPIInitialize; the default profile when
// no name is given (MAPI_E_LOGON_FAILED when there is none);
// MAPI_E_NOT_FOUND for a profile that does not exist; a provider's failure
// to start or log on ends the logon with its result. Providers get dialogs
// only with MAPI_LOGON_UI.
HRESULT MAPILogonEx(ULONG ulUIParam, LPSTR lpszProfileName, LPSTR lpszPassword, ULONG ulFlags,
                    LPMAPISESSION* lppSession);

namespace zt::mapi {
// Waits until every notification raised in the session so far is delivered.
void FlushSessionNotifications(LPMAPISESSION session);

// The session's transport harness (transport_harness.h): a new message
// whose SubmitMessage hands it to the outbox, a folder's messages (each
// with a reference), one pass of sending, polling and idling, and the send
// options a transport registered for an address type.
HRESULT CreateOutgoingMessage(LPMAPISESSION session, LPMESSAGE* message);
std::vector<LPMESSAGE> FolderMessages(LPMAPISESSION session, Folder folder);
void RunTransportPass(LPMAPISESSION session);
HRESULT OpenRecipientOptions(LPMAPISESSION session, const char* addressType, LPMAPIPROP source,
                             LPMAPIPROP* wrapped);
}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
