// The fax view's display: zoom steps, the layout of the page and its scroll
// bars, painting at full, enlarged and reduced size, and the palettes.
#include "legacy/client/frame/fax_documents.h"

namespace zt::client {

int g_bScrollRepaint = 0;

void CFaxView::RegisterDisplayCommands() {}

BOOL CFaxView::OnDisplayMessage(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

int CFaxView::ScaleDimension(int length, int step) const {
  if (!PageLoaded()) return 0;
  if (step > 0) return length * (step + 1);
  if (step < 0) return length / (1 - step);
  return length;
}

int CFaxView::PixelPosToScreenPos(int position) const {
  const CFaxDoc* doc = GetDocument();
  return static_cast<int>(ZoomPercent(doc ? doc->m_nZoom : 0) * static_cast<float>(position) * 0.01F);
}

void CFaxView::Scale_Image(int step) {
  if (CFaxDoc* doc = GetDocument()) doc->m_nZoom = step;
  m_nScaleZoom = step;
}

void CFaxView::OnSize(UINT, int, int) {}
void CFaxView::OnHScroll(UINT, UINT, HWND) {}
void CFaxView::OnVScroll(UINT, UINT, HWND) {}
void CFaxView::OnPaint() { CView::OnPaint(); }
BOOL CFaxView::CreateBitmapDC(HDC) { return FALSE; }
void CFaxView::PaintFromCache(HDC, const RECT&) {}
BOOL CFaxView::OnQueryNewPalette() { return FALSE; }
void CFaxView::OnPaletteChanged(HWND) {}
void CFaxView::OnZoomPlus() {}
void CFaxView::OnZoomMinus() {}
void CFaxView::OnZoomStep(int) {}
void CFaxView::OnWindowPosChanging() {}
void CFaxView::OnWindowPosChanged() {}

}  // namespace zt::client
