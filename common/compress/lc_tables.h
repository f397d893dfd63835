// The per-run table block: dictionary tables and I/O buffers, allocated once
// per run by lc_Enter and laid out per mode.
#ifndef ZT_COMMON_COMPRESS_LC_TABLES_H
#define ZT_COMMON_COMPRESS_LC_TABLES_H

#include <cstddef>
#include <cstdint>

#include "common/compress/lzw_format.h"

namespace lzw {

constexpr size_t kInputChunk = 64 * 1024;
constexpr size_t kOutputChunk = 64 * 1024;

// Open addressing over a power of two: twice the largest number of entries,
// so probe runs stay short even with a full dictionary.
constexpr int kHashBits = 17;
constexpr size_t kHashSize = size_t{1} << kHashBits;
constexpr uint32_t kHashEmpty = 0xFFFFFFFFu;

struct EncoderTables {
  uint32_t keys[kHashSize];  // (byte << 16) | prefix code, or kHashEmpty
  uint16_t codes[kHashSize];
  uint16_t zeroRun[kMaxMaxCode + 1];  // code of k zero bytes, by k
  // By code: (child << 8) | byte of its last extension, 0 for none.
  uint32_t lastChild[kMaxMaxCode];
  unsigned char input[kInputChunk];
  unsigned char output[kOutputChunk];
};

// Decoding into a block keeps each code's string as an offset and length in
// the output already written; decoding into a stream walks prefix chains.
struct BlockDecoderTables {
  uint32_t offset[kMaxMaxCode];
  uint32_t length[kMaxMaxCode];
};
struct ChainDecoderTables {
  uint16_t prefix[kMaxMaxCode];
  unsigned char suffix[kMaxMaxCode];
  unsigned char stack[kMaxMaxCode];  // longer than any string
};

struct DecoderTables {
  union {
    BlockDecoderTables block;
    ChainDecoderTables chain;
  };
  unsigned char input[kInputChunk];
  unsigned char output[kOutputChunk];
};

}  // namespace lzw

#endif
