#include "admin/loadctl/list_view_hook.h"

#include <cstdint>
#include <iterator>
#include <map>

#include "admin/loadctl/dynamic_load.h"
#include "platform/ui/controls/list_view_messages.h"

namespace zt::loadctl {
namespace {

using namespace zt::ui;

// One subclassed window: the control it reports to (null once that control
// is gone) and the procedure it had before, so every window forwards to its
// own predecessor.
struct Hook {
  DynamicLoad* control = nullptr;
  WNDPROC previous = nullptr;
};

std::map<HWND, Hook>& ListViewControlMap() {
  static std::map<HWND, Hook> map;
  return map;
}

Hook* Find(HWND hwnd) {
  auto& map = ListViewControlMap();
  auto it = map.find(hwnd);
  return it == map.end() ? nullptr : &it->second;
}

WNDPROC OurProc() { return &ListViewSubclassProc; }

// Windows destroyed since: handles are never reused, but their entries
// would pile up over a long session.
void DropDeadWindows() {
  auto& map = ListViewControlMap();
  for (auto it = map.begin(); it != map.end();) it = IsWindow(it->first) ? std::next(it) : map.erase(it);
}

struct Page {
  std::int64_t count, per_page, top;
};

// The three questions, in this order, before any test.
Page AskPage(HWND hwnd) {
  Page page;
  page.count = static_cast<std::int32_t>(SendMessage(hwnd, LVM_GETITEMCOUNT, 0, 0));
  page.per_page = static_cast<std::int32_t>(SendMessage(hwnd, LVM_GETCOUNTPERPAGE, 0, 0));
  page.top = static_cast<std::int32_t>(SendMessage(hwnd, LVM_GETTOPINDEX, 0, 0));
  return page;
}

// The row below the old page gets the focus alone: no selection, cut mark
// or drop highlight.
void FocusBelowPage(HWND hwnd, const Page& page) {
  LVITEM item;
  item.mask = LVIF_STATE;
  item.iItem = static_cast<int>(page.top + page.per_page);
  item.state = LVIS_FOCUSED;
  item.stateMask = LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED;
  SendMessage(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<std::intptr_t>(item.iItem)),
              reinterpret_cast<LPARAM>(&item));
}

}  // namespace

void RegisterListView(HWND hwnd, DynamicLoad* control) {
  DropDeadWindows();
  if (!IsWindow(hwnd)) return;
  if (Hook* hook = Find(hwnd)) {
    // Already ours: subclassing again would make us our own predecessor.
    hook->control = control;
    return;
  }
  auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OurProc())));
  ListViewControlMap()[hwnd] = Hook{control, previous};
}

void RequestLoad(HWND hwnd, LONG count) {
  Hook* hook = Find(hwnd);
  if (!hook || !hook->control) return;
  hook->control->SetItemsToLoad(count);
  SendMessage(hwnd, WM_KEYDOWN, 1, 0);
}

void ForgetControl(DynamicLoad* control) {
  auto& map = ListViewControlMap();
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.control != control) {
      ++it;
      continue;
    }
    const bool on_top = IsWindow(it->first) &&
                        GetWindowLongPtr(it->first, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(OurProc());
    if (on_top) {
      SetWindowLongPtr(it->first, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
      it = map.erase(it);
    } else if (!IsWindow(it->first)) {
      it = map.erase(it);
    } else {
      it->second.control = nullptr;  // another procedure calls ours: keep forwarding
      ++it;
    }
  }
}

bool HooksInUse() {
  DropDeadWindows();
  return !ListViewControlMap().empty();
}

LRESULT ListViewSubclassProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Hook* hook = Find(hwnd);
  if (!hook) return DefWindowProc(hwnd, msg, wparam, lparam);
  // Kept by value: the owner's answer to a request may change the map.
  const WNDPROC previous = hook->previous;
  DynamicLoad* control = hook->control;
  if (!control || control->Ended()) return CallWindowProc(previous, hwnd, msg, wparam, lparam);

  if (msg == WM_VSCROLL && LOWORD(wparam) == SB_LINEDOWN) {
    const Page page = AskPage(hwnd);
    if (page.top + page.per_page >= page.count - 1) {
      RequestLoad(hwnd, control->LoadCount());
      FocusBelowPage(hwnd, page);
      return 0;
    }
    return CallWindowProc(previous, hwnd, msg, wparam, lparam);
  }
  if (msg == WM_KEYDOWN) {
    const Page page = AskPage(hwnd);
    const auto key = static_cast<int>(wparam);
    if (key == VK_DOWN && page.top + page.per_page >= page.count - 1) {
      RequestLoad(hwnd, control->LoadCount());
      FocusBelowPage(hwnd, page);
    } else if (key == VK_END) {
      RequestLoad(hwnd, 0);
    } else if (key == VK_NEXT && page.top + 2 * page.per_page >= page.count - 1) {
      RequestLoad(hwnd, control->LoadCount());
    }
    return CallWindowProc(previous, hwnd, msg, wparam, lparam);
  }
  return CallWindowProc(previous, hwnd, msg, wparam, lparam);
}

}  // namespace zt::loadctl
