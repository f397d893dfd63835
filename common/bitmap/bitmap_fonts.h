// The twenty built-in bitmap fonts (five cell sizes, each regular, italic,
// bold and bold italic) and text measuring and drawing with them. Text is a
// zero-terminated byte string in the system's code page; every font is
// monospaced. A size outside 0..4 is refused (EINVAL): nothing is drawn and
// the measures are 0.
#ifndef ZT_COMMON_BITMAP_BITMAP_FONTS_H
#define ZT_COMMON_BITMAP_BITMAP_FONTS_H

#include <cstdint>

#include "common/bitmap/bitmap_record.h"

constexpr int kFontSizeCount = 5;

// The cell of a size: 22 x 33, 20 x 28, 17 x 24, 14 x 20, 11 x 16 pixels.
constexpr int32_t kFontCellWidth[kFontSizeCount] = {22, 20, 17, 14, 11};
constexpr int32_t kFontCellHeight[kFontSizeCount] = {33, 28, 24, 20, 16};

// The glyph of a code: a Bitmap of the cell size, the cell's top-left
// corner at its top-left. Null for a size outside 0..4 (bold and italic
// count as set when non-zero). The glyphs live as long as the process.
const Bitmap* bm_GetGlyph(int size, int bold, int italic, unsigned char code);

// The largest glyph height of the text's characters; 0 for an empty text.
int32_t bm_GetTextHeight(int size, int bold, int italic, const char* text);

// The sum of the glyph widths.
int32_t bm_GetTextWidth(int size, int bold, int italic, const char* text);

// Draws the text with its top-left corner at (x, y), glyph after glyph,
// clipped to the bitmap; returns the x after the last glyph, at most the
// bitmap's width.
int32_t bm_DrawText(Bitmap* bitmap, int32_t x, int32_t y, int size, int bold, int italic, const char* text);

#endif
