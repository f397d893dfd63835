// The mail system's component path look-up, as setups ask it where the mail
// client's MAPI lies: the mail clients are the keys below HKEY_LOCAL_MACHINE
// "Software\Clients\Mail" of the registry store, each naming its component
// in "MSIComponentID". Opened by name as "mapi32.dll" or "mapistub.dll".
#ifndef ZT_PLATFORM_MAPI_COMPONENT_PATH_H
#define ZT_PLATFORM_MAPI_COMPONENT_PATH_H
#pragma GCC visibility push(default)

#include "platform/com/types.h"

// When a mail client names component (the qualifier, its language, is
// accepted whatever it is): copies into path (size characters) the path of
// a library beside the mapisvc.inf this MAPI host reads, "mapi32.dll" in
// the Windows directory, so that services a setup enters there are the
// ones MAPI finds. FALSE when no mail client names it or path is too small.
// install is ignored.
BOOL FGetComponentPath(LPSTR component, LPSTR qualifier, LPSTR path, DWORD size, BOOL install);

#pragma GCC visibility pop
#endif
