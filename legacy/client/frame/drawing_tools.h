// The drawing tools of the fax view: each palette entry's tool holds the two
// points of the shape being drawn in page pixels, the pen width and the
// zoom and scroll that map page pixels to window pixels. A tool draws its
// shape as a frame in the window (Draw, with the caller's pen, brush and
// raster operation), paints it into the page (PaintBitmap, on a drawing
// surface of the page bitmap) and marks the window area it covers for
// repainting (Invalidate).
//
// Every PaintBitmap draws in page pixels on a surface of the page as the
// window shows it (row 0 the top, ink black), so a stroke, shape or fill
// lands where the pointer made it.
#ifndef ZT_LEGACY_CLIENT_FRAME_DRAWING_TOOLS_H
#define ZT_LEGACY_CLIENT_FRAME_DRAWING_TOOLS_H

#include "platform/ui/dialog/gdi.h"

namespace zt::client {

using zt::ui::COLORREF;
using zt::ui::HDC;
using zt::ui::HWND;
using zt::ui::RECT;
using zt::ui::UINT;

// Palette ids of the tools.
inline constexpr UINT ID_ERASER_TOOL = 119;
inline constexpr UINT ID_LINE_TOOL = 120;
inline constexpr UINT ID_ELLIPSE_TOOL = 121;
inline constexpr UINT ID_FILL_TOOL = 122;
inline constexpr UINT ID_PEN_TOOL = 123;
inline constexpr UINT ID_RECT_TOOL = 124;
inline constexpr UINT ID_ROUNDRECT_TOOL = 125;
inline constexpr UINT ID_SELECT_TOOL = 126;
inline constexpr UINT ID_TEXT_TOOL = 127;

// Indexes of the view's four widths (m_ToolSizes).
inline constexpr int kPenSize = 0;
inline constexpr int kLineSize = 1;
inline constexpr int kRectSize = 2;
inline constexpr int kEllipseSize = 3;

class CBasetool {
 public:
  CBasetool() = default;
  explicit CBasetool(int width) : m_nWidth(width) {}
  virtual ~CBasetool() = default;
  CBasetool(const CBasetool&) = default;
  CBasetool& operator=(const CBasetool&) = default;

  // The shape in window pixels with the context's pen, brush and operation.
  virtual void Draw(HDC window_dc) { (void)window_dc; }
  // The shape in page pixels onto a drawing surface of the page.
  virtual void PaintBitmap(HDC page_dc) { (void)page_dc; }
  // The window area the shape covers marked for repainting.
  virtual void Invalidate(HWND view) { (void)view; }

  // Page pixels to window pixels: the offset plus trunc(v * scale) / 100.
  int WindowX(int x) const;
  int WindowY(int y) const;
  // Window pixels to page pixels: trunc((w - offset) * 100 / scale); 0
  // while the tool has no scale yet.
  int PageX(int window_x) const;
  int PageY(int window_y) const;

  int GetPageWidth() const;
  int GetPageHeight() const;
  int GetWindowWidth() const;
  int GetWindowHeight() const;
  int MinX() const;
  int MaxX() const;
  int MinY() const;
  int MaxY() const;
  // The smaller to the larger of the two points on each axis.
  RECT GetPageRect() const;
  RECT GetWindowRect() const;
  // A scroll step of the view moves the page under the window.
  void SubXOffset(int d) { m_nXOffset -= d; }
  void SubYOffset(int d) { m_nYOffset -= d; }

  int m_nPageHeight = 0;
  int m_nPageWidth = 0;
  int m_nWidth = 1;
  int xAnchor = -1;
  int yAnchor = -1;
  int xRight = -1;
  int yBottom = -1;
  float m_fScale = 0;
  int m_nYOffset = 0;
  int m_nXOffset = 0;

 protected:
  // The box of the two window points grown outward by h on every side.
  RECT GrownBox(int h) const;
};

class CLineTool : public CBasetool {
 public:
  using CBasetool::CBasetool;
  void Draw(HDC window_dc) override;
  void PaintBitmap(HDC page_dc) override;
  void Invalidate(HWND view) override;

 protected:
  // The band of the segment grown by the half width, repainted at once.
  void InvalidateBand(HWND view, int least_half_width) const;
};

// Free-hand strokes, painted segment by segment while the button is down;
// no frame.
class CPenTool : public CLineTool {
 public:
  using CLineTool::CLineTool;
  void Draw(HDC) override {}
  void Invalidate(HWND view) override;
};

class CEraserTool : public CPenTool {
 public:
  CEraserTool() : CPenTool(20) {}
};

class CRectTool : public CBasetool {
 public:
  using CBasetool::CBasetool;
  CRectTool() = default;
  explicit CRectTool(const CBasetool& from) : CBasetool(from) {}
  void Draw(HDC window_dc) override;
  void PaintBitmap(HDC page_dc) override;
  void Invalidate(HWND view) override;
};

class CRoundRectTool : public CRectTool {
 public:
  using CRectTool::CRectTool;
  void Draw(HDC window_dc) override;
  void PaintBitmap(HDC page_dc) override;

  // The corner ellipse: window pixels in the frame, page pixels in the page.
  int m_nCornerWidth = 10;
  int m_nCornerHeight = 10;
};

class CEllipseTool : public CBasetool {
 public:
  using CBasetool::CBasetool;
  void Draw(HDC window_dc) override;
  void PaintBitmap(HDC page_dc) override;
  void Invalidate(HWND view) override;
};

// The paint bucket: black up to black, whatever the pen colour.
class CFillTool : public CBasetool {
 public:
  CFillTool() : CBasetool(1) {}
  void PaintBitmap(HDC page_dc) override;
  void Invalidate(HWND view) override;
};

// The selection rectangle, the text tool's rectangle and a paste's place:
// a frame only, never painted into the page.
class CSelectTool : public CRectTool {
 public:
  CSelectTool() : CRectTool(1) {}
  void PaintBitmap(HDC) override {}
  void Invalidate(HWND view) override;
};

// A dragged selection or paste: a copy of the current tool whose anchor is
// the grab point and whose second point follows the pointer.
class CMovetool : public CRectTool {
 public:
  CMovetool() = default;
  explicit CMovetool(const CBasetool& from) : CRectTool(from) {}
  void Invalidate(HWND view) override;
};

// A new tool of the palette id, its width taken from the view's widths
// (pen, line, rectangle, ellipse); a plain CBasetool for another id. The
// caller sets the offsets and the page size.
CBasetool* MakeTool(UINT tool_id, const int sizes[4]);

// The current drawing tool, one for every fax view; null when none.
extern CBasetool* g_pTool;

}  // namespace zt::client

#endif
