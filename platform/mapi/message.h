// Messages and attachments held in memory: properties, a recipient table
// keyed by PR_ROWID, attachments numbered from 0 with their table, and the
// body and binary properties opened as streams.
#ifndef ZT_PLATFORM_MAPI_MESSAGE_H
#define ZT_PLATFORM_MAPI_MESSAGE_H
#pragma GCC visibility push(default)

#include <functional>

#include "platform/mapi/mapi_interfaces.h"

namespace zt::mapi {

// What SubmitMessage does for a message of the caller's (a transport's
// test, a spooler); its result is SubmitMessage's.
using SubmitHook = std::function<HRESULT(LPMESSAGE message, ULONG flags)>;

// A new empty message (one reference) in *message. Without a hook
// SubmitMessage marks the message submitted (MSGFLAG_SUBMIT) and succeeds.
HRESULT CreateMessage(SubmitHook hook, LPMESSAGE* message);

// Whether SaveChanges has been called on a message of CreateMessage.
bool MessageWasSaved(LPMESSAGE message);

}  // namespace zt::mapi

inline constexpr ULONG CLEAR_READ_FLAG = 0x00000004;
inline constexpr ULONG SUPPRESS_RECEIPT = 0x00000001;

#pragma GCC visibility pop
#endif
