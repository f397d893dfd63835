// Constants of the .Z stream layout shared by the encoder and the decoder.
#ifndef ZT_COMMON_COMPRESS_LZW_FORMAT_H
#define ZT_COMMON_COMPRESS_LZW_FORMAT_H

#include <cstdint>

namespace lzw {

constexpr uint8_t kMagic1 = 0x1F;
constexpr uint8_t kMagic2 = 0x9D;
constexpr uint8_t kBitsMask = 0x1F;   // flags: largest code width
constexpr uint8_t kBlockMode = 0x80;  // flags: CLEAR codes may appear

constexpr int kInitBits = 9;
constexpr int kMaxBits = 16;
constexpr uint32_t kMaxMaxCode = uint32_t{1} << kMaxBits;  // no entry at or above
constexpr uint32_t kClear = 256;
constexpr uint32_t kFirst = 257;  // first entry in block mode

// The encoder tests the ratio this many input bytes apart once the
// dictionary is full.
constexpr int64_t kCheckGap = 10000;

// The largest code of a width.
constexpr uint32_t MaxCode(int bits) { return (uint32_t{1} << bits) - 1; }

}  // namespace lzw

#endif
