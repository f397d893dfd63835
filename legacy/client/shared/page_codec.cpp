/*
 * Adapts lc_CompressMem to long lengths and char buffers, clearing the outputs before anything can
 * fail.
 */
#include "legacy/client/shared/page_codec.h"

#include <cstdint>
#include <limits>

#include "common/compress/lib_comp.h"

int compress_mem_2_mem(const void* data, long length, char** out, long* out_length) {
  if (!out || !out_length) return 1;
  *out = nullptr;
  *out_length = 0;
  // The compressor takes a 32-bit length, so a larger one would be cut by the cast below.
  if (length < 0 || length > std::numeric_limits<int32_t>::max()) return 1;
  unsigned char* block = nullptr;
  int32_t block_length = 0;
  if (lc_CompressMem(data, static_cast<int32_t>(length), &block, &block_length) != 0) return 1;
  *out = reinterpret_cast<char*>(block);
  *out_length = block_length;
  return 0;
}
