// The fax view's mouse editing: the left button and the mouse moves per
// palette tool, the rubber-band frames inverted on the window, pen and
// eraser strokes through one page surface held from press to release, the
// fill at the press, shapes at the release, the drag of a selection or a
// floating paste with its preview, the text box of the text tool, and the
// pointer's page position in pane 0 of the status bar.
#include <algorithm>
#include <cstdio>
#include <string>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/page_surface.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/mouse.h"

namespace zt::client {

namespace {

// CreateTextEdit gives the box this id and OnCtlColor recognises it by the same id, so the two
// must stay in step.
constexpr UINT kTextBoxId = 100;

// The status texts, formatted for the pane; one for every view.
char g_szStatusText[256];
// Held while a mouse move is handled: a move that arrives meanwhile (in a
// message box's loop, say) is dropped.
bool g_bInMouseMove = false;

// The destructor clears the flag on every way out of OnMouseMove, early returns included. Copying
// is barred because a copy's destructor would clear it while the move is still being handled.
struct MoveGuard {
  MoveGuard() { g_bInMouseMove = true; }
  ~MoveGuard() { g_bInMouseMove = false; }
  MoveGuard(const MoveGuard&) = delete;
  MoveGuard& operator=(const MoveGuard&) = delete;
};

// The casts keep the sign: while the mouse is captured the pointer can be left of or above the
// window. A low word of 0xFFFB thus gives x = -5, not 65531.
POINT PointOf(LPARAM lparam) {
  return POINT{static_cast<std::int16_t>(LOWORD(lparam)), static_cast<std::int16_t>(HIWORD(lparam))};
}

void ShowInPane(const std::string& text) {
  if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) app->m_pMainFrame->SetPaneText(0, text);
}

bool IsStrokeTool(UINT id) { return id == ID_PEN_TOOL || id == ID_ERASER_TOOL; }
bool IsShapeTool(UINT id) {
  return id == ID_LINE_TOOL || id == ID_ELLIPSE_TOOL || id == ID_RECT_TOOL || id == ID_ROUNDRECT_TOOL;
}

// The window delta of a dragged piece: from the grab point to the pointer.
POINT WindowDelta(const CBasetool& move) {
  // The tool holds page coordinates, so each end is converted to window coordinates before
  // subtracting. The result suits window rectangles only; EndDrag works out its own distance in
  // page pixels.
  return POINT{move.WindowX(move.xRight) - move.WindowX(move.xAnchor),
               move.WindowY(move.yBottom) - move.WindowY(move.yAnchor)};
}

RECT Offset(RECT r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

}  // namespace

BOOL CFaxView::OnMouseMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_LBUTTONDOWN:
      OnLButtonDown(static_cast<UINT>(wparam), PointOf(lparam));
      return TRUE;
    case WM_MOUSEMOVE:
      OnMouseMove(static_cast<UINT>(wparam), PointOf(lparam));
      return TRUE;
    case WM_LBUTTONUP:
      OnLButtonUp(static_cast<UINT>(wparam), PointOf(lparam));
      return TRUE;
    default:
      return FALSE;
  }
}

// Every tool that changes the page asks this first. Drawing a selection frame does not, so
// selecting also works on received, sent and other users' documents.
bool CFaxView::PageEditable() const { return m_Pot == topf_desk && !m_bForeignOwner; }

int CFaxView::ZoomStep() const {
  const CFaxDoc* doc = GetDocument();
  return doc ? doc->m_nZoom : 0;
}

// PageLoaded has to be tested first, since the document and its bitmap are dereferenced right
// after it.
bool CFaxView::PageHeld() const { return PageLoaded() && GetDocument()->pBitmap->Height > 0; }

// Only these three flags are reset; the mouse capture, a held stroke surface and a pending paste
// are not touched here.
void CFaxView::ResetDraw() {
  m_bSelectionShown = 0;
  m_bButtonDown = 0;
  m_bMoving = 0;
}

// After a zoom change the frame on the window no longer matches the tool's scale. The flag makes
// the next mouse move skip inverting the old frame, which would otherwise draw a stray one.
void CFaxView::RecalcSelectRect(int step) {
  if (!g_pTool) return;
  g_pTool->m_fScale = ZoomPercent(step);
  m_bSelectRescaled = 1;
}

// All four edges count as inside, unlike PtInRect: with a rectangle from 10 to 20, x = 20 is still
// a hit.
BOOL CFaxView::ClickInSelectRect(POINT point) const {
  if (!g_pTool) return FALSE;
  const RECT r = g_pTool->GetWindowRect();
  return point.x >= r.left && point.x <= r.right && point.y >= r.top && point.y <= r.bottom;
}

// Index 1, white, is also what the eraser paints with. An index outside 0 to 4 gives 0xFFFFFFFF,
// which is no RGB colour.
COLORREF CFaxView::ColorIndexToRGB(int index) {
  constexpr COLORREF kColours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  return index >= 0 && index < 5 ? kColours[index] : static_cast<COLORREF>(-1);
}

// R2_NOT inverts the pixels whatever the pen's colour, so drawing the same frame a second time
// brings the old pixels back. There is one saved state per view: RestoreDrawDC must follow before
// another DC is prepared.
void CFaxView::PrepareSelectDC(HDC dc) {
  m_SavedDCState.savedPen = SelectObject(dc, static_cast<HPEN>(GetStockObject(WHITE_PEN)));
  m_SavedDCState.savedBrush = SelectObject(dc, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
  m_SavedDCState.savedRop = SetROP2(dc, R2_NOT);
}

void CFaxView::PrepareDrawDC(HDC dc, int width) {
  // The tool width is in page pixels and is scaled to the window. At 50 percent a width of 5 gives
  // 2.5, cut to 2; at 10 percent it gives 0.5, cut to 0 and then raised to 1.
  int pen_width = static_cast<int>(ZoomPercent(ZoomStep()) * 0.01F * static_cast<float>(width));
  if (pen_width < 1) pen_width = 1;
  // A pen still held from an earlier preparation is freed before its handle is overwritten, or it
  // would leak.
  if (m_SavedDCState.createdPen) DeleteObject(m_SavedDCState.createdPen);
  m_SavedDCState.createdPen = CreatePen(PS_SOLID, pen_width, ColorIndexToRGB(m_nPenColor));
  m_SavedDCState.savedPen = SelectObject(dc, m_SavedDCState.createdPen);
  m_SavedDCState.savedRop = GetROP2(dc);
  m_SavedDCState.savedBrush = SelectObject(dc, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
  SetROP2(dc, R2_NOT);
  SetBkMode(dc, TRANSPARENT);
}

// Undoes either preparation. The old pen goes back into the DC before the created one is deleted,
// because GDI does not delete a pen that is still selected.
void CFaxView::RestoreDrawDC(HDC dc) {
  if (m_SavedDCState.savedPen) SelectObject(dc, m_SavedDCState.savedPen);
  if (m_SavedDCState.savedBrush) SelectObject(dc, m_SavedDCState.savedBrush);
  m_SavedDCState.savedPen = nullptr;
  m_SavedDCState.savedBrush = nullptr;
  if (m_SavedDCState.createdPen) DeleteObject(m_SavedDCState.createdPen);
  m_SavedDCState.createdPen = nullptr;
  SetROP2(dc, m_SavedDCState.savedRop);
}

HBRUSH CFaxView::OnCtlColor(HWND control, UINT message) {
  if (message == WM_CTLCOLOREDIT && zt::ui::GetDlgCtrlID(control) == static_cast<int>(kTextBoxId))
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  return nullptr;
}

// One segment of a stroke onto the held surface, its band repainted.
void CFaxView::PaintStrokeSegment() {
  // Without a surface there is nothing to paint on: outside a stroke the handle is null, and
  // opening the surface may have failed.
  if (!m_hBitmapDC) return;
  const COLORREF colour = m_nToolId == ID_ERASER_TOOL ? ColorIndexToRGB(1) : ColorIndexToRGB(m_nPenColor);
  HPEN pen = CreatePen(PS_SOLID, m_ToolSizes[kPenSize], colour);
  HPEN previous = SelectObject(m_hBitmapDC, pen);
  g_pTool->PaintBitmap(m_hBitmapDC);
  SelectObject(m_hBitmapDC, previous);
  DeleteObject(pen);
  FreeBitmapCache();
  g_pTool->Invalidate(m_hWnd);
}

// A press is used up by the first state that applies: an open text box is committed, then a shown
// selection is dragged or dropped. Only when neither is present does the press start the current
// tool.
void CFaxView::OnLButtonDown(UINT, POINT point) {
  if (!PageHeld()) return;
  if (m_pTextEdit) {
    CommitEdit();
    return;
  }
  if (m_bSelectionShown) {
    if (PageEditable() && ClickInSelectRect(point)) {
      StartDrag(point);
      return;
    }
    // A click outside only drops the selection (a floating paste lands).
    m_bSelectionShown = 1;
    ResetSelectRect();
    if (m_bPastePending) {
      CommitPaste();
    } else {
      m_bSelectionShown = 0;
      m_bPastePending = 0;
      g_bMoveStart = 0;
      m_bMoving = 0;
    }
    return;
  }
  if (m_bButtonDown || m_bMoving || !g_pTool) return;
  // The capture keeps moves and the release coming when the pointer leaves the window. On a
  // document outside the desk only the selection tool needs it.
  if (m_Pot == topf_desk || m_nToolId == ID_SELECT_TOOL) SetCapture(m_hWnd);
  m_bButtonDown = 1;
  m_bBandDrawn = false;
  // The range test relies on the tool ids from eraser to text being consecutive. Both points start
  // at the pointer, so until the mouse moves the shape has no extent.
  if (m_nToolId >= ID_ERASER_TOOL && m_nToolId <= ID_TEXT_TOOL) {
    g_pTool->m_fScale = ZoomPercent(ZoomStep());
    g_pTool->xAnchor = g_pTool->xRight = g_pTool->PageX(point.x);
    g_pTool->yAnchor = g_pTool->yBottom = g_pTool->PageY(point.y);
  }
  if (IsStrokeTool(m_nToolId)) {
    // At a negative zoom step strokes are refused. The button flag and the capture are already
    // set, and ReleaseTool clears them through EndPress.
    if (ZoomStep() < 0 || !PageEditable()) return;
    // Saving comes before the first paint and happens once per stroke, not per segment, so the
    // saved version is the page as it was before the whole stroke.
    SaveLastVersion();
    m_hBitmapDC = OpenPageSurface(GetDocument()->pBitmap);
    // The eraser keeps its own width for its band; the pen's is the pen width.
    if (m_nToolId == ID_PEN_TOOL) g_pTool->m_nWidth = m_ToolSizes[kPenSize];
    PaintStrokeSegment();
    UpdateWindow();
  } else if (m_nToolId == ID_FILL_TOOL && PageEditable()) {
    // The fill is complete at the press, so its surface is closed at once rather than held; the
    // release only marks the page and document as changed.
    SaveLastVersion();
    if (HDC surface = OpenPageSurface(GetDocument()->pBitmap)) {
      g_pTool->PaintBitmap(surface);
      FreeBitmapCache();
      g_pTool->Invalidate(m_hWnd);
      DeleteDC(surface);
    }
    UpdateWindow();
  }
}

// g_pTool keeps the piece's original place during the drag. The separate move tool records the
// grab point as its anchor and the pointer as its second point, and their difference is the
// distance moved.
void CFaxView::StartDrag(POINT point) {
  const RECT r = g_pTool->GetWindowRect();
  std::snprintf(g_szStatusText, sizeof g_szStatusText,
                "ClickIn: x1: %ld y1: %ld Width: %ld Height: %ldpoint.x: %ld point.y: %ld", static_cast<long>(r.left),
                static_cast<long>(r.top), static_cast<long>(g_pTool->GetWindowWidth()),
                static_cast<long>(g_pTool->GetWindowHeight()), static_cast<long>(point.x), static_cast<long>(point.y));
  ShowInPane(g_szStatusText);
  m_bMoving = 1;
  m_bButtonDown = 1;
  delete m_pSavedTool;
  auto* move = new CMovetool(*g_pTool);
  move->xAnchor = move->PageX(point.x);
  move->yAnchor = move->PageY(point.y);
  // The second point is the pointer's once it moves; until then the piece
  // stays where it is.
  move->xRight = move->xAnchor;
  move->yBottom = move->yAnchor;
  m_pSavedTool = move;
  // Stays set until the first MovePreview; if it is still set at the release, EndDrag treats the
  // drag as a plain click.
  g_bMoveStart = 1;
  ResetSelectRect();
  SetCapture(m_hWnd);
}

void CFaxView::OnMouseMove(UINT, POINT point) {
  if (g_bInMouseMove) return;
  const MoveGuard guard;
  if (m_hCursor) m_hPrevCursor = SetCursor(m_hCursor);
  if (!PageLoaded()) return;
  if (GetDocument()->pBitmap->Width <= 0) {
    ShowInPane("");
    return;
  }
  // The position is shown before the button and the tool are looked at, so it follows the pointer
  // on read-only documents too.
  std::snprintf(g_szStatusText, sizeof g_szStatusText, "x: %ld y: %ld",
                static_cast<long>(ScreenPosToPixelPosX(point.x)), static_cast<long>(ScreenPosToPixelPosY(point.y)));
  ShowInPane(g_szStatusText);
  if (!m_bButtonDown || !g_pTool) return;
  // A running drag takes the move before the current tool is considered.
  if (m_bMoving) {
    if (PageEditable() && m_pSavedTool) MovePreview(point);
    return;
  }
  if (IsStrokeTool(m_nToolId)) {
    if (ZoomStep() < 0 || !PageEditable()) return;
    g_pTool->xRight = g_pTool->PageX(point.x);
    g_pTool->yBottom = g_pTool->PageY(point.y);
    CFaxDoc* doc = GetDocument();
    HPALETTE previous = m_hBitmapDC && doc->m_hPalette ? SelectPalette(m_hBitmapDC, doc->m_hPalette, FALSE) : nullptr;
    PaintStrokeSegment();
    if (previous) SelectPalette(m_hBitmapDC, previous, FALSE);
    UpdateWindow();
    // The end of this segment is the start of the next, which keeps the stroke unbroken: a press
    // at x = 10 with moves to 14 and 20 paints 10 to 14, then 14 to 20.
    g_pTool->xAnchor = g_pTool->xRight;
    g_pTool->yAnchor = g_pTool->yBottom;
    return;
  }
  const bool shape = IsShapeTool(m_nToolId);
  const bool frame = m_nToolId == ID_SELECT_TOOL || m_nToolId == ID_TEXT_TOOL;
  if (!shape && !frame) return;
  if (m_nToolId != ID_SELECT_TOOL && !PageEditable()) return;
  m_hDC = GetDC(m_hWnd);
  if (shape) PrepareDrawDC(m_hDC, ShapeWidth());
  else PrepareSelectDC(m_hDC);
  // The frame is inverted away and in again, without any repaint; after a
  // zoom change the old one is gone already.
  if (m_bSelectRescaled) m_bSelectRescaled = 0;
  else if (m_bBandDrawn) g_pTool->Draw(m_hDC);
  // The second point may change only after the old frame was inverted away above; with the new
  // coordinates that call would hit other pixels and leave the old frame standing.
  g_pTool->xRight = g_pTool->PageX(point.x);
  g_pTool->yBottom = g_pTool->PageY(point.y);
  g_pTool->Draw(m_hDC);
  m_bBandDrawn = true;
  RestoreDrawDC(m_hDC);
  ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}

int CFaxView::ShapeWidth() const {
  switch (m_nToolId) {
    case ID_LINE_TOOL:
      return m_ToolSizes[kLineSize];
    case ID_ELLIPSE_TOOL:
      return m_ToolSizes[kEllipseSize];
    default:
      return m_ToolSizes[kRectSize];
  }
}

void CFaxView::MovePreview(POINT point) {
  // The previous preview (at first the selection's own place) repainted
  // from the page.
  RECT previous = g_pTool->GetWindowRect();
  if (g_bMoveStart) g_bMoveStart = 0;
  else previous = Offset(previous, WindowDelta(*m_pSavedTool));
  InvalidateRect(&previous, TRUE);
  // The repaint must be finished before the BitBlt below, which reads its source from the window
  // itself. Otherwise it could copy remains of the previous preview.
  UpdateWindow();
  m_pSavedTool->xRight = m_pSavedTool->PageX(point.x);
  m_pSavedTool->yBottom = m_pSavedTool->PageY(point.y);
  // With a piece at window x 100 to 150, grabbed at 120 and the pointer now at 135, the delta is
  // 15 and the preview goes to 115 to 165.
  const RECT from = g_pTool->GetWindowRect();
  const RECT to = Offset(from, WindowDelta(*m_pSavedTool));
  m_hDC = GetDC(m_hWnd);
  // A floating paste is not part of the page yet, so it is painted from its own bitmap; a
  // selection is copied from where it shows on the window.
  if (m_bPastePending && m_pPasteBitmap) {
    HPALETTE palette = m_pPasteBitmap->hPalette;
    HPALETTE before = palette ? SelectPalette(m_hDC, palette, TRUE) : nullptr;
    if (palette) RealizePalette(m_hDC);
    // Reduced, a run of the piece's pixels with ink stays ink, as in the
    // preview the paste first showed.
    const int mode = SetStretchBltMode(m_hDC, WHITEONBLACK);
    L_PaintDC(m_hDC, m_pPasteBitmap, nullptr, nullptr, &to, nullptr, NOTSRCCOPY);
    SetStretchBltMode(m_hDC, mode);
    if (before) SelectPalette(m_hDC, before, TRUE);
  } else if (!BitBlt(m_hDC, to.left, to.top, from.right - from.left, from.bottom - from.top, m_hDC, from.left,
                     from.top, SRCCOPY)) {
    AfxMessageBox(kMsgWindowsProblem, MB_OK);
  }
  ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}

// ReleaseTool returning true, or a finished drag, leads to the common end below. On false EndPress
// has already released the button and capture, and the focus must not be taken.
void CFaxView::OnLButtonUp(UINT, POINT) {
  if (!PageHeld()) return;
  if (!m_bButtonDown) {
    SetFocus();
    return;
  }
  if (m_bMoving) {
    if (!PageEditable()) return;
    EndDrag();
  } else if (!ReleaseTool()) {
    return;
  }
  m_bButtonDown = 0;
  ReleaseCapture();
  SetFocus();
}

void CFaxView::EndDrag() {
  if (g_bMoveStart || !m_pSavedTool) {
    // Released where it was grabbed: nothing moved, the selection (or the
    // floating paste) stays as it was.
    g_bMoveStart = 0;
    m_bMoving = 0;
    ResetSelectRect();
    return;
  }
  m_bPageChanged = 1;
  m_bDocChanged = 1;
  // These distances are in page pixels, independent of the zoom: grabbed at page x 40 and released
  // at 65, dx is 25, and a piece whose left edge was 100 lands at 125.
  const int dx = m_pSavedTool->xRight - m_pSavedTool->xAnchor;
  const int dy = m_pSavedTool->yBottom - m_pSavedTool->yAnchor;
  const RECT source = g_pTool->GetPageRect();
  BeginWait();
  BITMAPHANDLE* page = GetDocument()->pBitmap;
  if (!m_bPastePending) {
    SaveLastVersion();
    if (HDC surface = OpenPageSurface(page)) {
      // Source and target are the same surface and nothing clears the source, so the drag copies:
      // the original stays wherever the target does not cover it.
      if (!BitBlt(surface, source.left + dx, source.top + dy, source.right - source.left, source.bottom - source.top,
                  surface, source.left, source.top, SRCCOPY))
        AfxMessageBox(kMsgWindowsProblem, MB_OK);
      DeleteDC(surface);
    }
  } else if (m_pPasteBitmap) {
    HDC surface = OpenPageSurface(page);
    HDC piece = L_CreateLeadDC(m_pPasteBitmap);
    const DWORD rop = TakePasteRop();
    if (surface && piece &&
        !BitBlt(surface, source.left + dx, source.top + dy, m_pPasteBitmap->Width, m_pPasteBitmap->Height, piece, 0,
                0, rop))
      AfxMessageBox(kMsgWindowsProblem, MB_OK);
    if (piece) DeleteDC(piece);
    if (surface) DeleteDC(surface);
  }
  FreeBitmapCache();
  const RECT landed = Offset(g_pTool->GetWindowRect(), WindowDelta(*m_pSavedTool));
  InvalidateRect(&landed, TRUE);
  UpdateWindow();
  m_bMoving = 0;
  m_bButtonDown = 0;
  m_bPastePending = 0;
  m_bSelectionShown = 0;
  EndWait();
}

bool CFaxView::ReleaseTool() {
  const UINT id = m_nToolId;
  if (id < ID_ERASER_TOOL || id > ID_TEXT_TOOL) return true;
  // Selecting returns before the change flags are set, so it never makes the document count as
  // changed.
  if (id == ID_SELECT_TOOL) {
    ClipSelection();
    return true;
  }
  if (!PageEditable() || (IsStrokeTool(id) && ZoomStep() < 0)) return EndPress();
  m_bPageChanged = 1;
  m_bDocChanged = 1;
  if (IsStrokeTool(id)) {
    // Ends the surface held since the press. With the handle null, PaintStrokeSegment does nothing
    // until another stroke opens one.
    if (m_hBitmapDC) DeleteDC(m_hBitmapDC);
    m_hBitmapDC = nullptr;
  } else if (IsShapeTool(id)) {
    PaintShape();
  } else if (id == ID_TEXT_TOOL) {
    // The selection flag is borrowed for this one call, set only if a frame was really drawn, and
    // cleared again because the text frame is no selection.
    m_bSelectionShown = m_bBandDrawn;
    ResetSelectRect();
    m_bSelectionShown = 0;
    if (!m_pTextEdit) CreateTextEdit();
    if (m_pTextEdit) m_pTextEdit->SetFocus();
    // Returning false here keeps OnLButtonUp from setting the focus back to the view, so typing
    // goes into the new text box.
    return EndPress();
  }
  return true;
}

// The press ends here: the button and the capture go, the focus stays.
bool CFaxView::EndPress() {
  m_bButtonDown = 0;
  ReleaseCapture();
  return false;
}

void CFaxView::PaintShape() {
  SaveLastVersion();
  if (HDC surface = OpenPageSurface(GetDocument()->pBitmap)) {
    // The width is unscaled because this draws on the page itself; only the preview frame on the
    // window uses the zoomed width.
    HPEN pen = CreatePen(PS_SOLID, ShapeWidth(), ColorIndexToRGB(m_nPenColor));
    HPEN previous_pen = SelectObject(surface, pen);
    HBRUSH previous_brush = SelectObject(surface, static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
    g_pTool->PaintBitmap(surface);
    SelectObject(surface, previous_brush);
    SelectObject(surface, previous_pen);
    DeleteObject(pen);
    DeleteDC(surface);
  }
  if (m_nToolId == ID_LINE_TOOL) g_pTool->m_nWidth = m_ToolSizes[kLineSize];
  FreeBitmapCache();
  g_pTool->Invalidate(m_hWnd);
  UpdateWindow();
}

// Limits the frame to the page: on a page 1000 wide, a drag from 950 to 1100 selects 950 to 1000.
// A frame without width or height selects nothing.
void CFaxView::ClipSelection() {
  CBasetool& t = *g_pTool;
  // This copy is needed because the tool's points are overwritten below, while the frame still on
  // the window can only be inverted away at its old place.
  const CBasetool drawn = t;
  const int width = GetDocument()->pBitmap->Width, height = GetDocument()->pBitmap->Height;
  const RECT r = t.GetPageRect();
  t.xAnchor = std::max<int>(r.left, 0);
  t.yAnchor = std::max<int>(r.top, 0);
  t.xRight = std::min<int>(r.right, width);
  t.yBottom = std::min<int>(r.bottom, height);
  m_bSelectionShown = t.xRight != t.xAnchor && t.yBottom != t.yAnchor;
  // The frame inverted during the drag stays as the selection's; one that
  // the page clipped, or that selects nothing, is inverted away.
  const RECT now = t.GetWindowRect(), before = drawn.GetWindowRect();
  if (m_bSelectionShown && m_bBandDrawn && now.left == before.left && now.top == before.top &&
      now.right == before.right && now.bottom == before.bottom)
    return;
  HDC dc = GetDC(m_hWnd);
  PrepareSelectDC(dc);
  // Only the base part is assigned, so the object keeps the selection tool's own Draw while taking
  // the old points and scale.
  CSelectTool old;
  static_cast<CBasetool&>(old) = drawn;
  // Inverting a frame that was never drawn would make one appear, hence the test.
  if (m_bBandDrawn) old.Draw(dc);
  if (m_bSelectionShown) t.Draw(dc);
  RestoreDrawDC(dc);
  ReleaseDC(m_hWnd, dc);
}

// On failure m_pTextEdit stays null, which ReleaseTool checks before setting the focus.
void CFaxView::CreateTextEdit() {
  const RECT r = g_pTool->GetWindowRect();
  auto* edit = new CWnd;
  if (!edit->Create("Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, r, this, kTextBoxId)) {
    delete edit;
    return;
  }
  m_pTextEdit = edit;
  // With EM_FMTLINES on, text read from the box contains soft line breaks where lines were
  // wrapped, not just those that were typed.
  m_pTextEdit->SendMessage(EM_FMTLINES, TRUE, 0);
  // The font is scaled before m_Font is handed out, so that the box gets the one for the current
  // zoom.
  ScaleTextFont(ZoomStep());
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_Font), 0);
  m_pTextEdit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_Font), TRUE);
}

}  // namespace zt::client
