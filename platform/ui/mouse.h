// The mouse beyond a window's own area: capture, which sends a window the
// moves and releases of the mouse wherever the pointer is, and the wheel,
// whose WM_MOUSEWHEEL (delta in the high word of wParam, 120 a notch, key
// state in the low word, the pointer's screen position in lParam) goes
// down the chain of the window under the pointer before its widget scrolls.
#ifndef ZT_PLATFORM_UI_MOUSE_H
#define ZT_PLATFORM_UI_MOUSE_H
#pragma GCC visibility push(default)

#include "platform/ui/window.h"

namespace zt::ui {

inline constexpr int WHEEL_DELTA = 120;

// The window that held the capture before (null for none). While a window
// holds it, WM_MOUSEMOVE and the button-up messages come to it in its client
// coordinates, also outside it; the capture ends with the window.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
// The live window holding the capture, null for none.
HWND GetCapture();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
