// The toolkit side of drawing, for the dialect's own files: the objects
// behind the handles, the window surfaces painting lands on, and the
// contexts over a surface or a 1-bit bitmap.
#ifndef ZT_PLATFORM_UI_DIALOG_GDI_INTERNAL_H
#define ZT_PLATFORM_UI_DIALOG_GDI_INTERNAL_H
#pragma GCC visibility push(default)

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog/bitmap_internal.h"
#include "platform/ui/dialog/gdi.h"
#include "platform/ui/dialog/palettes.h"

namespace zt::ui {

struct HBRUSH__ {
  COLORREF colour = 0;
  bool hollow = false;
  bool stock = false;
};

struct HPEN__ {
  int style = PS_SOLID;
  int width = 1;
  COLORREF colour = 0;
  bool stock = false;
};

namespace dlg {
class Surface;
class PrinterJob;
}

// A context. The colours a WM_CTLCOLOR handler sets live here too; only
// contexts made by GetDC, BeginPaint and CreateCompatibleDC draw.
struct HDC__ {
  bool text_set = false;
  COLORREF text = 0;
  bool background_set = false;
  COLORREF background = 0xFFFFFF;
  int mode = OPAQUE;

  enum class Kind { None, Window, Memory, Printer };
  Kind kind = Kind::None;
  HWND hwnd = nullptr;
  QPointer<dlg::Surface> surface;    // a window's surface; null: drawing shows nowhere
  QImage detached;                   // what a window without a surface draws on
  HBITMAP bitmap = nullptr;          // a memory context's bitmap
  HBITMAP own_bitmap = nullptr;      // one made for the context, deleted with it
  std::shared_ptr<dlg::PrinterJob> printer;  // a printer context's printer and job
  bool painting = false;             // made by BeginPaint
  bool clipped = false;              // made by BeginPaint: only the update region
  QRegion clip;
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HPALETTE palette = nullptr;  // null: the stock palette
  int rop2 = R2_COPYPEN;
  int stretch = BLACKONWHITE;
  int fill_mode = ALTERNATE;
  POINT position;
  // The mapping from logical coordinates to the context's pixels.
  int map_mode = MM_TEXT;
  POINT window_origin, viewport_origin;
  SIZE window_extent{1, 1}, viewport_extent{1, 1};
};

struct HRGN__ {
  QRegion pixels;
};

namespace dlg {

// The farthest coordinate a context takes.
inline constexpr int kFarthest = 1 << 27;

bool IsBrush(HBRUSH brush);
bool IsRegion(HRGN region);

// A logical point of the context as its pixel, by its mapping mode.
QPoint DevicePoint(HDC dc, LONG x, LONG y);
// Logical corners to device corners; the box may turn over when an extent
// is negative, so the caller normalises what it needs to.
void DeviceCorners(HDC dc, int& left, int& top, int& right, int& bottom);
// A logical origin and size (blits) as device ones, the size keeping its sign.
void DeviceSpan(HDC dc, int& x, int& y, int& width, int& height);
bool IsPen(HPEN pen);
bool IsFont(HFONT font);
bool IsPalette(HPALETTE palette);
HPALETTE StockPalette();
// A context gives up its palette (freed or selecting another).
void DropPalette(HDC dc);
// The contexts made by GetDC, BeginPaint and CreateCompatibleDC.
bool IsDrawingDc(HDC dc);
// Those, and a context lent to a WM_CTLCOLOR handler while it is asked.
bool IsLiveDc(HDC dc);
class LentDc {
 public:
  explicit LentDc(HDC dc);
  ~LentDc();
  LentDc(const LentDc&) = delete;
  LentDc& operator=(const LentDc&) = delete;

 private:
  HDC dc_;
};
// A window's context (BeginPaint's when painting), and its end.
HDC MakeWindowDc(HWND hwnd, bool painting);
void FreeWindowDc(HDC dc);
// A printer context without its printer yet.
HDC MakePrinterDc();
// What the context draws with now: a deleted object falls back to the
// default one.
HPEN PenOf(HDC dc);
HBRUSH BrushOf(HDC dc);
HFONT FontOfDc(HDC dc);

// The retained pixels of a window that paints itself (registered window
// classes, views): WM_PAINT draws into it, the toolkit shows it.
class Surface : public QWidget {
 public:
  Surface(QWidget* parent, HBRUSH background);
  QImage& Pixels() { return pixels_; }
  HBRUSH Background() const { return background_; }
  // Adds to the update region and asks for WM_PAINT once idle.
  void Invalidate(const QRegion& region, bool erase);
  void Validate(const QRegion& region);
  const QRegion& UpdateRegion() const { return update_; }
  bool ErasePending() const { return erase_; }
  void ClearErase() { erase_ = false; }
  // BeginPaint ran for the WM_PAINT being sent.
  void MarkPainted() { painted_ = true; }
  // WM_PAINT when the update region is not empty; a window that does not
  // paint is taken as painted.
  void PaintNow();
  // Shows what changed on the surface.
  void Shown(const QRect& rect) { update(rect); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void RequestPaint();
  QImage pixels_;
  HBRUSH background_;
  QRegion update_;
  bool erase_ = false;
  bool requested_ = false;
  bool painted_ = false;
};

// The surface of a window; null for a window that has none.
Surface* SurfaceOf(HWND hwnd);
// A window without a surface (a dialog, a control) painted with its
// controls at once, once the display shows it.
void PaintWithControlsNow(QWidget* widget);
// The background brush of a registered class; null when it has none.
HBRUSH ClassBackground(const std::string& class_name);

// A context's drawing area as pixels: a window's surface, a bitmap.
QRect AreaOf(HDC dc);
// The pixels of the area's rectangle (clipped to the area): colours, or
// 0x000000 and 0xFFFFFF for the bits of a bitmap.
QImage ReadPixels(HDC dc, const QRect& rect);
// Writes them back where BeginPaint's region allows and shows a window's.
void WritePixels(HDC dc, const QRect& rect, const QImage& pixels);
// Whether the context draws on a 1-bit bitmap.
bool IsMono(HDC dc);

// 0x00BBGGRR to the toolkit's 0xRRGGBB and back.
inline unsigned RgbOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ColourRefOf(unsigned rgb) {
  return static_cast<COLORREF>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}
// The nearer of black and white, for a 1-bit destination.
inline unsigned MonoOf(unsigned rgb) {
  const unsigned r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return (r * 30 + g * 59 + b * 11) / 100 >= 128 ? 0xFFFFFF : 0x000000;
}

}  // namespace dlg
}  // namespace zt::ui

#pragma GCC visibility pop
#endif
