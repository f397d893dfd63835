// Feeds arbitrary streams to the decoder through its block, bitmap and
// stream sinks: none may crash, leak or read outside its buffers, and the
// block and stream sinks must agree on every stream they both accept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/compress/lib_comp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const int32_t length = static_cast<int32_t>(size);

  unsigned char* block = nullptr;
  int32_t blockLength = 0;
  int memoryResult = lc_DecompressMem(data, length, &block, &blockLength);

  char* streamed = nullptr;
  size_t streamedLength = 0;
  FILE* out = open_memstream(&streamed, &streamedLength);
  if (out == nullptr) std::abort();
  int streamResult = lc_DecompressMemToFile(data, length, out);
  fclose(out);
  if (memoryResult == 0 && streamResult == 0 &&
      (streamedLength != static_cast<size_t>(blockLength) ||
       (blockLength > 0 && std::memcmp(block, streamed, streamedLength) != 0))) {
    std::abort();
  }
  if (memoryResult != 0 && block != nullptr) std::abort();  // nothing handed out on failure
  free(streamed);
  free(block);

  Bitmap* bitmap = nullptr;
  int32_t bitmapLength = 0;
  if (lc_DecompressMemToBitmap(data, length, &bitmap, &bitmapLength) == 0 && bitmap != nullptr) {
    // Touch the whole block: every byte of it must be ours and initialised.
    const auto* bytes = reinterpret_cast<const unsigned char*>(bitmap);
    unsigned sum = 0;
    for (int32_t i = 0; i < bitmapLength; ++i) sum += bytes[i];
    if (sum == 0xFFFFFFFFu) std::abort();
  }
  free(bitmap);
  return 0;
}
