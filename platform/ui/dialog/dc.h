// The framework's drawing classes over the contexts of gdi.h: a context
// object (CDC), the painting one a WM_PAINT handler makes (CPaintDC), the
// one of a window's client area (CClientDC), and the objects they select.
// Selecting an object gives back the object selected before (a temporary
// one when it was made elsewhere, valid while the context object lives).
#ifndef ZT_PLATFORM_UI_DIALOG_DC_H
#define ZT_PLATFORM_UI_DIALOG_DC_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog/framework.h"
#include "platform/ui/dialog/gdi.h"
#include "platform/ui/dialog/printer_dc.h"

namespace zt::ui {

// What every drawing object is: one handle, deleted with the object unless
// it was only attached.
class CGdiObject {
 public:
  CGdiObject() = default;
  virtual ~CGdiObject();
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL DeleteObject();
  // Takes the handle (deleted with this object) or gives it up.
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  // The object made for the handle by its class, or null.
  static CGdiObject* FromHandle(HGDIOBJ object);

 protected:
  BOOL Take(HGDIOBJ object);
};

class CPen : public CGdiObject {
 public:
  CPen() = default;
  CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
  BOOL CreatePen(int style, int width, COLORREF colour) { return Take(zt::ui::CreatePen(style, width, colour)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
  BOOL CreateSolidBrush(COLORREF colour) { return Take(zt::ui::CreateSolidBrush(colour)); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFontIndirect(const LOGFONT* description) { return Take(zt::ui::CreateFontIndirect(description)); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
 public:
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    return Take(zt::ui::CreateBitmap(width, height, planes, bits_per_pixel, bits));
  }
  BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CDC {
 public:
  CDC() = default;
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();
  // A memory context (deleted with this object).
  BOOL CreateCompatibleDC(CDC* like);
  BOOL DeleteDC();

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // A stock object (WHITE_PEN, NULL_BRUSH, ...); what was selected before.
  CGdiObject* SelectStockObject(int index);

  int SetROP2(int mode) { return zt::ui::SetROP2(m_hDC, mode); }
  int GetROP2() const { return zt::ui::GetROP2(m_hDC); }
  int SetStretchBltMode(int mode) { return zt::ui::SetStretchBltMode(m_hDC, mode); }
  COLORREF SetTextColor(COLORREF colour) { return zt::ui::SetTextColor(m_hDC, colour); }
  COLORREF SetBkColor(COLORREF colour) { return zt::ui::SetBkColor(m_hDC, colour); }
  int SetBkMode(int mode) { return zt::ui::SetBkMode(m_hDC, mode); }

  POINT MoveTo(int x, int y);
  BOOL LineTo(int x, int y) { return zt::ui::LineTo(m_hDC, x, y); }
  BOOL Rectangle(int left, int top, int right, int bottom) { return zt::ui::Rectangle(m_hDC, left, top, right, bottom); }
  BOOL Rectangle(const RECT* rect) { return rect && Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
  BOOL Ellipse(int left, int top, int right, int bottom) { return zt::ui::Ellipse(m_hDC, left, top, right, bottom); }
  BOOL RoundRect(int left, int top, int right, int bottom, int corner_width, int corner_height) {
    return zt::ui::RoundRect(m_hDC, left, top, right, bottom, corner_width, corner_height);
  }
  BOOL Polygon(const POINT* points, int count) { return zt::ui::Polygon(m_hDC, points, count); }
  void FillRect(const RECT* rect, CBrush* brush) {
    if (brush) zt::ui::FillRect(m_hDC, rect, *brush);
  }
  void FillSolidRect(const RECT* rect, COLORREF colour);
  void InvertRect(const RECT* rect) { zt::ui::InvertRect(m_hDC, rect); }
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return zt::ui::PatBlt(m_hDC, x, y, width, height, rop); }
  BOOL TextOut(int x, int y, const std::string& text) {
    return zt::ui::TextOut(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
  }
  SIZE GetTextExtent(const std::string& text) const;
  int DrawText(const std::string& text, RECT* rect, UINT format) {
    return zt::ui::DrawText(m_hDC, text.c_str(), static_cast<int>(text.size()), rect, format);
  }
  int SetMapMode(int mode) { return zt::ui::SetMapMode(m_hDC, mode); }
  SIZE SetWindowExt(int x, int y) {
    SIZE previous;
    zt::ui::SetWindowExtEx(m_hDC, x, y, &previous);
    return previous;
  }
  SIZE SetViewportExt(int x, int y) {
    SIZE previous;
    zt::ui::SetViewportExtEx(m_hDC, x, y, &previous);
    return previous;
  }
  int GetDeviceCaps(int index) const { return zt::ui::GetDeviceCaps(m_hDC, index); }
  // A printer context's job (printer_dc.h).
  int StartDoc(const DOCINFO* info) { return zt::ui::StartDoc(m_hDC, info); }
  int StartDoc(const char* name) {
    DOCINFO info;
    info.lpszDocName = name;
    return zt::ui::StartDoc(m_hDC, &info);
  }
  int StartPage() { return zt::ui::StartPage(m_hDC); }
  int EndPage() { return zt::ui::EndPage(m_hDC); }
  int EndDoc() { return zt::ui::EndDoc(m_hDC); }
  int AbortDoc() { return zt::ui::AbortDoc(m_hDC); }
  int SetAbortProc(ABORTPROC proc) { return zt::ui::SetAbortProc(m_hDC, proc); }
  COLORREF SetPixel(int x, int y, COLORREF colour) { return zt::ui::SetPixel(m_hDC, x, y, colour); }
  COLORREF GetPixel(int x, int y) const { return zt::ui::GetPixel(m_hDC, x, y); }
  BOOL FloodFill(int x, int y, COLORREF border) { return zt::ui::FloodFill(m_hDC, x, y, border); }
  BOOL ExtFloodFill(int x, int y, COLORREF colour, UINT kind) { return zt::ui::ExtFloodFill(m_hDC, x, y, colour, kind); }
  BOOL BitBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, DWORD rop) {
    return zt::ui::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, source_x, source_y, rop);
  }
  BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int source_x, int source_y, int source_width,
                  int source_height, DWORD rop) {
    return zt::ui::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, source_x, source_y,
                              source_width, source_height, rop);
  }

 protected:
  // Makes this context object's own handle forgotten without deleting it.
  void Release() { m_hDC = nullptr; }

 private:
  // The object of the handle a selection gave back.
  template <class T>
  T* Previous(HGDIOBJ object);
  bool owned_ = false;
  std::vector<std::unique_ptr<CGdiObject>> temporaries_;
};

// The context of a WM_PAINT handler: BeginPaint on construction, EndPaint
// on destruction.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps;

 private:
  HWND hwnd_;
};

// The context of a window's client area, released on destruction.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  HWND hwnd_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
