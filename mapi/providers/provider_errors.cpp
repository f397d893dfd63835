/*
 * Turns a provider error code into a MAPIERROR with readable texts. IsMyError looks the code up in
 * a fixed table, allocates the structure, then adds the catalog text and the component name
 * through CopyText and CopyMore. Both texts are chained to the structure, so freeing it frees them
 * as well.
 */
#include "mapi/providers/provider_errors.h"

#include <cstring>
#include <string>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "mapi/providers/library_state.h"
#include "mapi/providers/trace_aids.h"
#include "platform/com/ansi.h"

namespace {

// Maps each code to its catalog key. The codes must stay distinct, because the lookup runs to the
// end and a later duplicate would win.
constexpr struct {
  HRESULT code;
  const char* key;
} kErrorTexts[] = {
    {ZT_E_BAD_TIME, "LabelBadTime"},           {ZT_E_MUST_RESTART, "LabelMustRestart"},
    {ZT_E_LOGOUT, "LabelLogoutError"},         {ZT_E_PWD_REPEAT, "LabelPwdBadRepeat"},
    {ZT_E_CYCLE, "LabelCycle"},                {ZT_E_BAD_DISPATCH_USER, "LabelBadDispatchUser"},
    {MAPI_E_NETWORK_ERROR, "LabelNetworkError"},
};

// A copy of the bytes (a terminator included) in a block chained to parent.
HRESULT CopyMore(const void* bytes, size_t size, void* parent, LPSTR* out) {
  void* copy = nullptr;
  HRESULT hr = gAllocMore(static_cast<ULONG>(size), parent, &copy);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "gAllocMore() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  std::memcpy(copy, bytes, size);
  *out = static_cast<LPSTR>(copy);
  return S_OK;
}

HRESULT CopyText(const char* text, bool wide, void* parent, LPSTR* out) {
  if (!wide) return CopyMore(text, std::strlen(text) + 1, parent, out);
  const std::u16string utf16 = zt::com::AnsiToWide(text);
  // The size counts the terminator and is in bytes: five UTF-16 units need (5 + 1) * 2 = 12,
  // against 6 for five 8-bit characters above. The wide bytes travel in an LPSTR, so readers must
  // go by MAPI_UNICODE.
  return CopyMore(utf16.c_str(), (utf16.size() + 1) * sizeof(char16_t), parent, out);
}

}  // namespace

HRESULT IsMyError(HRESULT hResult, ULONG ulFlags, LPMAPIERROR* lppMapiError) {
  const char* key = nullptr;
  for (const auto& entry : kErrorTexts)
    if (entry.code == hResult) key = entry.key;
  if (key == nullptr) return S_OK;
  // Tested after the lookup, so a null pointer is an error only for a code in the table.
  if (lppMapiError == nullptr) return MAPI_E_INVALID_PARAMETER;

  void* block = nullptr;
  HRESULT hr = gAllocBuff(sizeof(MAPIERROR), &block);
  if (FAILED(hr)) {
    TracePrintf(__FILE__, __LINE__, 0, "gAllocBuff() failed, hResult = %lx\n", Hr32(hr));
    return hr;
  }
  auto* error = static_cast<MAPIERROR*>(block);
  // Zeroing leaves the low-level error and context at 0 and both text pointers null until they are
  // filled.
  std::memset(error, 0, sizeof *error);
  error->ulVersion = MAPI_ERROR_VERSION;
  *lppMapiError = error;
  const bool wide = (ulFlags & MAPI_UNICODE) != 0;
  const char* text = LS(key);
  if (FAILED(hr = CopyText(text, wide, error, &error->lpszError))) return hr;
  if (FAILED(hr = CopyText(kErrorComponent, wide, error, &error->lpszComponent))) return hr;
  TracePrintf(__FILE__, __LINE__, 2, "%s\n", text);
  return hr;
}
