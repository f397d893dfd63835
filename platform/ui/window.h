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

inline constexpr WPARAM LOWORD(std::uintptr_t v) { return v & 0xFFFF; }
inline constexpr WPARAM HIWORD(std::uintptr_t v) { return (v >> 16) & 0xFFFF; }
inline constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(low & 0xFFFF));
}

// What sits at the bottom of a window's chain and answers what no subclass
// took. It must outlive its handle (DestroyWindowHandle first).
class WindowTarget {
 public:
  virtual LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) = 0;

 protected:
  ~WindowTarget() = default;
};

// A new, never reused handle whose chain is just the target.
HWND CreateWindowHandle(WindowTarget* target);
// Removes the handle from the table: from then on it resolves to nothing. A
// chain running on it finishes its current procedure and reaches no target.
void DestroyWindowHandle(HWND hwnd);
// True while the handle names a live window.
bool IsWindow(HWND hwnd);
// The target of a live window, null for a stale handle.
WindowTarget* WindowTargetOf(HWND hwnd);

// Sends the message through the window's current procedure and returns its
// result; 0, doing nothing, for a stale handle.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// Queues the message for the message loop; false for a stale handle. A
// window that dies before delivery gets nothing.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// GWLP_WNDPROC: replaces the window's procedure and returns the previous one
// (the value to hand to CallWindowProc); GWLP_USERDATA: the window's user
// value. 0 for a stale handle or another index.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
// Calls a procedure returned by SetWindowLongPtr (a previous link of a chain).
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
// The default answer to a message that a target does not handle: 0.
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
