/*
 * Converts between the stored page and an upright picture with the same flip and inversion in both
 * directions.
 */
#include "legacy/client/frame/page_form.h"

#include "legacy/client/shared/page_bitmap.h"

namespace zt::client {

using namespace zt::imaging;

int PageFromPicture(BITMAPHANDLE* page, BITMAPHANDLE* picture, int width, int height) {
  // Without a palette a set bit is black, so a resize keeps thin strokes.
  BITMAPHANDLE mono{};
  // The work is done on a separate record, so a failure here leaves the caller's page unwritten.
  if (L_ColorResolution(&mono, picture, 1, nullptr, 0) != SUCCESS) return 0;
  if (width > 0 && height > 0 && (mono.Width != width || mono.Height != height)) L_ResizeBitmap(&mono, width, height);
  L_FlipBitmap(&mono);
  L_InvertBitmap(&mono);
  mono.hPalette = CreateBWPalette();
  if (mono.hPalette) mono.Flags |= BITMAP_OWNS_PALETTE;
  *page = mono;
  return 1;
}

int PictureFromPage(BITMAPHANDLE* picture, BITMAPHANDLE* page) {
  *picture = BITMAPHANDLE{};
  L_AccessBitmap(page);
  const int copied = L_CopyBitmap(picture, page);
  // Released before the result is looked at, so a failed copy does not leave the page locked.
  L_ReleaseBitmap(page);
  if (copied != SUCCESS) return 0;
  L_FlipBitmap(picture);
  L_InvertBitmap(picture);
  return 1;
}

}  // namespace zt::client
