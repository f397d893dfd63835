// A 1-bit bitmap in its own memory context for drawing tests, read back as
// rows of '#' (black) and '.' (white).
#ifndef ZT_TESTS_PLATFORM_UI_DIALOG_PAGE_H
#define ZT_TESTS_PLATFORM_UI_DIALOG_PAGE_H

#include <string>
#include <vector>

#include "platform/ui/dialog/gdi.h"

namespace zt::ui {

inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 1-bit bitmap in its own memory context, white at first.
class Page {
 public:
  Page(int width, int height) : dc(CreateCompatibleDC(nullptr)) {
    std::vector<unsigned char> white(static_cast<size_t>((width + 15) / 16 * 2 * height), 0xFF);
    bitmap = CreateBitmap(width, height, 1, 1, white.data());
    previous = SelectObject(dc, bitmap);
  }
  ~Page() {
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The rows as '#' (black) and '.' (white).
  // The bitmap's own pixels, whatever mapping the context has.
  std::vector<std::string> Rows() const {
    const int mode = SetMapMode(dc, MM_TEXT);
    int width = 0, height = 0;
    GetBitmapDimension(bitmap, &width, &height);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) row += GetPixel(dc, x, y) == kBlack ? '#' : '.';
      rows.push_back(row);
    }
    SetMapMode(dc, mode);
    return rows;
  }
  void Draw(const std::vector<std::string>& rows) {
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x)
        SetPixel(dc, static_cast<int>(x), static_cast<int>(y), rows[y][x] == '#' ? kBlack : kWhite);
  }
  HDC dc;
  HBITMAP bitmap;
  HBITMAP previous;
};

}  // namespace zt::ui

#endif
