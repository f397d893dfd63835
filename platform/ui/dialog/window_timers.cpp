/*
 * Keeps one platform timer for each pair of window and id, and turns its firing into a procedure
 * call or a WM_TIMER message.
 */
#include "platform/ui/dialog/window_timers.h"

#include <algorithm>
#include <map>

#include "platform/ui/qt_internal.h"
#include "platform/ui/timers.h"

namespace zt::ui {
namespace {

// Each window's timers by id, with the platform timer that drives each.
std::map<std::pair<HWND, std::uintptr_t>, int>& Timers() {
  static auto* timers = new std::map<std::pair<HWND, std::uintptr_t>, int>;
  return *timers;
}

void Fire(HWND hwnd, std::uintptr_t id, TIMERPROC proc) {
  if (!IsWindow(hwnd)) {
    KillTimer(hwnd, id);  // the window went: so does its timer
    return;
  }
  DispatchScope scope;
  if (proc) proc(hwnd, WM_TIMER, id, 0);
  else SendMessage(hwnd, WM_TIMER, id, 0);
}

}  // namespace

std::uintptr_t SetTimer(HWND hwnd, std::uintptr_t id, UINT elapse, TIMERPROC proc) {
  if (!IsWindow(hwnd)) return 0;
  // Cancelled first, because overwriting the map entry would lose the number needed to cancel the
  // earlier platform timer.
  KillTimer(hwnd, id);
  // Clamped to fit a positive int: 0 becomes 1, and 0xFFFFFFFF becomes 0x7FFFFFFF.
  const int interval = static_cast<int>(std::max<UINT>(std::min<UINT>(elapse, 0x7FFFFFFF), 1));
  Timers()[{hwnd, id}] = ScheduleTimer(interval, [hwnd, id, proc] { Fire(hwnd, id, proc); });
  return id;
}

BOOL KillTimer(HWND hwnd, std::uintptr_t id) {
  auto it = Timers().find({hwnd, id});
  if (it == Timers().end()) return FALSE;
  CancelTimer(it->second);
  Timers().erase(it);
  return TRUE;
}

}  // namespace zt::ui
