// Stored pages for the tests: the uncompressed form built from a pattern,
// compressed with the base library, and read back.
#ifndef ZT_TESTS_LEGACY_CLIENT_SHARED_STORED_PAGES_H
#define ZT_TESTS_LEGACY_CLIENT_SHARED_STORED_PAGES_H

#include <arpa/inet.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "common/compress/lib_comp.h"

namespace zt::client::testing {

using Bytes = std::vector<unsigned char>;

// The uncompressed stored form: header, then rows with pixel (x, y) black
// where ink says so (bit x % 8 of byte x / 8).
inline Bytes StoredForm(int32_t width, int32_t height, const std::function<bool(int, int)>& ink) {
  const size_t row = static_cast<size_t>((width + 7) / 8);
  Bytes form(8 + row * static_cast<size_t>(height), 0);
  const uint32_t header[2] = {htonl(static_cast<uint32_t>(width)), htonl(static_cast<uint32_t>(height))};
  std::memcpy(form.data(), header, 8);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ink(x, y)) form[8 + static_cast<size_t>(y) * row + static_cast<size_t>(x / 8)] |= static_cast<unsigned char>(1 << (x % 8));
  return form;
}

inline Bytes Compressed(const Bytes& form) {
  unsigned char* block = nullptr;
  int32_t length = 0;
  if (lc_CompressMem(form.data(), static_cast<int32_t>(form.size()), &block, &length) != 0) return {};
  Bytes out(block, block + length);
  std::free(block);
  return out;
}

inline Bytes Decompressed(const void* data, size_t length) {
  unsigned char* block = nullptr;
  int32_t out_length = 0;
  if (lc_DecompressMem(data, static_cast<int32_t>(length), &block, &out_length) != 0) return {};
  Bytes out(block, block + out_length);
  std::free(block);
  return out;
}

// A page with something in every corner and a diagonal: no two rows alike.
inline bool Pattern(int x, int y) { return x == y || (x + 3 * y) % 11 == 0 || (x < 2 && y < 2); }

}  // namespace zt::client::testing

#endif
