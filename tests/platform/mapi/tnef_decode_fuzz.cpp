// Feeds arbitrary bytes to the TNEF decoder: it must answer S_OK or
// MAPI_E_CORRUPT_DATA and never read or size past what it was given. What
// it accepts is written back out, so the encoder sees decoded messages too.
#include <cstdint>
#include <cstdlib>

#include "platform/mapi/memory_stream.h"
#include "platform/mapi/message.h"
#include "platform/mapi/tnef.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  IStream* in = nullptr;
  LPMESSAGE message = nullptr;
  if (zt::mapi::CreateMemoryStream(data, static_cast<ULONG>(size), &in) != S_OK) std::abort();
  if (zt::mapi::CreateMessage(nullptr, &message) != S_OK) std::abort();
  LPITNEF tnef = nullptr;
  if (OpenTnefStream(nullptr, in, nullptr, TNEF_DECODE, message, 0, &tnef) != S_OK) std::abort();
  SizedSPropTagArray(0, none) = {0, {}};
  HRESULT hr = tnef->ExtractProps(TNEF_PROP_EXCLUDE, reinterpret_cast<LPSPropTagArray>(&none), nullptr);
  if (hr != S_OK && hr != MAPI_E_CORRUPT_DATA) std::abort();
  tnef->Release();
  if (hr == S_OK) {
    IStream* out = nullptr;
    if (zt::mapi::CreateMemoryStream(nullptr, 0, &out) != S_OK) std::abort();
    if (OpenTnefStream(nullptr, out, nullptr, TNEF_ENCODE, message, 1, &tnef) != S_OK) std::abort();
    if (tnef->AddProps(TNEF_PROP_EXCLUDE, 0, nullptr, reinterpret_cast<LPSPropTagArray>(&none)) != S_OK ||
        tnef->Finish(0, nullptr, nullptr) != S_OK)
      std::abort();
    tnef->Release();
    out->Release();
  }
  message->Release();
  in->Release();
  return 0;
}
