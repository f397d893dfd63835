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

// The words of the band's 64 source columns from byte at: words[i] holds
// column 8 * at + i, band row q in bit q. False when they are all 0. One
// version per vector width, chosen when the program starts.
__attribute__((target("default")))
bool BandWords(const unsigned char* const rows[kBand], size_t at, uint32_t words[64]) {
  __m128i low[8], high[8];
  if (!BandColumns(rows, at, low, high)) return false;
  for (int c = 0; c < 8; ++c)
    for (int bit = 0; bit < 8; ++bit) {
      words[8 * c + bit] = static_cast<uint32_t>(_mm_movemask_epi8(low[c])) |
                           static_cast<uint32_t>(_mm_movemask_epi8(high[c])) << 16;
      low[c] = _mm_add_epi8(low[c], low[c]);
      high[c] = _mm_add_epi8(high[c], high[c]);
    }
  return true;
}
__attribute__((target("avx2")))
bool BandWords(const unsigned char* const rows[kBand], size_t at, uint32_t words[64]) {
  __m128i low[8], high[8];
  if (!BandColumns(rows, at, low, high)) return false;
  for (int c = 0; c < 8; ++c) {
    __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low[c]), high[c], 1);
    for (int bit = 0; bit < 8; ++bit) {
      words[8 * c + bit] = static_cast<uint32_t>(_mm256_movemask_epi8(both));
      both = _mm256_add_epi8(both, both);
    }
  }
  return true;
}

// Turns a 1-bit bitmap clockwise by 90 degrees (quarter 1) or 270 (quarter
// 3) into zeroed pixels of the turned size. Band row q is target column
// 8 * (q / 8) + 7 - q % 8 of its word, as the word's bytes are stored
// first to last and a byte's highest bit is its leftmost pixel.
void TurnBits(const BITMAPHANDLE& from, BITMAPHANDLE& to, int quarter) {
  const int w = from.Width, h = from.Height;
  const bool clockwise = quarter == 1;
  const size_t row_bytes = static_cast<size_t>(from.BytesPerLine);
  const size_t used = (static_cast<size_t>(w) + 7) / 8;
  const std::vector<unsigned char> white(row_bytes);
  unsigned char tail[kBand][8];  // a row's last bytes when fewer than 8 remain
  const unsigned char* rows[kBand];
  const unsigned char* tail_rows[kBand];
  for (int q = 0; q < kBand; ++q) tail_rows[q] = tail[q];
  uint32_t words[64];
  for (int x0 = 0; x0 < h; x0 += kBand) {
    for (int q = 0; q < kBand; ++q) {
      const int x = x0 + (q & ~7) + 7 - (q & 7);
      rows[q] = x >= h ? white.data() : kit::Row(from, clockwise ? h - 1 - x : x);
    }
    const size_t word_at = static_cast<size_t>(x0) / 8;
    for (size_t at = 0; at < used; at += 8) {
      bool any;
      if (at + 8 <= row_bytes) {
        any = BandWords(rows, at, words);
      } else {
        for (int q = 0; q < kBand; ++q) {
          std::memset(tail[q], 0, 8);
          std::memcpy(tail[q], rows[q] + at, row_bytes - at);
        }
        any = BandWords(tail_rows, 0, words);
      }
      if (!any) continue;
      const int first = static_cast<int>(8 * at), count = std::min(64, w - first);
      for (int i = 0; i < count; ++i) {
        const int y = clockwise ? first + i : w - 1 - first - i;
        std::memcpy(kit::Row(to, y) + word_at, &words[i], 4);
      }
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
