// Kit bitmaps as rows of '#' (black, 1) and '.' (white, 0) for the tests.
#ifndef ZT_TESTS_PLATFORM_IMAGING_KIT_PICTURES_H
#define ZT_TESTS_PLATFORM_IMAGING_KIT_PICTURES_H

#include <string>
#include <vector>

#include "platform/imaging/imaging.h"

namespace zt::imaging::testing {

using Picture = std::vector<std::string>;

// A new bitmap of the picture at 1 (no palette: 1 black), 4, 8 or 24 bits
// (no palette: grey levels, '#' 0).
inline BITMAPHANDLE BitmapOf(const Picture& rows, int bits_per_pixel = 1) {
  BITMAPHANDLE b;
  // The first row sets the width, so a picture needs at least one row, and no row may be longer
  // than the first.
  L_InitBitmap(&b, static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), bits_per_pixel);
  L_AllocateBitmap(&b, 1);
  // Starts all white, so the loop has only the '#' pixels to change.
  L_FillBitmap(&b, zt::ui::RGB(255, 255, 255));
  L_AccessBitmap(&b);
  std::vector<unsigned char> row(static_cast<size_t>(b.BytesPerLine));
  for (size_t y = 0; y < rows.size(); ++y) {
    // Reads the white row back before marking it; otherwise marks from the row above would stay in
    // the buffer.
    L_GetBitmapRow(&b, row.data(), static_cast<int>(y), b.BytesPerLine);
    for (size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] != '#') continue;
      // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. Here black sets a bit,
      // while at the deeper depths it clears the pixel to 0; at 4 bits x = 3 clears the low half
      // of byte 1.
      if (bits_per_pixel == 1) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      else if (bits_per_pixel == 4) row[x / 2] &= static_cast<unsigned char>(x % 2 ? 0xF0 : 0x0F);
      else if (bits_per_pixel == 8) row[x] = 0;
      else if (bits_per_pixel == 24) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 0;
    }
    L_PutBitmapRow(&b, row.data(), static_cast<int>(y), b.BytesPerLine);
  }
  L_ReleaseBitmap(&b);
  // The caller receives the allocated pixels with the handle and has to call L_FreeBitmap.
  return b;
}

// The picture of a bitmap: '#' where a pixel is dark.
inline Picture PictureOf(BITMAPHANDLE& b) {
  Picture rows;
  L_AccessBitmap(&b);
  std::vector<unsigned char> row(static_cast<size_t>(b.BytesPerLine));
  for (int y = 0; y < b.Height; ++y) {
    L_GetBitmapRow(&b, row.data(), y, b.BytesPerLine);
    std::string text;
    for (int x = 0; x < b.Width; ++x) {
      bool dark = false;
      if (b.BitsPerPixel == 1) {
        const bool set = (row[static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
        PALETTEENTRY entry;
        const unsigned value = set ? 1 : 0;
        // With a palette the entry's luminance decides, so a 0 bit can be dark. Without one, or if
        // the entry cannot be read, a set bit is black.
        dark = b.hPalette && zt::ui::GetPaletteEntries(b.hPalette, value, 1, &entry) == 1
                   ? L_Luminance(zt::ui::RGB(entry.peRed, entry.peGreen, entry.peBlue)) < kDarkBelow
                   : set;
      } else if (b.BitsPerPixel == 4) {
        // Even pixels sit in the high half of the byte. The value is taken as a grey level, not
        // looked up in a palette: 7 is dark, 8 is not.
        dark = ((row[static_cast<size_t>(x / 2)] >> (x % 2 ? 0 : 4)) & 0xF) < 8;
      } else if (b.BitsPerPixel == 8) {
        dark = row[static_cast<size_t>(x)] < 128;
      } else if (b.BitsPerPixel == 24) {
        // Looks at the first of the three bytes alone, which is enough for grey pixels, where all
        // three are equal.
        dark = row[static_cast<size_t>(3 * x)] < 128;
      }
      text += dark ? '#' : '.';
    }
    rows.push_back(text);
  }
  L_ReleaseBitmap(&b);
  return rows;
}

// An asymmetric 13 by 7 picture: every transform of it differs.
inline const Picture kFixture = {
    "##...........",
    "#.#..........",
    "#..#.........",
    "####.......#.",
    "...........##",
    ".....#.....#.",
    "...........#.",
};

}  // namespace zt::imaging::testing

#endif
