// Regions: sets of client pixels made from rectangles, ellipses and
// polygons, and the invalidation of exactly those pixels.
#include <QPolygon>
#include <algorithm>
#include <unordered_set>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/gdi_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

// Holds the live handles, so that a stale or foreign pointer is recognised without being read. The
// set is never freed, which keeps it usable during program exit.
std::unordered_set<HRGN>& Regions() {
  static auto* regions = new std::unordered_set<HRGN>;
  return *regions;
}

HRGN NewRegion(QRegion pixels) {
  auto* region = new HRGN__{std::move(pixels)};
  Regions().insert(region);
  return region;
}

// A box of corners, right and bottom outside, whichever way round.
QRect BoxOf(int left, int top, int right, int bottom) {
  // Clamping comes before the subtraction, so a side is at most twice kFarthest. Corners given as
  // 10 and 4 are then swapped to 4 and 10, a width of 6.
  left = std::clamp(left, -kFarthest, kFarthest), right = std::clamp(right, -kFarthest, kFarthest);
  top = std::clamp(top, -kFarthest, kFarthest), bottom = std::clamp(bottom, -kFarthest, kFarthest);
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace

bool IsRegion(HRGN region) { return region && Regions().count(region) != 0; }

}  // namespace dlg

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return dlg::NewRegion(QRegion(dlg::BoxOf(left, top, right, bottom)));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  const QRect box = dlg::BoxOf(left, top, right, bottom);
  return dlg::NewRegion(box.isEmpty() ? QRegion() : QRegion(box, QRegion::Ellipse));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fill_mode) {
  if (!points || count < 3 || (fill_mode != ALTERNATE && fill_mode != WINDING)) return nullptr;
  QPolygon polygon;
  for (int i = 0; i < count; ++i)
    polygon << QPoint(std::clamp<LONG>(points[i].x, -dlg::kFarthest, dlg::kFarthest),
                      std::clamp<LONG>(points[i].y, -dlg::kFarthest, dlg::kFarthest));
  return dlg::NewRegion(QRegion(polygon, fill_mode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

BOOL DeleteObject(HRGN region) {
  if (!dlg::IsRegion(region)) return FALSE;
  // The handle is forgotten before it is freed, so a second call with it gives FALSE as long as no
  // new region has taken its address.
  dlg::Regions().erase(region);
  delete region;
  return TRUE;
}

BOOL PtInRegion(HRGN region, int x, int y) {
  return dlg::IsRegion(region) && region->pixels.contains(QPoint(x, y)) ? TRUE : FALSE;
}

// An unknown handle gives ERROR and leaves the box untouched; an empty region zeroes it and gives
// NULLREGION. One rectangle is SIMPLEREGION, while an L shape, which needs two, is COMPLEXREGION.
int GetRgnBox(HRGN region, RECT* box) {
  if (!dlg::IsRegion(region)) return ERROR;
  const QRect bounds = region->pixels.boundingRect();
  if (box) *box = bounds.isEmpty() ? RECT{} : dlg::RectOf(bounds);
  if (region->pixels.isEmpty()) return NULLREGION;
  return region->pixels.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
  if (!dlg::WndOf(hwnd)) return FALSE;
  if (region && !dlg::IsRegion(region)) return FALSE;
  if (!region) return InvalidateRect(hwnd, nullptr, erase);
  // A window without a surface has nothing to mark, and the call still succeeds.
  if (dlg::Surface* surface = dlg::SurfaceOf(hwnd)) surface->Invalidate(region->pixels, erase != FALSE);
  return TRUE;
}

}  // namespace zt::ui
