// What a test keeps loaded before it loads the connector's library: libgd,
// which the library needs for its page exports, stays for the whole process.
// The HEIF decoder libgd brings allocates once in its initialiser and never
// frees; unloaded with the connector, that block would be reported as the
// test's leak.
#ifndef ZT_TESTS_MAPI_PROVIDERS_CONNECTOR_DEPENDENCIES_H
#define ZT_TESTS_MAPI_PROVIDERS_CONNECTOR_DEPENDENCIES_H

#include <dlfcn.h>

namespace zttest {

inline void KeepConnectorDependencies() {
  static void* const gd = dlopen("libgd.so.3", RTLD_NOW | RTLD_NODELETE);
  (void)gd;
}

}  // namespace zttest

#endif
