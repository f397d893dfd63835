// Synthetic fax pages in the compressor's input form: a 1728 x 2286 page
// block (big-endian width and height, rows of 216 bytes, 4 zero bytes), of
// the kinds a fax server handles. Deterministic for a given seed; shared by
// the tests and the benchmark.
#ifndef ZT_TESTS_COMMON_COMPRESS_FAX_PAGE_CORPUS_H
#define ZT_TESTS_COMMON_COMPRESS_FAX_PAGE_CORPUS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class FaxPageKind { kWhite, kTypedText, kHalftone, kNoise, kTextAndPhoto };

inline const char* FaxPageKindName(FaxPageKind kind) {
  switch (kind) {
    case FaxPageKind::kWhite: return "white";
    case FaxPageKind::kTypedText: return "text";
    case FaxPageKind::kHalftone: return "halftone";
    case FaxPageKind::kNoise: return "noise";
    case FaxPageKind::kTextAndPhoto: return "text+photo";
  }
  return "?";
}

class FaxPageBuilder {
 public:
  static constexpr int kWidth = 1728;
  static constexpr int kHeight = 2286;
  static constexpr int kRowBytes = kWidth / 8;
  static constexpr size_t kBlockBytes = 8 + size_t{kRowBytes} * kHeight + 4;  // 493788

  explicit FaxPageBuilder(uint32_t seed) : state_(seed * 2654435761u + 1) {
    block_.assign(kBlockBytes, 0);
    const uint32_t w = kWidth, h = kHeight;
    for (int i = 0; i < 4; ++i) {
      block_[i] = static_cast<unsigned char>(w >> (24 - 8 * i));
      block_[4 + i] = static_cast<unsigned char>(h >> (24 - 8 * i));
    }
  }

  void Set(int x, int y) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    block_[8 + size_t(y) * kRowBytes + x / 8] |= static_cast<unsigned char>(1u << (x & 7));
  }

  uint32_t Next() {  // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }

  // Lines of typewriter-like glyphs (a fixed set of 12 x 20 shapes drawn
  // from strokes) between the given rows, with margins, word gaps and
  // ragged line ends.
  void TypedText(int top, int bottom) {
    uint32_t glyphs[64][20] = {};
    for (auto& glyph : glyphs) {
      for (int stroke = 0; stroke < 3; ++stroke) {
        int kind = static_cast<int>(Next() % 3), at = static_cast<int>(Next() % 9);
        for (int y = 4; y < 18; ++y) {
          if (kind == 0) glyph[y] |= 3u << at;  // stem
          if (kind == 1 && (y == 4 + at || y == 5 + at)) glyph[y] |= 0x3FFu;  // bar
          if (kind == 2) glyph[y] |= 3u << ((y - 4) * 9 / 14);  // slant
        }
      }
    }
    for (int y = top; y + 24 <= bottom; y += 34) {
      int end = 1500 + static_cast<int>(Next() % 100);
      for (int x = 120; x + 14 <= end; x += 14) {
        uint32_t pick = Next() % 80;
        if (pick >= 64) continue;  // a space
        for (int gy = 0; gy < 20; ++gy)
          for (int gx = 0; gx < 12; ++gx)
            if (glyphs[pick][gy] >> gx & 1) Set(x + gx, y + gy);
      }
    }
  }

  // An ordered-dither picture of smooth shading between the given rows.
  void Halftone(int top, int bottom, int left, int right) {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        int level = ((x - left) * 7 + (y - top) * 3) / 40 % 17;
        if (level > kBayer[y & 3][x & 3]) Set(x, y);
      }
  }

  // Independent random pixels, black with probability percent / 100.
  void Noise(int top, int bottom, unsigned percent) {
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (Next() % 100 < percent) Set(x, y);
  }

  const std::vector<unsigned char>& Block() const { return block_; }

 private:
  uint32_t state_;
  std::vector<unsigned char> block_;
};

inline std::vector<unsigned char> MakeFaxPageBlock(FaxPageKind kind, uint32_t seed) {
  FaxPageBuilder page(seed);
  const int h = FaxPageBuilder::kHeight, w = FaxPageBuilder::kWidth;
  switch (kind) {
    case FaxPageKind::kWhite: break;
    case FaxPageKind::kTypedText: page.TypedText(150 + static_cast<int>(seed % 40), h - 200); break;
    case FaxPageKind::kHalftone: page.Halftone(0, h, 0, w); break;
    case FaxPageKind::kNoise: page.Noise(0, h, 5 + seed % 40); break;
    case FaxPageKind::kTextAndPhoto:
      page.TypedText(150, 900);
      page.Halftone(950, 1700, 200, 1500);
      page.TypedText(1750, h - 150);
      break;
  }
  return page.Block();
}

#endif
