/*
 * Measures and draws text with glyph bitmaps unpacked from one compressed stream on first use.
 * Size, bold and italic are turned into a table row, a step that also checks the size and triggers
 * the one-time load, and each character byte then picks a glyph in that row. Drawing ORs the
 * glyphs into the page through bm_Overlay, moving right by the cell width. The table is shared by
 * all calls and owns the glyphs it hands out.
 */
#include "common/bitmap/bitmap_fonts.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bm_errno.h"
#include "common/compress/lib_comp.h"

namespace {

#include "common/bitmap/font_glyphs.inc"

constexpr int kFonts = 4 * kFontSizeCount;
constexpr int kGlyphs = 256;

// Every glyph as a Bitmap block in one arena, expanded once from the
// compressed glyph rows.
struct FontTable {
  // A library that holds the table may be unloaded: the glyphs go with it.
  ~FontTable() { free(arena); }
  unsigned char* arena = nullptr;
  const Bitmap* glyphs[kFonts][kGlyphs] = {};
  bool blank[kFonts][kGlyphs] = {};
  bool loaded = false;
};

int64_t GlyphRowBytes(int size) { return BitmapImageBytes(kFontCellWidth[size], kFontCellHeight[size]); }

// Blocks are kept on 4-byte boundaries for their 32-bit header.
int64_t GlyphBlockBytes(int size) { return (kBitmapBlockOverhead + GlyphRowBytes(size) + 3) / 4 * 4; }

// Sets loaded only at the very end, so a stream that fails to unpack or has an unexpected length,
// or an arena that can't be allocated, leaves the table marked unusable.
void Load(FontTable& table) {
  unsigned char* rows = nullptr;
  int32_t length = 0;
  if (lc_DecompressMem(kFontGlyphStream, sizeof kFontGlyphStream, &rows, &length) != 0 ||
      length != kFontGlyphBytes) {
    free(rows);
    return;
  }
  int64_t arenaBytes = 0;
  for (int size = 0; size < kFontSizeCount; ++size) arenaBytes += 4 * kGlyphs * GlyphBlockBytes(size);
  table.arena = static_cast<unsigned char*>(calloc(static_cast<size_t>(arenaBytes), 1));
  if (table.arena == nullptr) {
    free(rows);
    return;
  }
  const unsigned char* from = rows;
  // The stream holds the glyph rows packed end to end, while arena blocks have a header and
  // padding, so the two pointers advance by different amounts.
  unsigned char* to = table.arena;
  for (int font = 0; font < kFonts; ++font) {
    const int size = font / 4;
    for (int code = 0; code < kGlyphs; ++code) {
      auto* glyph = reinterpret_cast<Bitmap*>(to);
      glyph->width = kFontCellWidth[size];
      glyph->height = kFontCellHeight[size];
      memcpy(glyph->bits, from, static_cast<size_t>(GlyphRowBytes(size)));
      table.glyphs[font][code] = glyph;
      // Lets bm_DrawText step over empty cells without a blit.
      table.blank[font][code] = std::all_of(from, from + GlyphRowBytes(size), [](unsigned char b) { return b == 0; });
      from += GlyphRowBytes(size);
      to += GlyphBlockBytes(size);
    }
  }
  free(rows);
  table.loaded = true;
}

const FontTable& Fonts() {
  static FontTable table;
  static std::once_flag once;
  // A failed load still returns normally and counts as done, so it isn't retried and later calls
  // keep giving ENOMEM.
  std::call_once(once, [] { Load(table); });
  return table;
}

// The font's row in the table, or -1 (bm_errno set).
int FontIndex(int size, int bold, int italic) {
  if (size < 0 || size >= kFontSizeCount) {
    bm_errno = EINVAL;
    return -1;
  }
  if (!Fonts().loaded) {
    bm_errno = ENOMEM;
    return -1;
  }
  bm_errno = 0;
  // Size 2 in bold italic gives 2 * 4 + 2 + 1 = 11; Load gets the size back as 11 / 4 = 2.
  return size * 4 + (bold != 0 ? 2 : 0) + (italic != 0 ? 1 : 0);
}

}  // namespace

const Bitmap* bm_GetGlyph(int size, int bold, int italic, unsigned char code) {
  int font = FontIndex(size, bold, italic);
  return font < 0 ? nullptr : Fonts().glyphs[font][code];
}

int32_t bm_GetTextHeight(int size, int bold, int italic, const char* text) {
  int font = FontIndex(size, bold, italic);
  if (font < 0 || text == nullptr) return 0;
  int32_t height = 0;
  // Read as unsigned, so codes from 128 up don't become negative indexes.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    if (Fonts().glyphs[font][*p]->height > height) height = Fonts().glyphs[font][*p]->height;
  return height;
}

int32_t bm_GetTextWidth(int size, int bold, int italic, const char* text) {
  int font = FontIndex(size, bold, italic);
  if (font < 0 || text == nullptr) return 0;
  int64_t width = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p)
    width += Fonts().glyphs[font][*p]->width;
  return width > INT32_MAX ? INT32_MAX : static_cast<int32_t>(width);
}

int32_t bm_DrawText(Bitmap* bitmap, int32_t x, int32_t y, int size, int bold, int italic, const char* text) {
  if (bitmap == nullptr || text == nullptr) {
    bm_errno = EINVAL;
    return x;
  }
  int font = FontIndex(size, bold, italic);
  if (font < 0) return x;
  // Kept in 64 bits so a long text can't overflow it; it is narrowed only when below the bitmap's
  // width.
  int64_t at = x;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    const Bitmap* glyph = Fonts().glyphs[font][*p];
    // Past the right edge nothing more can show.
    if (at < bitmap->width && !Fonts().blank[font][*p]) bm_Overlay(bitmap, static_cast<int32_t>(at), y, glyph);
    at += glyph->width;
  }
  bm_errno = 0;
  return at > bitmap->width ? bitmap->width : static_cast<int32_t>(at);
}
