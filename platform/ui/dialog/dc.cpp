/*
 * Wraps drawing handles and device contexts in objects that free what they own. A CGdiObject
 * enters its handle in a shared map when it takes it and leaves the map when it gives it up. CDC
 * uses that map to turn the raw handle replaced by a selection back into an object the caller can
 * select again later. The paint and client contexts get their DC from a window and return it in
 * their destructors.
 */
#include "platform/ui/dialog/dc.h"

#include <unordered_map>

namespace zt::ui {
namespace {

// The drawing objects by handle, for the objects a selection gives back.
std::unordered_map<HGDIOBJ, CGdiObject*>& Objects() {
  static auto* objects = new std::unordered_map<HGDIOBJ, CGdiObject*>;
  return *objects;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Take(HGDIOBJ object) {
  DeleteObject();
  m_hObject = object;
  if (object) Objects()[object] = this;
  return object ? TRUE : FALSE;
}

BOOL CGdiObject::Attach(HGDIOBJ object) { return Take(object); }

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ object = m_hObject;
  // The entry goes only if it still names this object: another may have taken the same handle
  // since, and a temporary of a CDC was never entered.
  if (auto it = Objects().find(object); it != Objects().end() && it->second == this) Objects().erase(it);
  m_hObject = nullptr;
  return object;
}

BOOL CGdiObject::DeleteObject() {
  if (!m_hObject) return FALSE;
  // Detach runs first, so the map has no entry for the handle by the time it is freed.
  return zt::ui::DeleteObject(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ object) {
  auto it = Objects().find(object);
  return it == Objects().end() ? nullptr : it->second;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  return Take(zt::ui::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CDC::~CDC() {
  // The objects handed back only stood for handles that are not theirs.
  for (auto& temporary : temporaries_) temporary->m_hObject = nullptr;
  // Attach and CreateCompatibleDC set the owned mark; Detach clears it, which leaves the DC to the
  // caller.
  if (owned_) DeleteDC();
}

BOOL CDC::Attach(HDC dc) {
  if (m_hDC || !dc) return FALSE;
  m_hDC = dc;
  owned_ = true;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  owned_ = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* like) {
  if (owned_) DeleteDC();
  m_hDC = zt::ui::CreateCompatibleDC(like ? like->m_hDC : nullptr);
  owned_ = m_hDC != nullptr;
  return m_hDC ? TRUE : FALSE;
}

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  const BOOL deleted = zt::ui::DeleteDC(m_hDC);
  m_hDC = nullptr;
  owned_ = false;
  return deleted;
}

// Finds an object for the handle in three steps: the registered one if its kind fits, then a
// temporary made earlier, then a new temporary. A temporary gets its handle directly, not through
// Take, so it stays out of the map. It lives as long as this CDC, and so does the pointer
// returned.
template <class T>
T* CDC::Previous(HGDIOBJ object) {
  if (!object) return nullptr;
  if (auto* known = dynamic_cast<T*>(CGdiObject::FromHandle(object))) return known;
  for (auto& temporary : temporaries_)
    if (temporary->m_hObject == object)
      if (auto* same = dynamic_cast<T*>(temporary.get())) return same;
  auto temporary = std::make_unique<T>();
  temporary->m_hObject = object;
  T* raw = temporary.get();
  temporaries_.push_back(std::move(temporary));
  return raw;
}

CPen* CDC::SelectObject(CPen* pen) {
  return pen ? Previous<CPen>(zt::ui::SelectObject(m_hDC, static_cast<HPEN>(*pen))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  return brush ? Previous<CBrush>(zt::ui::SelectObject(m_hDC, static_cast<HBRUSH>(*brush))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font) {
  return font ? Previous<CFont>(zt::ui::SelectObject(m_hDC, static_cast<HFONT>(*font))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return bitmap ? Previous<CBitmap>(zt::ui::SelectObject(m_hDC, static_cast<HBITMAP>(*bitmap))) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
  HGDIOBJ stock = GetStockObject(index);
  if (!stock) return nullptr;
  // What comes back is of the stock object's kind.
  HGDIOBJ previous = zt::ui::SelectObject(m_hDC, stock);
  // The kind follows from the index, so the pen and brush constants must each form an unbroken
  // range; an index outside both counts as a font.
  if (index >= WHITE_PEN && index <= NULL_PEN) return Previous<CPen>(previous);
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return Previous<CBrush>(previous);
  return Previous<CFont>(previous);
}

POINT CDC::MoveTo(int x, int y) {
  POINT previous;
  MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  zt::ui::FillRect(m_hDC, rect, brush);
  zt::ui::DeleteObject(brush);
}

SIZE CDC::GetTextExtent(const std::string& text) const {
  SIZE size;
  GetTextExtentPoint32(m_hDC, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { m_hDC = BeginPaint(hwnd_, &m_ps); }

CPaintDC::~CPaintDC() {
  EndPaint(hwnd_, &m_ps);
  Release();
}

CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { m_hDC = GetDC(hwnd_); }

// The window handle was copied at construction, so the DC goes back to the same window handle
// without touching the CWnd again.
CClientDC::~CClientDC() {
  ReleaseDC(hwnd_, m_hDC);
  Release();
}

}  // namespace zt::ui
