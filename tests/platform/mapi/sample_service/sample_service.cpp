// A message service library for the host's tests: its entry points and its
// load and unload steps only count that they ran.
#include <atomic>

#include "platform/mapi/provider_library.h"

namespace {
std::atomic<int> g_loads{0}, g_unloads{0};
__attribute__((constructor)) void OnLoad() { ++g_loads; }
__attribute__((destructor)) void OnUnload() { ++g_unloads; }
}  // namespace

extern "C" {

__attribute__((visibility("default"))) int SampleLoads() { return g_loads; }
__attribute__((visibility("default"))) int SampleUnloads() { return g_unloads; }
__attribute__((visibility("default"))) HRESULT ServiceEntry() { return S_OK; }
__attribute__((visibility("default"))) HRESULT SampleOptionsCallback() { return 0x1234; }

__attribute__((visibility("default"))) extern const MapiOrdinalEntry ZtExportTable[];
const MapiOrdinalEntry ZtExportTable[] = {{1, "ServiceEntry"}, {7, "SampleOptionsCallback"}, {0, nullptr}};
}
