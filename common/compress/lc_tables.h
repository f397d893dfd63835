// The per-run table block: dictionary tables and I/O buffers, allocated once
// per run by lc_Enter and laid out per mode.
#ifndef ZT_COMMON_COMPRESS_LC_TABLES_H
#define ZT_COMMON_COMPRESS_LC_TABLES_H

#include <cstddef>
#include <cstdint>

#include "common/compress/lzw_format.h"

namespace lzw {

constexpr size_t kInputChunk = 64 * 1024;
// Output is written to a stream in chunks this large: into a file each
// write call costs the kernel far more than copying its bytes.
constexpr size_t kOutputChunk = 512 * 1024;

// Open addressing over a power of two: twice the largest number of entries,
// so probe runs stay short even with a full dictionary.
constexpr int kHashBits = 17;
constexpr size_t kHashSize = size_t{1} << kHashBits;
constexpr uint32_t kHashEmpty = ~uint32_t{0};

struct EncoderTables {
  // (code << 16) | prefix code, or kHashEmpty; the byte that extends the
  // prefix sits at the same index of slotByte. Two small arrays read side by
  // side keep the whole table within the core's own cache, where one array
  // of key and code together would not fit.
  uint32_t slots[kHashSize];
  unsigned char slotByte[kHashSize];
  uint16_t zeroRun[kMaxMaxCode + 1];  // code of k zero bytes, by k
  // By code: (child << 8) | byte of its last extension, 0 for none.
  uint32_t lastChild[kMaxMaxCode];
  unsigned char input[kInputChunk];
  unsigned char output[kOutputChunk];
};

// Decoding into a block keeps each code's string as an offset and length in
// the output already written, side by side so a code costs one cache line.
struct BlockString {
  uint32_t offset;
  uint32_t length;
};
struct BlockDecoderTables {
  BlockString string[kMaxMaxCode];
};

// Decoding into a stream keeps a window of recent output: a code's string is
// copied from there while it is in the window, else spelled from the chain.
// Where the string starts is kept as the low 32 bits of its stream position
// (kSpellOnly once it has left the window for good).
constexpr uint32_t kSpellOnly = ~uint32_t{0};
struct ChainString {
  uint32_t start;
  uint16_t length;  // at most 65,280: one byte more per entry made
  uint16_t prefix;
};
struct ChainDecoderTables {
  ChainString string[kMaxMaxCode];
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
