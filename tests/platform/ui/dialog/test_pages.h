// A standard fax page of 1728 by 2287 pixels with fine detail for printing
// tests: a frame, a grid of one-pixel lines, a checkerboard, a diagonal and
// a field of single dots, so scaling that loses or moves pixels shows.
#ifndef ZT_TESTS_PLATFORM_UI_DIALOG_TEST_PAGES_H
#define ZT_TESTS_PLATFORM_UI_DIALOG_TEST_PAGES_H

#include <cstdlib>
#include <vector>

inline constexpr int kPageWidth = 1728;
inline constexpr int kPageHeight = 2287;

inline bool TestPageBlack(int x, int y) {
  if (x < 4 || y < 4 || x >= kPageWidth - 4 || y >= kPageHeight - 4) return true;
  if (x % 128 == 0 || y % 100 == 0) return true;
  if (x >= 256 && x < 512 && y >= 256 && y < 512) return (x / 8 + y / 8) % 2 == 0;
  if (x >= 600 && x < 1100 && y >= 600 && y < 1100) return std::abs(x - y) < 2;
  if (x >= 1200 && x < 1400 && y >= 1200 && y < 1400) return x % 4 == 1 && y % 4 == 1;
  if (x >= 300 && x < 1400 && y >= 1700 && y < 1900) return true;
  return false;
}

// The page as rows of whole 16-bit words, leftmost pixel highest, a set bit
// white (the dialect's 1-bit bitmaps) or black (flip).
inline std::vector<unsigned char> TestPageRows(int stride, bool set_is_black) {
  std::vector<unsigned char> rows(static_cast<size_t>(stride) * kPageHeight, 0);
  for (int y = 0; y < kPageHeight; ++y)
    for (int x = 0; x < kPageWidth; ++x)
      if (TestPageBlack(x, y) == set_is_black) rows[static_cast<size_t>(y) * stride + x / 8] |= 0x80 >> (x % 8);
  return rows;
}

#endif
