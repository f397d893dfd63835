// Flip, mirror, invert and the turns by multiples of 90 degrees.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <immintrin.h>
#include <vector>

#include "platform/imaging/pixels.h"

namespace zt::imaging {
namespace {

// A quarter turn of 1-bit pixels goes a band of 32 source rows at a time:
// the band's rows are the 32 pixels of one 32-bit word in each target row.
// Eight bytes of every band row at a time are regrouped into vectors of one
// byte column each (byte q from band row q); the sign bits of such a
// vector, taken 8 times with its bytes shifted up by one in between, are
// the words of 8 target rows.
constexpr int kBand = 32;

inline __m128i LoadEight(const unsigned char* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }

// Byte columns at..at+7 of 16 rows: cols[c] holds byte at + c of row q in
// byte q.
inline void ByteColumns16(const unsigned char* const rows[16], size_t at, __m128i cols[8]) {
  __m128i pairs[8], quads[8], octets[8];
  for (int k = 0; k < 8; ++k) pairs[k] = _mm_unpacklo_epi8(LoadEight(rows[2 * k] + at), LoadEight(rows[2 * k + 1] + at));
  for (int k = 0; k < 8; k += 2) {
    quads[k] = _mm_unpacklo_epi16(pairs[k], pairs[k + 1]);
    quads[k + 1] = _mm_unpackhi_epi16(pairs[k], pairs[k + 1]);
  }
  for (int half = 0; half < 8; half += 4)
    for (int k = 0; k < 2; ++k) {
      octets[half + 2 * k] = _mm_unpacklo_epi32(quads[half + k], quads[half + k + 2]);
      octets[half + 2 * k + 1] = _mm_unpackhi_epi32(quads[half + k], quads[half + k + 2]);
    }
  for (int k = 0; k < 4; ++k) {
    cols[2 * k] = _mm_unpacklo_epi64(octets[k], octets[k + 4]);
    cols[2 * k + 1] = _mm_unpackhi_epi64(octets[k], octets[k + 4]);
  }
}

// Byte columns of both halves of a band; false when every byte is 0.
inline bool BandColumns(const unsigned char* const rows[kBand], size_t at, __m128i low[8], __m128i high[8]) {
  ByteColumns16(rows, at, low);
  ByteColumns16(rows + 16, at, high);
  __m128i any = _mm_setzero_si128();
  for (int c = 0; c < 8; ++c) any = _mm_or_si128(any, _mm_or_si128(low[c], high[c]));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) != 0xFFFF;
}

// clang counts a version that only its dispatcher calls as unused.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#endif

// Writes the words of the band's 64 source columns from byte at: the word
// of column 8 * at + i, band row q in bit q, goes to out + i * step. False,
// writing nothing, when they are all 0. One version per vector width,
// chosen when the program starts.
__attribute__((target("default")))
bool TurnBand(const unsigned char* const rows[kBand], size_t at, unsigned char* out, std::ptrdiff_t step) {
  __m128i low[8], high[8];
  if (!BandColumns(rows, at, low, high)) return false;
  for (int c = 0; c < 8; ++c)
    for (int bit = 0; bit < 8; ++bit, out += step) {
      const uint32_t word = static_cast<uint32_t>(_mm_movemask_epi8(low[c])) |
                            static_cast<uint32_t>(_mm_movemask_epi8(high[c])) << 16;
      std::memcpy(out, &word, 4);
      low[c] = _mm_add_epi8(low[c], low[c]);
      high[c] = _mm_add_epi8(high[c], high[c]);
    }
  return true;
}

// Eight bytes from low in the low lane, eight from high in the high one.
__attribute__((target("avx2"))) inline __m256i LoadEightTwice(const unsigned char* low, const unsigned char* high) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(LoadEight(low)), LoadEight(high), 1);
}

// The byte columns of a whole band, rows 0-15 in the low lanes and 16-31 in
// the high ones: the unpacks work within a lane, so both halves regroup at
// once. False when every byte is 0.
__attribute__((target("avx2"))) inline bool WideBandColumns(const unsigned char* const rows[kBand], size_t at,
                                                           __m256i cols[8]) {
  __m256i pairs[8], quads[8], octets[8];
  for (int k = 0; k < 8; ++k)
    pairs[k] = _mm256_unpacklo_epi8(LoadEightTwice(rows[2 * k] + at, rows[2 * k + 16] + at),
                                    LoadEightTwice(rows[2 * k + 1] + at, rows[2 * k + 17] + at));
  for (int k = 0; k < 8; k += 2) {
    quads[k] = _mm256_unpacklo_epi16(pairs[k], pairs[k + 1]);
    quads[k + 1] = _mm256_unpackhi_epi16(pairs[k], pairs[k + 1]);
  }
  for (int half = 0; half < 8; half += 4)
    for (int k = 0; k < 2; ++k) {
      octets[half + 2 * k] = _mm256_unpacklo_epi32(quads[half + k], quads[half + k + 2]);
      octets[half + 2 * k + 1] = _mm256_unpackhi_epi32(quads[half + k], quads[half + k + 2]);
    }
  __m256i any = _mm256_setzero_si256();
  for (int k = 0; k < 4; ++k) {
    cols[2 * k] = _mm256_unpacklo_epi64(octets[k], octets[k + 4]);
    cols[2 * k + 1] = _mm256_unpackhi_epi64(octets[k], octets[k + 4]);
    any = _mm256_or_si256(any, _mm256_or_si256(cols[2 * k], cols[2 * k + 1]));
  }
  return !_mm256_testz_si256(any, any);
}

__attribute__((target("avx2")))
bool TurnBand(const unsigned char* const rows[kBand], size_t at, unsigned char* out, std::ptrdiff_t step) {
  __m256i cols[8];
  if (!WideBandColumns(rows, at, cols)) return false;
  for (int c = 0; c < 8; ++c)
    for (int bit = 0; bit < 8; ++bit, out += step) {
      const auto word = static_cast<uint32_t>(_mm256_movemask_epi8(cols[c]));
      std::memcpy(out, &word, 4);
      cols[c] = _mm256_add_epi8(cols[c], cols[c]);
    }
  return true;
}

#if defined(__clang__)
#pragma clang diagnostic pop
#endif

// Turns a 1-bit bitmap clockwise by 90 degrees (quarter 1) or 270 (quarter
// 3) into zeroed pixels of the turned size. Band row q is target column
// 8 * (q / 8) + 7 - q % 8 of its word, as the word's bytes are stored
// first to last and a byte's highest bit is its leftmost pixel. The bands
// go down a group of 64 source columns before the next, so the 64 target
// rows they write stay in the cache.
void TurnBits(const BITMAPHANDLE& from, BITMAPHANDLE& to, int quarter) {
  const int w = from.Width, h = from.Height;
  const bool clockwise = quarter == 1;
  const size_t row_bytes = static_cast<size_t>(from.BytesPerLine);
  const size_t used = (static_cast<size_t>(w) + 7) / 8;
  const int bands = (h + kBand - 1) / kBand;
  const std::vector<unsigned char> white(row_bytes);
  std::vector<const unsigned char*> rows(static_cast<size_t>(bands) * kBand);
  for (int x = 0; x < bands * kBand; ++x) {
    const int q = (x & ~7) + 7 - (x & 7);  // x mirrored within its byte of the word
    rows[static_cast<size_t>(q)] = x >= h ? white.data() : kit::Row(from, clockwise ? h - 1 - x : x);
  }
  // The last group of columns goes through a copy when the rows end within
  // its 8 bytes, and its words through a copy when fewer than 64 columns
  // are left.
  unsigned char tail[kBand][8];
  const unsigned char* tail_rows[kBand];
  for (int q = 0; q < kBand; ++q) tail_rows[q] = tail[q];
  unsigned char words[64][4];
  const std::ptrdiff_t step = clockwise ? to.BytesPerLine : -to.BytesPerLine;
  for (size_t at = 0; at < used; at += 8) {
    const int first = static_cast<int>(8 * at), count = std::min(64, w - first);
    unsigned char* const out = kit::Row(to, clockwise ? first : w - 1 - first);
    for (int band = 0; band < bands; ++band) {
      const unsigned char* const* band_rows = &rows[static_cast<size_t>(band) * kBand];
      const bool short_rows = at + 8 > row_bytes;
      if (short_rows) {
        for (int q = 0; q < kBand; ++q) {
          std::memset(tail[q], 0, 8);
          std::memcpy(tail[q], band_rows[q] + at, row_bytes - at);
        }
      }
      const unsigned char* const* read = short_rows ? tail_rows : band_rows;
      const size_t read_at = short_rows ? 0 : at;
      if (count == 64) {
        TurnBand(read, read_at, out + 4 * band, step);
        continue;
      }
      if (!TurnBand(read, read_at, words[0], 4)) continue;
      unsigned char* word = out + 4 * band;
      for (int i = 0; i < count; ++i, word += step) std::memcpy(word, words[i], 4);
    }
  }
}

void TurnPixels(const BITMAPHANDLE& from, BITMAPHANDLE& to, int quarter) {
  const int w = from.Width, h = from.Height;
  for (int y = 0; y < to.Height; ++y)
    for (int x = 0; x < to.Width; ++x) {
      const int sx = quarter == 1 ? y : quarter == 2 ? w - 1 - x : w - 1 - y;
      const int sy = quarter == 1 ? h - 1 - x : quarter == 2 ? h - 1 - y : x;
      kit::Set(to, x, y, kit::Get(from, sx, sy));
    }
}

int Turn(BITMAPHANDLE* bitmap, int quarter, bool enlarge, COLORREF fill) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (quarter == 0) return SUCCESS;
  BITMAPHANDLE turned = *bitmap;
  if (quarter != 2) std::swap(turned.Width, turned.Height);
  turned.BytesPerLine = static_cast<int>(kit::RowBytesFor(turned.Width, turned.BitsPerPixel));
  turned.Data = kit::NewPixels(turned);
  if (!turned.Data) return ERROR_NO_MEMORY;
  if (bitmap->BitsPerPixel == 1 && quarter != 2) TurnBits(*bitmap, turned, quarter);
  else TurnPixels(*bitmap, turned, quarter);
  if (enlarge || quarter == 2) {
    std::free(bitmap->Data);
    bitmap->Data = turned.Data;
    bitmap->Width = turned.Width;
    bitmap->Height = turned.Height;
    bitmap->BytesPerLine = turned.BytesPerLine;
    return SUCCESS;
  }
  // The old size keeps the turned picture's middle; the rest is fill.
  const int rc = L_FillBitmap(bitmap, fill);
  const int dx = (bitmap->Width - turned.Width) / 2, dy = (bitmap->Height - turned.Height) / 2;
  for (int y = std::max(0, dy); y < std::min(bitmap->Height, dy + turned.Height); ++y)
    for (int x = std::max(0, dx); x < std::min(bitmap->Width, dx + turned.Width); ++x)
      kit::Set(*bitmap, x, y, kit::Get(turned, x - dx, y - dy));
  std::free(turned.Data);
  return rc;
}

}  // namespace

int L_FlipBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  std::vector<unsigned char> swap(static_cast<size_t>(bitmap->BytesPerLine));
  for (int top = 0, bottom = bitmap->Height - 1; top < bottom; ++top, --bottom) {
    std::memcpy(swap.data(), kit::Row(*bitmap, top), swap.size());
    std::memcpy(kit::Row(*bitmap, top), kit::Row(*bitmap, bottom), swap.size());
    std::memcpy(kit::Row(*bitmap, bottom), swap.data(), swap.size());
  }
  return SUCCESS;
}

int L_MirrorBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  for (int y = 0; y < bitmap->Height; ++y)
    for (int left = 0, right = bitmap->Width - 1; left < right; ++left, --right) {
      const unsigned a = kit::Get(*bitmap, left, y);
      kit::Set(*bitmap, left, y, kit::Get(*bitmap, right, y));
      kit::Set(*bitmap, right, y, a);
    }
  return SUCCESS;
}

int L_InvertBitmap(BITMAPHANDLE* bitmap) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  const size_t bytes = static_cast<size_t>(bitmap->BytesPerLine) * static_cast<size_t>(bitmap->Height);
  for (size_t i = 0; i < bytes; ++i) bitmap->Data[i] = static_cast<unsigned char>(~bitmap->Data[i]);
  return SUCCESS;
}

int L_TurnBitmap(BITMAPHANDLE* bitmap, int degrees, int enlarge) {
  if (degrees % 90 != 0) return ERROR_BAD_ANGLE;
  return L_RotateBitmap(bitmap, degrees * 100, enlarge, zt::ui::RGB(255, 255, 255));
}

int L_RotateBitmap(BITMAPHANDLE* bitmap, int hundredths, int enlarge, COLORREF fill) {
  if (hundredths % 9000 != 0) return ERROR_BAD_ANGLE;
  const int quarter = ((hundredths / 9000) % 4 + 4) % 4;
  return Turn(bitmap, quarter, enlarge != 0, fill);
}

}  // namespace zt::imaging
