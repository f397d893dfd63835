/*
 * Moves a string key to its neighbour in place and compares keys in the server's order, so that
 * paging can continue past a boundary item. Both steps return 1 even when the carry runs out at
 * position 0, so callers confirm with KeyCompare that the key really moved.
 */
#include "common/paging/key_step.h"

#include <cstring>

namespace {

constexpr unsigned char kBlank = 0x20;

// The key's byte at i, a blank past its end.
unsigned char PaddedAt(const char* key, std::size_t length, std::size_t i) {
  return i < length ? static_cast<unsigned char>(key[i]) : kBlank;
}

}  // namespace

int KeyIncrement(char* key, std::size_t width, const char* highest) {
  const std::size_t length = std::strlen(key);
  if (length > width) return 0;
  std::memset(key + length, kBlank, width - length);
  key[width] = '\0';
  const unsigned top = static_cast<unsigned char>(*highest);
  // Position 0 is never changed.
  for (std::size_t i = width; i-- > 1;) {
    const unsigned raised = static_cast<unsigned char>(key[i]) + 1u;
    // With *highest 0xFF and width 3, "ab" followed by 0xFF becomes "ac" and a blank.
    if (raised > top || (raised & 0xFFu) == 0) {
      key[i] = static_cast<char>(kBlank);
      continue;
    }
    key[i] = static_cast<char>(raised);
    break;
  }
  return 1;
}

int KeyDecrement(char* key, std::size_t width, const char* fill) {
  const std::size_t length = std::strlen(key);
  if (length > width || length == 0) return 0;
  std::memset(key + length, static_cast<unsigned char>(*fill), width - length);
  key[width] = '\0';
  // The fill behind the key is already the highest, so lowering starts at its own last character:
  // "abc" becomes "abb" plus fill. A one-character key is only padded.
  for (std::size_t i = length; i-- > 1;) {
    const int lowered = static_cast<unsigned char>(key[i]) - 1;
    if (lowered < kBlank) {
      key[i] = *fill;
      continue;
    }
    key[i] = static_cast<char>(lowered);
    break;
  }
  return 1;
}

int KeyCompare(const char* a, const char* b, std::size_t width) {
  const std::size_t a_length = strnlen(a, width);
  const std::size_t b_length = strnlen(b, width);
  for (std::size_t i = 0; i < width; ++i) {
    const unsigned char x = PaddedAt(a, a_length, i);
    const unsigned char y = PaddedAt(b, b_length, i);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}
