// Window timers: WM_TIMER through the window's procedure chain on the
// platform clock of the forms runtime, so they fire in time order when a
// test advances the clock, also inside a modal loop or a message box.
#ifndef ZT_PLATFORM_UI_DIALOG_WINDOW_TIMERS_H
#define ZT_PLATFORM_UI_DIALOG_WINDOW_TIMERS_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

using TIMERPROC = void (*)(HWND, UINT, std::uintptr_t, DWORD);

// A timer of the window with the id, every elapse milliseconds (at least 1):
// WM_TIMER with the id, or the procedure when one is given. Setting an id
// again restarts it. The id; 0 for a stale window. A window's timers end
// with it.
std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapse, TIMERPROC proc = nullptr);
BOOL KillTimer(HWND hwnd, std::uintptr_t id);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
