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
constexpr uint64_t kHashEmpty = ~uint64_t{0};

struct EncoderTables {
  // ((byte << 16 | prefix code) << 16) | code, or kHashEmpty: a probe reads
  // the key and its code at once.
  uint64_t slots[kHashSize];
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
// Decoding into a stream keeps a window of recent output: a code's string is
// copied from there while it is in the window, else spelled from the chain.
struct ChainDecoderTables {
  uint64_t start[kMaxMaxCode];  // stream position of the code's string
  uint32_t length[kMaxMaxCode];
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
