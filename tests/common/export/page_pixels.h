// Pages as plain pixel grids, so a bitmap can be held against what a
// standard tool decodes from an exported file.
#ifndef ZT_TESTS_COMMON_EXPORT_PAGE_PIXELS_H
#define ZT_TESTS_COMMON_EXPORT_PAGE_PIXELS_H

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"

struct PagePixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> black;  // one entry per pixel, row by row

  bool operator==(const PagePixels&) const = default;

  // How many pixels differ (or -1 when the sizes differ).
  long Differences(const PagePixels& other) const {
    if (width != other.width || height != other.height) return -1;
    long count = 0;
    for (std::size_t i = 0; i < black.size(); ++i) count += black[i] != other.black[i];
    return count;
  }
};

inline PagePixels PixelsOf(const Bitmap* bitmap) {
  PagePixels pixels{bitmap->width, bitmap->height, {}};
  const int rowBytes = (bitmap->width + 7) / 8;
  for (int y = 0; y < bitmap->height; ++y) {
    for (int x = 0; x < bitmap->width; ++x) {
      pixels.black.push_back((bitmap->bits[y * rowBytes + x / 8] >> (x & 7)) & 1);
    }
  }
  return pixels;
}

// Rows [first, first + count) of pixels, white below its last row.
inline PagePixels RowsOf(const PagePixels& pixels, int first, int count) {
  PagePixels part{pixels.width, count, std::vector<uint8_t>(std::size_t(pixels.width) * count, 0)};
  for (int y = 0; y < count && first + y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      part.black[std::size_t(y) * pixels.width + x] = pixels.black[std::size_t(first + y) * pixels.width + x];
    }
  }
  return part;
}

// Reads a binary PBM ("P4", 1 = black, leftmost pixel in the high bit);
// width 0 when the file is no such PBM.
inline PagePixels ReadPbm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  PagePixels pixels;
  in >> magic;
  if (magic != "P4") return {};
  auto number = [&in] {
    int value = 0;
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    in >> value;
    return value;
  };
  pixels.width = number();
  pixels.height = number();
  in.get();  // the single blank after the header
  const int rowBytes = (pixels.width + 7) / 8;
  std::vector<char> row(rowBytes);
  for (int y = 0; y < pixels.height; ++y) {
    if (!in.read(row.data(), rowBytes)) return {};
    for (int x = 0; x < pixels.width; ++x) {
      pixels.black.push_back((static_cast<uint8_t>(row[x / 8]) >> (7 - (x & 7))) & 1);
    }
  }
  return pixels;
}

// A page with text-like content: lines of short black bars of varying
// length, some pixels right at the edges, and the rest white.
inline Bitmap* MakeTextPage(int width, int height) {
  Bitmap* bitmap = bm_CreateBitmap(width, height);
  if (bitmap == nullptr) return nullptr;
  const int rowBytes = (width + 7) / 8;
  auto set = [&](int x, int y) { bitmap->bits[y * rowBytes + x / 8] |= 1 << (x & 7); };
  uint32_t seed = 12345;
  for (int y = 0; y < height; ++y) {
    if (y % 40 < 24) {  // a line of text: 24 rows of glyph stubs, 16 rows gap
      for (int x = 16; x + 12 < width; x += 14) {
        seed = seed * 1103515245 + 12345;
        if ((seed >> 16) % 5 == 0) continue;
        const int length = 2 + static_cast<int>((seed >> 20) % 10);
        for (int i = 0; i < length; ++i) set(x + i, y);
      }
    }
  }
  set(0, 0);
  set(width - 1, 0);
  set(0, height - 1);
  set(width - 1, height - 1);
  return bitmap;
}

#endif
