// Any bytes as a profile's stored value of any tag: decoded or refused, and
// a decoded value encodes to bytes that decode to the same encoding again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mapi/mapisvc.h"
#include "platform/mapi/profile_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  ULONG tag;
  std::memcpy(&tag, data, 4);
  const std::vector<BYTE> bytes(data + 4, data + size);
  zt::mapi::PropList one;
  if (!zt::mapi::DecodePropValue(tag, bytes, &one) || one.Count() != 1) return 0;
  std::vector<BYTE> again;
  if (!zt::mapi::EncodePropValue(one.Values()[0], &again)) return 0;
  zt::mapi::PropList two;
  std::vector<BYTE> third;
  if (!zt::mapi::DecodePropValue(tag, again, &two) || two.Count() != 1 ||
      !zt::mapi::EncodePropValue(two.Values()[0], &third) || third != again)
    __builtin_trap();
  return 0;
}
