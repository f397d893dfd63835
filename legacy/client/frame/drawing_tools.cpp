// The drawing tools' coordinate rules, shapes and repainted areas.
#include "legacy/client/frame/drawing_tools.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/dialog/framework.h"

namespace zt::client {

using namespace zt::ui;

CBasetool* g_pTool = nullptr;

namespace {

// Half widths of the repainted bands, in single precision and truncated.
int HalfWidth(int width, float scale) {
  // The scale is a percentage and the added 1 is a margin. Width 1 at scale 100 gives 1.5, cut to
  // 1, which InvalidateBand then raises to its caller's minimum.
  return static_cast<int>(static_cast<float>(width) * scale * 0.01F * 0.5F + 1.0F);
}
int BoxHalfWidth(int width, float scale) {
  // Never below 2: width 1 at scale 100 gives exactly 1 and is raised to 2, while width 9 gives 5.
  const int h = static_cast<int>(static_cast<float>(width + 1) * scale * 0.01F * 0.5F);
  return h <= 1 ? 2 : h;
}

void DeleteRegion(HRGN region) {
  if (!DeleteObject(region)) AfxMessageBox(std::string("Error DeleteObject()"));
}

RECT Normalized(const RECT& r) {
  return RECT{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

}  // namespace

// Truncates twice, so the way back is not exact. At scale 50 and offset 0, page 15 becomes 750 /
// 100 = 7, and PageX(7) returns 14.
int CBasetool::WindowX(int x) const { return m_nXOffset + static_cast<int>(static_cast<float>(x) * m_fScale) / 100; }
int CBasetool::WindowY(int y) const { return m_nYOffset + static_cast<int>(static_cast<float>(y) * m_fScale) / 100; }

int CBasetool::PageX(int window_x) const {
  // A new tool's scale is 0 until it is set; this guard keeps the division below from running with
  // it.
  if (m_fScale <= 0) return 0;
  return static_cast<int>(static_cast<float>((window_x - m_nXOffset) * 100) / m_fScale);
}
int CBasetool::PageY(int window_y) const {
  if (m_fScale <= 0) return 0;
  return static_cast<int>(static_cast<float>((window_y - m_nYOffset) * 100) / m_fScale);
}

int CBasetool::GetPageWidth() const { return std::abs(xRight - xAnchor); }
int CBasetool::GetPageHeight() const { return std::abs(yBottom - yAnchor); }
int CBasetool::GetWindowWidth() const { return std::abs(WindowX(xRight) - WindowX(xAnchor)); }
int CBasetool::GetWindowHeight() const { return std::abs(WindowY(yBottom) - WindowY(yAnchor)); }
int CBasetool::MinX() const { return std::min(xAnchor, xRight); }
int CBasetool::MaxX() const { return std::max(xAnchor, xRight); }
int CBasetool::MinY() const { return std::min(yAnchor, yBottom); }
int CBasetool::MaxY() const { return std::max(yAnchor, yBottom); }
RECT CBasetool::GetPageRect() const { return RECT{MinX(), MinY(), MaxX(), MaxY()}; }
// Sorting in page pixels is enough: with a positive scale the mapping keeps the order, so left and
// top stay the smaller edges.
RECT CBasetool::GetWindowRect() const {
  return RECT{WindowX(MinX()), WindowY(MinY()), WindowX(MaxX()), WindowY(MaxY())};
}

RECT CBasetool::GrownBox(int h) const {
  // The signs push each point away from the other, so the box keeps the drawing direction and may
  // have left greater than right. Window points 50 and 20 with h 3 give left 53 and right 17.
  // Equal points still give a box 2h wide.
  const int sx = xRight > xAnchor ? 1 : -1;
  const int sy = yAnchor < yBottom ? 1 : -1;
  return RECT{WindowX(xAnchor) - h * sx, WindowY(yAnchor) - h * sy, WindowX(xRight) + h * sx,
              WindowY(yBottom) + h * sy};
}

// Line.
void CLineTool::Draw(HDC dc) {
  MoveToEx(dc, WindowX(xAnchor), WindowY(yAnchor), nullptr);
  LineTo(dc, WindowX(xRight), WindowY(yBottom));
}

void CLineTool::PaintBitmap(HDC dc) {
  MoveToEx(dc, xAnchor, yAnchor, nullptr);
  LineTo(dc, xRight, yBottom);
}

void CLineTool::InvalidateBand(HWND view, int least) const {
  int h = HalfWidth(m_nWidth, m_fScale);
  if (h < least) h = least;
  const RECT box = GrownBox(h);
  // The corners run round the upright box of both points, so a diagonal segment repaints its whole
  // bounding box.
  const POINT corners[4] = {
      {box.left, box.top}, {box.left, box.bottom}, {box.right, box.bottom}, {box.right, box.top}};
  HRGN band = CreatePolygonRgn(corners, 4, WINDING);
  InvalidateRgn(view, band, FALSE);
  // Repaints now instead of waiting for the next paint message, so a stroke shows while it is
  // being drawn.
  UpdateWindow(view);
  if (band) DeleteRegion(band);
}

void CLineTool::Invalidate(HWND view) { InvalidateBand(view, 2); }

// Pen and eraser.
void CPenTool::Invalidate(HWND view) { InvalidateBand(view, 3); }

// Rectangles.
void CRectTool::Draw(HDC dc) { Rectangle(dc, WindowX(xAnchor), WindowY(yAnchor), WindowX(xRight), WindowY(yBottom)); }

void CRectTool::PaintBitmap(HDC dc) { Rectangle(dc, xAnchor, yAnchor, xRight, yBottom); }

void CRectTool::Invalidate(HWND view) {
  const int h = BoxHalfWidth(m_nWidth, m_fScale);
  // The growth below needs sorted edges, which GetWindowRect delivers and GrownBox does not.
  const RECT w = GetWindowRect();
  const RECT grown{w.left - h, w.top - h, w.right + h, w.bottom + h};
  InvalidateRect(view, &grown, FALSE);
}

void CRoundRectTool::Draw(HDC dc) {
  RoundRect(dc, WindowX(xAnchor), WindowY(yAnchor), WindowX(xRight), WindowY(yBottom), m_nCornerWidth,
            m_nCornerHeight);
}

void CRoundRectTool::PaintBitmap(HDC dc) {
  RoundRect(dc, xAnchor, yAnchor, xRight, yBottom, m_nCornerWidth, m_nCornerHeight);
}

// Ellipse.
void CEllipseTool::Draw(HDC dc) { Ellipse(dc, WindowX(xAnchor), WindowY(yAnchor), WindowX(xRight), WindowY(yBottom)); }

void CEllipseTool::PaintBitmap(HDC dc) { Ellipse(dc, xAnchor, yAnchor, xRight, yBottom); }

void CEllipseTool::Invalidate(HWND view) {
  // GrownBox may return swapped edges when the shape was drawn leftward or upward; they are sorted
  // before the region is built.
  const RECT box = Normalized(GrownBox(HalfWidth(m_nWidth, m_fScale)));
  HRGN area = CreateEllipticRgn(box.left, box.top, box.right, box.bottom);
  if (!area) {
    AfxMessageBox(std::string("Error CreateEllipticRgn"));
    return;
  }
  InvalidateRgn(view, area, TRUE);
  UpdateWindow(view);
  DeleteRegion(area);
}

// Fill.
void CFillTool::PaintBitmap(HDC dc) {
  const COLORREF black = RGB(0, 0, 0);
  HBRUSH brush = CreateSolidBrush(black);
  HBRUSH previous = SelectObject(dc, brush);
  // Filling starts at the second point and spreads until it meets black. A start point that is
  // already black therefore fills nothing.
  ExtFloodFill(dc, xRight, yBottom, black, FLOODFILLBORDER);
  // The brush must leave the context before it is deleted, since GDI does not delete an object
  // that is still selected.
  SelectObject(dc, previous);
  DeleteObject(static_cast<HGDIOBJ>(brush));
}

// How far a fill spreads is not known from the tool's points, so the whole view is repainted.
void CFillTool::Invalidate(HWND view) { InvalidateRect(view, nullptr, FALSE); }

// Selection.
void CSelectTool::Invalidate(HWND view) {
  const RECT r = GetWindowRect();
  InvalidateRect(view, &r, FALSE);
}

// Move.
void CMovetool::Invalidate(HWND view) {
  const RECT r{WindowX(xAnchor), WindowY(yAnchor), WindowX(xRight), WindowY(yBottom)};
  InvalidateRect(view, &r, FALSE);
}

// The result comes from new and is never null; whoever calls this owns it. The eraser, fill and
// selection tools ignore the sizes, and both rectangle tools share one width.
CBasetool* MakeTool(UINT tool_id, const int sizes[4]) {
  switch (tool_id) {
    case ID_ERASER_TOOL:
      return new CEraserTool;
    case ID_LINE_TOOL:
      return new CLineTool(sizes[kLineSize]);
    case ID_ELLIPSE_TOOL:
      return new CEllipseTool(sizes[kEllipseSize]);
    case ID_FILL_TOOL:
      return new CFillTool;
    case ID_PEN_TOOL:
      return new CPenTool(sizes[kPenSize]);
    case ID_RECT_TOOL:
      return new CRectTool(sizes[kRectSize]);
    case ID_ROUNDRECT_TOOL:
      return new CRoundRectTool(sizes[kRectSize]);
    case ID_SELECT_TOOL:
    case ID_TEXT_TOOL:
      return new CSelectTool;
    default:
      return new CBasetool;
  }
}

}  // namespace zt::client
