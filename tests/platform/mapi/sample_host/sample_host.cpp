// A message service for the host's tests: its ServiceEntry stores the
// properties it is given in the service's section; every entry point logs
// its call.
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

#include "platform/mapi/mapi_spi.h"

namespace {

std::atomic<int> g_loads{0}, g_unloads{0};
__attribute__((constructor)) void OnLoad() { ++g_loads; }
__attribute__((destructor)) void OnUnload() { ++g_unloads; }

std::mutex g_logLock;
std::string g_log, g_snapshot;

void Log(const std::string& line) {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_log += line + "\n";
}

std::string Hex(ULONG v) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", static_cast<unsigned>(v));
  return text;
}

}  // namespace

#define ZT_EXPORT extern "C" __attribute__((visibility("default")))

ZT_EXPORT const char* SampleLog() {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_snapshot = g_log;
  return g_snapshot.c_str();
}
ZT_EXPORT void SampleReset() {
  std::lock_guard<std::mutex> hold(g_logLock);
  g_log.clear();
}
ZT_EXPORT int SampleLoads() { return g_loads; }
ZT_EXPORT int SampleUnloads() { return g_unloads; }

ZT_EXPORT HRESULT ServiceEntry(HINSTANCE, LPMALLOC, LPMAPISUP support, ULONG, ULONG ulFlags,
                               ULONG ulContext, ULONG cValues, LPSPropValue lpProps,
                               LPPROVIDERADMIN admin, LPMAPIERROR* error) {
  if (error) *error = nullptr;
  std::string line = "ServiceEntry context=" + std::to_string(ulContext) + " flags=" + Hex(ulFlags);
  for (ULONG i = 0; i < cValues; ++i) line += " " + Hex(lpProps[i].ulPropTag);
  Log(line);
  if (support == nullptr || admin == nullptr) return MAPI_E_INVALID_PARAMETER;
  for (ULONG i = 0; i < cValues; ++i)
    if (PROP_ID(lpProps[i].ulPropTag) == 0x66FF) return MAPI_E_CALL_FAILED;  // asked to fail
  if ((ulContext != MSG_SERVICE_CREATE && ulContext != MSG_SERVICE_CONFIGURE) || cValues == 0)
    return S_OK;
  LPPROFSECT section = nullptr;
  HRESULT hr = admin->OpenProfileSection(nullptr, nullptr, MAPI_MODIFY, &section);
  if (FAILED(hr)) return hr;
  hr = section->SetProps(cValues, lpProps, nullptr);
  section->Release();
  return hr;
}
