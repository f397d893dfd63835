// Bitmap bytes hold their leftmost pixel in the least significant bit; TIFF,
// PostScript and the EPS preview want it in the most significant bit.
#ifndef ZT_COMMON_EXPORT_BIT_ORDER_H
#define ZT_COMMON_EXPORT_BIT_ORDER_H

#include <array>
#include <cstddef>

inline constexpr std::array<unsigned char, 256> kReversedBits = [] {
  std::array<unsigned char, 256> table{};
  for (int value = 0; value < 256; ++value) {
    int reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
      if (value & (1 << bit)) reversed |= 0x80 >> bit;
    }
    table[value] = static_cast<unsigned char>(reversed);
  }
  return table;
}();

inline void ReverseBits(const unsigned char* source, unsigned char* target, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) target[i] = kReversedBits[source[i]];
}

#endif
