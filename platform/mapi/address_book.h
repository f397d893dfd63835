// The session's address book as a mail client holds it: entry ids opened
// and compared as the session's own are (one-offs here, the others by the
// logon that registered their uid), and recipients prepared by the logon
// whose uid their entry ids carry. Every other member answers
// MAPI_E_NO_SUPPORT.
#ifndef ZT_PLATFORM_MAPI_ADDRESS_BOOK_H
#define ZT_PLATFORM_MAPI_ADDRESS_BOOK_H
#pragma GCC visibility push(default)

#include "platform/mapi/support.h"

namespace zt::mapi {

// A new address book (one reference) in *out over host; owner (the
// session) is held as long as the address book lives.
HRESULT CreateAddressBook(SupportHost* host, IUnknown* owner, LPADRBOOK* out);

}  // namespace zt::mapi

#pragma GCC visibility pop
#endif
