// Names from an INF made into paths that stay inside their folders.
#ifndef ZT_PLATFORM_SETUP_INF_PATHS_H
#define ZT_PLATFORM_SETUP_INF_PATHS_H
#pragma GCC visibility push(default)

#include <string>

namespace zt::setup {

// A plain file name: not empty, not "." or "..", without '/', '\' or NUL.
bool PlainFileName(const std::string& name);

// folder joined with a relative path of an INF ('\' or '/' between parts;
// empty parts and "." are dropped). False for an absolute path or a "..".
bool JoinRelative(const std::string& folder, const std::string& relative, std::string* out);

// Whether path, with every link that exists on its way resolved, still lies
// inside folder (resolved the same way) or is folder itself.
bool StaysInside(const std::string& folder, const std::string& path);

}  // namespace zt::setup

#pragma GCC visibility pop
#endif
