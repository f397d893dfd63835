#include "legacy/client/shared/subclassed_tree.h"

#include <vector>

#include "platform/ui/controls/tree_list.h"

using namespace zt::ui;

namespace {

// The keys that move the current row and so may scroll the list.
bool Scrolls(WPARAM vk) {
  switch (static_cast<int>(vk)) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return true;
    default:
      return false;
  }
}

}  // namespace

BOOL CSubclassedSftTree::IsSingleSel() const {
  return (GetWindowLongPtr(m_hWnd, GWL_STYLE) & SFTTREES_MULTISELECT) ? FALSE : TRUE;
}

void CSubclassedSftTree::DeselectAll() {
  if (IsSingleSel()) {
    SftTree_WndProc(m_hWnd, SFTTREE_SETCURRENT, static_cast<WPARAM>(-1), 0);
    return;
  }
  const int count = static_cast<int>(SftTree_WndProc(m_hWnd, SFTTREE_GETSELCOUNT, 0, 0));
  if (count <= 0) return;
  std::vector<int> rows(static_cast<size_t>(count));
  SftTree_WndProc(m_hWnd, SFTTREE_GETSELECTED, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(rows.data()));
  for (int row : rows) SftTree_WndProc(m_hWnd, SFTTREE_SELECT, 0, row);
}

void CSubclassedSftTree::TellParent(UINT code, bool post) {
  HWND parent = zt::ui::GetParent(m_hWnd);
  const WPARAM wparam = MAKEWPARAM(GetDlgCtrlID(), static_cast<int>(code));
  if (post) zt::ui::PostMessage(parent, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(m_hWnd));
  else zt::ui::SendMessage(parent, WM_COMMAND, wparam, reinterpret_cast<LPARAM>(m_hWnd));
}

LRESULT CSubclassedSftTree::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND self = m_hWnd;
  const bool scroll = msg == WM_VSCROLL || msg == WM_MOUSEWHEEL || (msg == WM_KEYDOWN && Scrolls(wparam));
  if (scroll) TellParent(kTreeScrollNotification, false);
  // The parent may have closed the dialog meanwhile.
  if (!IsWindow(self)) return 0;
  const LRESULT result = CWnd::WindowProc(msg, wparam, lparam);
  if (msg == WM_KEYDOWN && IsWindow(self)) TellParent(kTreeKeyNotificationBase + static_cast<UINT>(wparam), true);
  return result;
}
