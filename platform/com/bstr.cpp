/*
 * Allocates and frees length-prefixed strings. AllocateBytes builds each block and returns a
 * pointer just past the prefix; BlockOf steps back over it to read the length or free the block. A
 * BSTR must therefore go to SysFreeString, not to free.
 */
#include "platform/com/bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kMaxBytes = 0x7FFFFFF0u;

size_t TextLength(const OLECHAR* text) {
  size_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Allocates the prefix, `bytes` of characters and a two-byte NUL.
BSTR AllocateBytes(const void* data, size_t bytes) {
  if (bytes > kMaxBytes) return nullptr;
  // Two characters take 4 + 4 + 2 = 10 bytes, and the prefix holds 4, without the NUL.
  auto* block = static_cast<unsigned char*>(std::malloc(sizeof(DWORD) + bytes + 2));
  if (!block) return nullptr;
  DWORD prefix = static_cast<DWORD>(bytes);
  std::memcpy(block, &prefix, sizeof prefix);
  unsigned char* chars = block + sizeof(DWORD);
  if (data)
    std::memcpy(chars, data, bytes);
  else
    std::memset(chars, 0, bytes);
  chars[bytes] = 0;
  chars[bytes + 1] = 0;
  return reinterpret_cast<BSTR>(chars);
}

unsigned char* BlockOf(BSTR bstr) { return reinterpret_cast<unsigned char*>(bstr) - sizeof(DWORD); }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  if (!text) return nullptr;
  return AllocateBytes(text, TextLength(text) * sizeof(OLECHAR));
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT len) {
  return AllocateBytes(text, static_cast<size_t>(len) * sizeof(OLECHAR));
}

BSTR SysAllocStringByteLen(const char* data, UINT len) { return AllocateBytes(data, len); }

INT SysReAllocString(BSTR* bstr, const OLECHAR* text) {
  if (!bstr) return FALSE;
  // The copy is made before the old string is freed, so text may point into *bstr. A null text
  // gives an empty BSTR here, not null.
  BSTR fresh = text ? SysAllocString(text) : SysAllocStringLen(nullptr, 0);
  if (!fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

INT SysReAllocStringLen(BSTR* bstr, const OLECHAR* text, UINT len) {
  if (!bstr) return FALSE;
  BSTR fresh = SysAllocStringLen(text, len);
  if (!fresh) return FALSE;
  SysFreeString(*bstr);
  *bstr = fresh;
  return TRUE;
}

void SysFreeString(BSTR bstr) {
  if (bstr) std::free(BlockOf(bstr));
}

UINT SysStringByteLen(BSTR bstr) {
  if (!bstr) return 0;
  DWORD prefix;
  std::memcpy(&prefix, BlockOf(bstr), sizeof prefix);
  return prefix;
}

// The division drops an odd last byte: 5 bytes count as 2 characters.
UINT SysStringLen(BSTR bstr) { return SysStringByteLen(bstr) / sizeof(OLECHAR); }
