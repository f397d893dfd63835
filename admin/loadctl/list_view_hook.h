// The watch over list views: each registered window is subclassed once and
// mapped to the control that asks for its rows. Moving down to the last
// loaded row, Page Down near the end or End records the request in the
// control and sends the list key code 1, which the owner answers by
// appending rows. Everything runs on the user-interface thread.
#ifndef ZT_ADMIN_LOADCTL_LIST_VIEW_HOOK_H
#define ZT_ADMIN_LOADCTL_LIST_VIEW_HOOK_H

#include "platform/com/types.h"
#include "platform/ui/window.h"

namespace zt::loadctl {

class DynamicLoad;

// Maps the handle to the control (the latest registration of a handle wins)
// and subclasses the window the first time; a stale handle is ignored.
void RegisterListView(zt::ui::HWND hwnd, DynamicLoad* control);
// Sets the control's ItemsToLoad to count and sends WM_KEYDOWN with key code
// 1 to the window; nothing when the handle is not registered.
void RequestLoad(zt::ui::HWND hwnd, LONG count);
// A control going away: its windows leave the map and get their previous
// procedure back (a window subclassed again above ours keeps forwarding
// through us, reaching no control).
void ForgetControl(DynamicLoad* control);
// True while a live window's chain still runs through this module.
bool HooksInUse();

// The subclass procedure of every registered list view.
zt::ui::LRESULT ListViewSubclassProc(zt::ui::HWND hwnd, zt::ui::UINT msg, zt::ui::WPARAM wparam,
                                     zt::ui::LPARAM lparam);

}  // namespace zt::loadctl

#endif
