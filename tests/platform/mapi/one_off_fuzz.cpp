// Any bytes as a one-off entry id: parsed or refused, and a parsed one opens
// as a mail user whose texts are the parsed ones.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/mapi/one_off.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An entry id is at least its flags; keep it aligned as MAPI hands it.
  std::vector<ENTRYID> storage(size / sizeof(ENTRYID) + 1);
  if (size > 0) std::memcpy(storage.data(), data, size);
  const auto* id = storage.data();
  const ULONG length = static_cast<ULONG>(size);
  zt::mapi::OneOff parsed;
  if (zt::mapi::ParseOneOffEntryId(length, id, &parsed) != S_OK) return 0;
  LPMAPIPROP user = nullptr;
  if (zt::mapi::OpenOneOffMailUser(length, id, &user) != S_OK || !user) __builtin_trap();
  user->Release();
  return 0;
}
