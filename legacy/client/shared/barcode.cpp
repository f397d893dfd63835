/*
 * Draws a number as an Interleaved 2 of 5 barcode and adds two lines of text below it. The first
 * function checks and pads the digits, has them turned into a list of bars and spaces, and paints
 * the bars into a new bitmap. The second copies that bitmap into a larger picture, centres the
 * user id and the caption beneath it and converts the result to a BITMAPHANDLE.
 */
#include "legacy/client/shared/barcode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_pixels.h"
#include "legacy/rpcclasses/ttrace.h"

namespace {

// The five elements of each digit, 1 wide.
constexpr const char* kDigitElements[10] = {"00110", "10001", "01001", "11000", "00101",
                                            "10100", "01100", "00011", "10010", "01010"};

int ElementWidth(char wide) { return wide == '1' ? kBarcodeWide : kBarcodeNarrow; }

// Bars and spaces from the left: true for a bar, the widths in pixels.
struct Element {
  bool bar;
  int width;
};

// Needs an even count of characters from '0' to '9': each is used as a table index, and an odd
// last one would be left out. Four digits give 4 + 2 * 10 + 3 = 27 elements.
std::vector<Element> Elements(const std::string& digits) {
  std::vector<Element> elements;
  // The start: narrow bar, space, bar, space.
  for (int i = 0; i < 4; ++i) elements.push_back({i % 2 == 0, kBarcodeNarrow});
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    // The first digit of a pair makes the bars, the second the spaces.
    const char* bars = kDigitElements[digits[i] - '0'];
    // For the pair "12" the bars follow "10001" and the spaces "01001", so the pair starts with a
    // wide bar, a narrow space, a narrow bar and a wide space.
    const char* spaces = kDigitElements[digits[i + 1] - '0'];
    for (int k = 0; k < 5; ++k) {
      elements.push_back({true, ElementWidth(bars[k])});
      elements.push_back({false, ElementWidth(spaces[k])});
    }
  }
  // The stop: wide bar, narrow space, narrow bar.
  elements.push_back({true, kBarcodeWide});
  elements.push_back({false, kBarcodeNarrow});
  elements.push_back({true, kBarcodeNarrow});
  return elements;
}

// The line's text drawn centred at row y of the picture.
void DrawCentred(Bitmap* picture, int32_t y, const char* text) {
  // The picture is made wider than its longest line, so the left edge does not become negative.
  const int32_t width = bm_GetTextWidth(kBarcodeFontSize, 0, 0, text);
  bm_DrawText(picture, (picture->width - width) / 2, y, kBarcodeFontSize, 0, 0, text);
}

}  // namespace

Bitmap* CreateBarcodeBitmapFromString(const char* digits, const char* user_id) {
  (void)user_id;
  ZT_TRACE_METHOD("CreateBarcodeBitmapFromString");
  if (!digits) return nullptr;
  // Reads at most one character more than allowed, enough to notice a text that is too long
  // without running on to its end.
  std::string text(digits, strnlen(digits, kBarcodeMostDigits + 1));
  // For a text of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so everything is
  // erased and the text is refused as empty.
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty() || text.size() > static_cast<std::size_t>(kBarcodeMostDigits) ||
      text.find_first_not_of("0123456789") != std::string::npos)
    return nullptr;
  // The digits are encoded in pairs, so "123" becomes "0123", which keeps its value.
  if (text.size() % 2 != 0) text.insert(text.begin(), '0');
  const std::vector<Element> elements = Elements(text);
  // The quiet zone is counted for both ends; the drawing starts after the left one and leaves the
  // right one blank.
  int32_t width = 2 * kBarcodeQuietZone;
  for (const Element& element : elements) width += element.width;
  Bitmap* page = bm_CreateBitmap(width, kBarcodeHeight);
  if (!page) return nullptr;
  int32_t x = kBarcodeQuietZone;
  for (const Element& element : elements) {
    if (element.bar) {
      for (int32_t y = 0; y < kBarcodeHeight; ++y)
        for (int32_t i = 0; i < element.width; ++i) bm_SetPixelFast(page, x + i, y);
    }
    // Spaces only move x on. The bitmap's width was summed from the same elements, so the last bar
    // ends just before the right quiet zone.
    x += element.width;
  }
  return page;
}

BITMAPHANDLE* ConvertBarcodeToLead(zt::ui::HDC dc, const Bitmap* barcode, const char* user_id, const char* caption) {
  (void)dc;
  ZT_TRACE_METHOD("ConvertBarcodeToLead");
  if (!barcode || barcode->width <= 0 || barcode->height <= 0) return nullptr;
  // A null text becomes an empty line that still takes its height, so the layout stays the same.
  const char* lines[2] = {user_id ? user_id : "", caption ? caption : ""};
  int32_t width = barcode->width;
  int32_t height = barcode->height;
  const int32_t line_height = kFontCellHeight[kBarcodeFontSize];
  for (const char* line : lines) {
    // The picture grows to the widest of the barcode and the two lines, with a gap on both sides
    // of a line.
    width = std::max(width, bm_GetTextWidth(kBarcodeFontSize, 0, 0, line) + 2 * kBarcodeLineGap);
    height += kBarcodeLineGap + line_height;
  }
  // One gap above each line and one below the last: the height is that of the barcode plus three
  // gaps and two line heights, matching the steps of y below.
  height += kBarcodeLineGap;
  Bitmap* picture = bm_CreateBitmap(width, height);
  if (!picture) return nullptr;
  bm_Overlay(picture, (width - barcode->width) / 2, 0, barcode);
  int32_t y = barcode->height + kBarcodeLineGap;
  for (const char* line : lines) {
    DrawCentred(picture, y, line);
    y += line_height + kBarcodeLineGap;
  }
  auto* bitmap = new BITMAPHANDLE{};
  if (!ConvertBmToLead(picture, bitmap, 1)) {
    // On failure the handle is released here and the caller gets null; otherwise the caller owns
    // it.
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}
