// Windows and messages: the one protocol every window of every dialect
// speaks. A window is a handle into a table of live windows with a chain of
// window procedures; the bottom of the chain is the window's own target (a
// form, a control, later a dialog). Input that the toolkit delivers is sent
// through the chain first, so a subclass procedure can consume it.
//
// Everything here runs on the user-interface thread.
#ifndef ZT_PLATFORM_UI_WINDOW_H
#define ZT_PLATFORM_UI_WINDOW_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/ui/messages.h"

namespace zt::ui {

struct HWND__;
using HWND = HWND__*;
using UINT = unsigned int;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_USERDATA = -21;
// The window's style bits (each class says what its bits mean); a change
// sends WM_STYLECHANGED with the old bits in lParam.
inline constexpr int GWL_STYLE = -16;

inline constexpr WPARAM LOWORD(std::uintptr_t v) { return v & 0xFFFF; }
inline constexpr WPARAM HIWORD(std::uintptr_t v) { return (v >> 16) & 0xFFFF; }
inline constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(low & 0xFFFF));
}

struct RECT {
  LONG left = 0, top = 0, right = 0, bottom = 0;
};
struct SIZE {
  LONG cx = 0, cy = 0;
};
struct POINT {
  LONG x = 0, y = 0;
};

// What WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED point at: the window's
// new place (its parent's client pixels) and size; the flags say what did
// not change.
inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
struct WINDOWPOS {
  HWND hwnd = nullptr;
  HWND hwndInsertAfter = nullptr;
  int x = 0, y = 0, cx = 0, cy = 0;
  UINT flags = 0;
};

// WM_NOTIFY: lParam points at the header, which starts every notification.
struct NMHDR {
  HWND hwndFrom = nullptr;
  std::uintptr_t idFrom = 0;
  UINT code = 0;
};

// What sits at the bottom of a window's chain and answers what no subclass
// took. It must outlive its handle (DestroyWindowHandle first).
class WindowTarget {
 public:
  virtual LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;

 protected:
  ~WindowTarget() = default;
};

// What the core keeps of every window, whichever dialect made it: its place
// among the windows, its id, its class and its text. Its rectangles are
// those of its widget on the screen (GetWindowRect, GetClientRect).
struct WindowRecord {
  HWND parent = nullptr;  // a child's parent
  HWND owner = nullptr;   // a top-level window's owner
  int id = 0;             // a child's id among its parent's children
  std::string window_class;
  std::string text;       // what DefWindowProc answers WM_GETTEXT with
  bool dialog = false;    // a dialog or a form: its children take the dialog keyboard
};

// A new, never reused handle whose chain is just the target.
HWND CreateWindowHandle(WindowTarget* target, WindowRecord record = {});
// Removes the handle from the table: from then on it resolves to nothing. A
// chain running on it finishes its current procedure and reaches no target.
void DestroyWindowHandle(HWND hwnd);
// True while the handle names a live window.
bool IsWindow(HWND hwnd);
// The target of a live window, null for a stale handle.
WindowTarget* WindowTargetOf(HWND hwnd);

// The parent of a child, the owner of a top-level window; null for none or
// when that window is gone.
HWND GetParent(HWND hwnd);
// GA_PARENT: the parent of a child window, never an owner; null for a
// top-level window or a stale handle.
inline constexpr unsigned GA_PARENT = 1;
HWND GetAncestor(HWND hwnd, unsigned flags);
// The live children of the window, in the order they were made.
std::vector<HWND> ChildWindows(HWND parent);
// Whether the window's record says it is a dialog (or a form).
bool IsDialogWindow(HWND hwnd);
// The id of a child window; 0 for a top-level one or a stale handle.
int GetDlgCtrlID(HWND hwnd);
// The class the window was made as ("Button", "SysListView32", a form's
// control type...); empty for a stale handle.
std::string WindowClassName(HWND hwnd);

// The window's text, through WM_GETTEXTLENGTH and WM_GETTEXT: what a
// caller's buffer gets stays within its size and is always terminated.
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
std::string WindowText(HWND hwnd);
// WM_SETTEXT; FALSE for a stale handle or a window that refuses the text.
BOOL SetWindowText(HWND hwnd, const char* text);
// Copies text into a caller's buffer within its size, terminated, never
// cutting a character in half; the count copied without the terminator.
int CopyText(const std::string& text, char* buffer, int size);

// Screen pixels of a top-level window, the parent's client pixels of a
// child; the client area from 0,0. FALSE for a stale handle or a window
// without a widget.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);

// Sends the message through the window's current procedure and returns its
// result; 0, doing nothing, for a stale handle.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Queues the message for the message loop; false for a stale handle. A
// window that dies before delivery gets nothing.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// GWLP_WNDPROC: replaces the window's procedure and returns the previous one
// (the value to hand to CallWindowProc); GWLP_USERDATA: the window's user
// value; GWL_STYLE: its style. 0 for a stale handle or another index.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Calls a procedure returned by SetWindowLongPtr (a previous link of a chain).
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// The default answer to a message that a target does not handle: the text
// messages keep the text in the window's record; WM_WINDOWPOSCHANGED of a
// new size sends WM_SIZE with the client area; everything else is 0.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Delivers every message posted so far (and only those), in order. The
// message loop calls it; a wait that must keep windows responsive calls it too.
void DispatchPostedMessages();
// True when posted messages wait for delivery.
bool HasPostedMessages();
// Called after each post, so the message loop can wake up for it.
using PostWaker = void (*)();
void SetPostWaker(PostWaker waker);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
