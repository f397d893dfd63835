// Whether a print processor's or port monitor's library may be loaded into
// the spooler: code that another account could change would run with the
// spooler's rights. Internal to the spooler.
#ifndef ZT_PLATFORM_SPOOL_LIBRARY_CHECK_H
#define ZT_PLATFORM_SPOOL_LIBRARY_CHECK_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/base/win_types.h"

namespace zt_spool {

// TRUE when the file at the absolute path and every folder on its way, as
// given and as its links resolve, belong to root or the spooler's account
// and nobody else may write them (a folder others may write must be
// sticky, so that none can replace what it holds); also for a file that
// does not exist, which the loader then reports. Otherwise FALSE with
// ERROR_ACCESS_DENIED, and the refusal goes to the debug output.
BOOL LibraryTrusted(const std::string& path);

}  // namespace zt_spool

#pragma GCC visibility pop
#endif
