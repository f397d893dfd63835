// The dialog dialect: dialogs made from resource templates, their controls
// by numeric id, and the window functions that dialog procedures call. Every
// window here is a window of the one core (platform/ui/window.h): a handle,
// a procedure chain and messages. Texts are UTF-8.
//
// A stale handle or an id that names no control gives a null or zero
// result, never a crash; text read into a caller's buffer stays within its
// size and is always terminated.
#ifndef ZT_PLATFORM_UI_DIALOG_DIALOGS_H
#define ZT_PLATFORM_UI_DIALOG_DIALOGS_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/window_scroll_bars.h"
#include "platform/ui/window.h"

namespace zt::ui {

using INT_PTR = std::intptr_t;
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
using COLORREF = DWORD;

inline constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr WPARAM MAKEWPARAM(int low, int high) {
  return static_cast<WPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) | static_cast<std::uint32_t>(low & 0xFFFF));
}

// A modal dialog from the module's template (null module: the current
// resource module): WM_INITDIALOG with param, then a nested loop until
// EndDialog; the owner is disabled meanwhile and enabled again after. The
// EndDialog result; -1 when the template is missing or the dialog was
// destroyed without EndDialog.
INT_PTR DialogBoxParam(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param);
// A modeless dialog (shown unless its template says "hidden"); null when the
// template is missing.
HWND CreateDialogParam(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE module, int template_id, HWND owner, DLGPROC proc) {
  return CreateDialogParam(module, template_id, owner, proc, 0);
}
// Ends the dialog's modal loop with the result (a modeless dialog is only
// hidden). FALSE for a handle that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// WM_DESTROY to the window and its children, then every handle goes and
// windows it owns go first; the objects behind it are freed once no
// handler is on the stack. A modal loop of the window ends.
BOOL DestroyWindow(HWND hwnd);

// Controls by id.
HWND GetDlgItem(HWND dialog, int id);
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// The decimal value of the control's text (a sign only when is_signed); 0
// and *translated FALSE when it is no number or out of range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks the button check and clears every other radio button with an id
// from first to last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wparam, LPARAM lparam);

// Window state.
// The previous state: TRUE when the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
// Whether the top-level window is minimised.
BOOL IsIconic(HWND hwnd);
// The window that had the focus before; null when the window cannot take it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// Whether the window stays above the others (HWND_TOPMOST).
bool IsTopmost(HWND hwnd);
// Within the program only; every call is recorded (TakeForegroundHistory).
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
// The window of each SetForegroundWindow since the last call, and forgets them.
std::vector<HWND> TakeForegroundHistory();
// Centres the window over the other (null: its owner, else the screen).
void CenterWindow(HWND hwnd, HWND over);

// Window classes by name: a window of the class sends what it gets to the
// class's procedure; its text messages and DefWindowProc are the core's.
// Its windows paint themselves (WM_PAINT, gdi.h) on the background brush,
// none: the background stays as it was.
struct WNDCLASS {
  std::string lpszClassName;
  WNDPROC lpfnWndProc = nullptr;
  HBRUSH hbrBackground = nullptr;
};
BOOL RegisterClass(const WNDCLASS& window_class);
BOOL UnregisterClass(const char* class_name);
// A window of a registered class, or of "Static", "Edit", "Button": a
// top-level window when parent is null (hidden unless style holds
// WS_VISIBLE), else a child of the parent with the id. Null for an unknown
// class or a stale parent.
HWND CreateWindow(const char* class_name, const char* title, DWORD style, int x, int y, int width, int height,
                  HWND parent, int id);

// The live top-level windows of the program in the order they were made,
// until the callback returns FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC callback, LPARAM param);
// The children of the window, at any depth, in template order.
BOOL EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM param);
// A top-level window by class and title (either null: any).
HWND FindWindow(const char* class_name, const char* title);

// The dialogs' background colour and the colour of their text; the
// defaults are also what dialogs show before any call.
inline constexpr COLORREF kDefaultDialogBkColor = RGB(192, 192, 192);
inline constexpr COLORREF kDefaultDialogTextColor = RGB(0, 0, 0);
void SetDialogBkColor(COLORREF background = kDefaultDialogBkColor, COLORREF text = kDefaultDialogTextColor);
// The device context a WM_CTLCOLOR handler gets in wParam: the text colour
// and background it sets there paint the control.
struct HDC__;
using HDC = HDC__*;
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF SetBkColor(HDC dc, COLORREF colour);
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;
int SetBkMode(HDC dc, int mode);
// A window that paints itself (gdi.h) gets the rectangle (null: all of
// it) repainted, erased first when asked; a dialog asks again for the
// colours of its controls (WM_CTLCOLOR...).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
// A brush of one colour, which a WM_CTLCOLOR handler returns.
HBRUSH CreateSolidBrush(COLORREF colour);
BOOL DeleteObject(HBRUSH brush);

// A text dump of a dialog: one line for it, one per control in template
// order with id, class, text, check state, and disabled, hidden, focus.
std::string DumpDialog(HWND dialog);
// A PNG of the window as it is drawn now; false when it is no window or the
// file cannot be written.
bool SaveWindowPng(HWND hwnd, const std::string& path);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
