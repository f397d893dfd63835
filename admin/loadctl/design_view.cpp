// What a container shows of the loader control where it shows it (at
// design time; at run time it is invisible): its bounds filled white with
// "Dynamic ListView" on one line, centred both ways.
#include "admin/loadctl/dynamic_load.h"
#include "platform/ui/dialog/gdi.h"

namespace zt::loadctl {
namespace {

constexpr const char kCaption[] = "Dynamic ListView";
// sizeof counts the closing zero, which must not be drawn: 17 bytes less 1 gives the 16 characters
// of the caption.
constexpr int kCaptionLength = sizeof kCaption - 1;

// Left and top belong to the rectangle, right and bottom do not: between 0 and 10, x = 9 is inside
// and x = 10 is outside.
bool Inside(const RECTL& r, LONG x, LONG y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

}  // namespace

// The checks run before any drawing, so a refused call leaves the device context untouched.
HRESULT DynamicLoad::Draw(DWORD dwDrawAspect, LONG lindex, void*, DVTARGETDEVICE*, OLE_HDC, OLE_HDC hdcDraw,
                          LPCRECTL lprcBounds, LPCRECTL, BOOL (*)(ULONG_PTR), ULONG_PTR) {
  if (dwDrawAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // -1 stands for the whole content, the only piece this control knows.
  if (lindex != -1) return DV_E_LINDEX;
  if (!hdcDraw || !lprcBounds) return E_INVALIDARG;
  // The bounds come as RECTL and the drawing calls take the toolkit's own RECT, so the four edges
  // are copied over.
  const zt::ui::RECT bounds{lprcBounds->left, lprcBounds->top, lprcBounds->right, lprcBounds->bottom};
  zt::ui::FillRect(hdcDraw, &bounds, static_cast<zt::ui::HBRUSH>(zt::ui::GetStockObject(zt::ui::WHITE_BRUSH)));
  zt::ui::SIZE text{};
  // The text is measured in the font selected in the container's device context, so the centring
  // follows that font.
  zt::ui::GetTextExtentPoint32(hdcDraw, kCaption, kCaptionLength, &text);
  // For bounds from 10 to 110 and a text 60 wide, x is 10 + (100 - 60) / 2 = 30. A text 140 wide
  // gives 10 - 20 = -10, so it overhangs both sides evenly.
  const LONG x = bounds.left + (bounds.right - bounds.left - text.cx) / 2;
  const LONG y = bounds.top + (bounds.bottom - bounds.top - text.cy) / 2;
  // Keeps the white fill visible behind the letters instead of a box in the current background
  // colour.
  zt::ui::SetBkMode(hdcDraw, zt::ui::TRANSPARENT);
  zt::ui::SetTextColor(hdcDraw, zt::ui::RGB(0, 0, 0));
  zt::ui::TextOut(hdcDraw, x, y, kCaption, kCaptionLength);
  return S_OK;
}

HRESULT DynamicLoad::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, OLE_HDC, LOGPALETTE** ppColorSet) {
  if (!ppColorSet) return E_POINTER;
  *ppColorSet = nullptr;
  return S_FALSE;  // no palette of its own
}

HRESULT DynamicLoad::Freeze(DWORD, LONG, void*, DWORD* pdwFreeze) {
  if (pdwFreeze) *pdwFreeze = 0;
  return E_NOTIMPL;
}

HRESULT DynamicLoad::Unfreeze(DWORD) { return E_NOTIMPL; }

HRESULT DynamicLoad::SetAdvise(DWORD aspects, DWORD advf, IAdviseSink* pAdvSink) {
  // There is one sink at a time: a new one replaces the former, including one set by
  // QuickActivate, and null ends the notifications.
  view_sink_ = pAdvSink;
  view_aspects_ = aspects;
  view_advf_ = advf;
  return S_OK;
}

HRESULT DynamicLoad::GetAdvise(DWORD* pAspects, DWORD* pAdvf, IAdviseSink** ppAdvSink) {
  // Each out pointer may be null when the caller does not want that value.
  if (pAspects) *pAspects = view_aspects_;
  if (pAdvf) *pAdvf = view_advf_;
  if (ppAdvSink) {
    *ppAdvSink = view_sink_.Get();
    // The caller receives a reference of its own to release; the control keeps the one it holds.
    if (*ppAdvSink) (*ppAdvSink)->AddRef();
  }
  return S_OK;
}

HRESULT DynamicLoad::GetExtent(DWORD dwDrawAspect, LONG lindex, DVTARGETDEVICE*, SIZEL* lpsizel) {
  // Only the index is checked here; the two-argument GetExtent checks the aspect and the pointer.
  if (lindex != -1) return DV_E_LINDEX;
  return GetExtent(dwDrawAspect, lpsizel);
}

HRESULT DynamicLoad::GetRect(DWORD, RECTL* pRect) {
  if (!pRect) return E_POINTER;
  return E_NOTIMPL;
}

HRESULT DynamicLoad::GetViewStatus(DWORD* pdwStatus) {
  if (!pdwStatus) return E_POINTER;
  *pdwStatus = kViewStatus;
  return S_OK;
}

// Opaque: every point of the bounds hits.
HRESULT DynamicLoad::QueryHitPoint(DWORD dwAspect, LPCRECTL pRectBounds, POINTL ptlLoc, LONG, DWORD* pHitResult) {
  // A miss is still S_OK; the answer is in pHitResult. The close hint is ignored, so a point just
  // outside the bounds is plainly outside.
  if (!pRectBounds || !pHitResult) return E_POINTER;
  if (dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  *pHitResult = Inside(*pRectBounds, ptlLoc.x, ptlLoc.y) ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

HRESULT DynamicLoad::QueryHitRect(DWORD dwAspect, LPCRECTL pRectBounds, LPCRECTL pRectLoc, LONG,
                                  DWORD* pHitResult) {
  if (!pRectBounds || !pRectLoc || !pHitResult) return E_POINTER;
  if (dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
  // The comparisons are strict, so rectangles that only touch do not overlap: with bounds from 0
  // to 10 and a location from 10 to 20, the first test, 10 < 10, fails.
  const bool overlaps = pRectLoc->left < pRectBounds->right && pRectLoc->right > pRectBounds->left &&
                        pRectLoc->top < pRectBounds->bottom && pRectLoc->bottom > pRectBounds->top;
  *pHitResult = overlaps ? HITRESULT_HIT : HITRESULT_OUTSIDE;
  return S_OK;
}

HRESULT DynamicLoad::GetNaturalExtent(DWORD, LONG, DVTARGETDEVICE*, OLE_HDC, void*, SIZEL* pSizel) {
  if (!pSizel) return E_POINTER;
  return E_NOTIMPL;
}

}  // namespace zt::loadctl
