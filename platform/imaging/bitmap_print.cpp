// Printing a bitmap: the whole picture scaled into a rectangle of a printer
// context's page.
#include "platform/imaging/imaging.h"
#include "platform/imaging/pixels.h"

namespace zt::imaging {

int L_PrintBitmap(HDC dc, const BITMAPHANDLE* bitmap, const RECT* target) {
  if (!kit::Ready(bitmap)) return ERROR_NO_BITMAP;
  if (!target || target->right <= target->left || target->bottom <= target->top) return ERROR_INV_PARAMETER;
  // Shrinking keeps every black pixel, so thin lines and small print survive.
  const int mode = zt::ui::SetStretchBltMode(dc, zt::ui::BLACKONWHITE);
  if (mode == 0) return ERROR_DEVICE;
  const int rc = L_PaintDC(dc, bitmap, nullptr, nullptr, target, nullptr, zt::ui::SRCCOPY);
  zt::ui::SetStretchBltMode(dc, mode);
  return rc;
}

}  // namespace zt::imaging
