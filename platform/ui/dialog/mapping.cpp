// Mapping modes and what a device is: logical coordinates to a context's
// pixels, and the screen's, a bitmap's or a printer's size and depth.
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/ui/dialog/gdi_internal.h"
#include "platform/ui/dialog/printer_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

// The scale of one axis, viewport over window extent.
struct Scale {
  // The defaults leave an axis unscaled, which is what MM_TEXT returns.
  double x = 1, y = 1;
};

// Device pixels per logical unit: a window extent of 200 over a viewport extent of 100 gives 0.5.
// A negative extent on one side gives a negative scale, which turns that axis round. A window
// extent of zero counts as scale 1, so nothing is divided by zero.
Scale ScaleOf(HDC dc) {
  Scale s;
  if (dc->map_mode == MM_TEXT) return s;
  const SIZE& w = dc->window_extent;
  const SIZE& v = dc->viewport_extent;
  s.x = w.cx ? static_cast<double>(v.cx) / w.cx : 1;
  s.y = w.cy ? static_cast<double>(v.cy) / w.cy : 1;
  if (dc->map_mode == MM_ISOTROPIC) {
    // One scale for both axes, the smaller; each keeps its direction.
    const double m = std::min(std::abs(s.x), std::abs(s.y));
    // With scales 2 and -0.5 the smaller size is 0.5, so x becomes 0.5 and y stays -0.5.
    s.x = std::copysign(m, s.x);
    s.y = std::copysign(m, s.y);
  }
  return s;
}

// The subtraction is done in double, so distant coordinates do not overflow. The scaled distance
// is rounded to a whole pixel, halves away from zero, before the viewport origin is added: v 15,
// from 10, scale 0.5 and to 3 give 2.5, rounded to 3, and then 6. The clamp must come before the
// cast to int.
int Mapped(LONG v, LONG from, double scale, LONG to) {
  const double device = std::llround((static_cast<double>(v) - from) * scale) + static_cast<double>(to);
  return static_cast<int>(std::clamp<double>(device, -kFarthest, kFarthest));
}

}  // namespace

QPoint DevicePoint(HDC dc, LONG x, LONG y) {
  if (dc->map_mode == MM_TEXT)
    return QPoint(static_cast<int>(std::clamp<LONG>(x - dc->window_origin.x + dc->viewport_origin.x, -kFarthest, kFarthest)),
                  static_cast<int>(std::clamp<LONG>(y - dc->window_origin.y + dc->viewport_origin.y, -kFarthest, kFarthest)));
  const Scale s = ScaleOf(dc);
  return QPoint(Mapped(x, dc->window_origin.x, s.x, dc->viewport_origin.x),
                Mapped(y, dc->window_origin.y, s.y, dc->viewport_origin.y));
}

// The corners are mapped one by one and not sorted: under a negative scale left can end up greater
// than right.
void DeviceCorners(HDC dc, int& left, int& top, int& right, int& bottom) {
  const QPoint a = DevicePoint(dc, left, top), b = DevicePoint(dc, right, bottom);
  left = a.x(), top = a.y(), right = b.x(), bottom = b.y();
}

// The size is the distance between two mapped corners, not the size times the scale, so
// neighbouring spans meet without gap or overlap. At scale 0.5 from origin 0, x 0 with width 3
// covers pixels 0 to 2, and x 3 with width 3 covers 2 to 3.
void DeviceSpan(HDC dc, int& x, int& y, int& width, int& height) {
  const QPoint a = DevicePoint(dc, x, y);
  const QPoint b = DevicePoint(dc, static_cast<LONG>(x) + width, static_cast<LONG>(y) + height);
  x = a.x(), y = a.y(), width = b.x() - a.x(), height = b.y() - a.y();
}

}  // namespace dlg

int SetMapMode(HDC dc, int mode) {
  if (!dlg::IsDrawingDc(dc) || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
  return std::exchange(dc->map_mode, mode);
}

int GetMapMode(HDC dc) { return dlg::IsDrawingDc(dc) ? dc->map_mode : 0; }

namespace {

// MM_TEXT keeps its extents at 1 by 1; the other modes take them, a zero
// extent refused.
BOOL SetExtent(HDC dc, SIZE HDC__::*extent, int x, int y, SIZE* previous) {
  if (!dlg::IsDrawingDc(dc)) return FALSE;
  if (previous) *previous = dc->*extent;
  // The call succeeds but stores nothing, so the mode has to be set before the extents. The
  // previous extent has been handed out by then, also when a zero is refused below.
  if (dc->map_mode == MM_TEXT) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  dc->*extent = SIZE{x, y};
  return TRUE;
}

// Unlike the extents, origins are stored in MM_TEXT as well, where DevicePoint applies them as a
// plain shift.
BOOL SetOrigin(HDC dc, POINT HDC__::*origin, int x, int y, POINT* previous) {
  if (!dlg::IsDrawingDc(dc)) return FALSE;
  if (previous) *previous = dc->*origin;
  dc->*origin = POINT{x, y};
  return TRUE;
}

}  // namespace

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE* previous) { return SetExtent(dc, &HDC__::window_extent, x, y, previous); }
BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE* previous) {
  return SetExtent(dc, &HDC__::viewport_extent, x, y, previous);
}
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) { return SetOrigin(dc, &HDC__::window_origin, x, y, previous); }
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &HDC__::viewport_origin, x, y, previous);
}

// Converts the points in place. A count of zero succeeds, but a null array fails even then.
BOOL LPtoDP(HDC dc, POINT* points, int count) {
  if (!dlg::IsDrawingDc(dc) || !points || count < 0) return FALSE;
  for (int i = 0; i < count; ++i) {
    const QPoint p = dlg::DevicePoint(dc, points[i].x, points[i].y);
    points[i] = POINT{p.x(), p.y()};
  }
  return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!dlg::IsDrawingDc(dc)) return 0;
  if (dc->kind == HDC__::Kind::Printer) return dlg::PrinterCaps(dc, index);
  const bool memory = dc->kind == HDC__::Kind::Memory;
  // The offscreen platform gives one 800 by 800 screen of 32 bits at 96
  // pixels per inch; a real display says its own.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize screen_size = screen ? screen->geometry().size() : QSize(800, 800);
  const int dpi_x = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : 96;
  const int dpi_y = screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
  const QRect area = dlg::AreaOf(dc);
  switch (index) {
    // A memory context reports the size of its own area, yet the resolution below is the screen's
    // for it too.
    case HORZRES: return memory ? area.width() : screen_size.width();
    case VERTRES: return memory ? area.height() : screen_size.height();
    case LOGPIXELSX: return dpi_x > 0 ? dpi_x : 96;
    case LOGPIXELSY: return dpi_y > 0 ? dpi_y : 96;
    case BITSPIXEL: return memory ? 1 : (screen ? screen->depth() : 32);
    case PLANES: return 1;
    default: return 0;
  }
}

}  // namespace zt::ui
