#include "legacy/client/frame/page_surface.h"

#include "legacy/client/shared/page_bitmap.h"

namespace zt::client {

zt::ui::HDC OpenPageSurface(zt::imaging::BITMAPHANDLE* page) {
  if (!page) return nullptr;
  // A second record over the same rows: read from the last one up, and
  // through the palette that makes the page's 0 black.
  zt::imaging::BITMAPHANDLE view = *page;
  view.ViewPerspective = zt::imaging::VIEW_BOTTOM_UP;
  view.hPalette = CreateWBPalette();
  if (!view.hPalette) return nullptr;
  const zt::ui::HDC surface = zt::imaging::L_CreateLeadDC(&view);
  zt::ui::DeleteObject(view.hPalette);
  return surface;
}

}  // namespace zt::client
