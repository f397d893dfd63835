// The framework's look at input before it is dispatched: each key and mouse
// message of a dialect window goes to the application's PreTranslateMessage
// (or, with no application object, straight to the walk up the window's
// parents), whichever loop runs, since all input comes through one place.
#include <QCursor>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/dialog_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

bool PreviewInput(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  Wnd* w = WndOf(hwnd);
  if (!w) return false;  // another dialect's window
  DispatchScope scope;
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  QPoint at = QCursor::pos();
  if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONUP && w->Widget())
    at = w->Widget()->mapToGlobal(QPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lparam))),
                                         static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lparam)))));
  msg.pt = POINT{at.x(), at.y()};
  if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(&msg) != FALSE;
  return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE;
}

}  // namespace

void EnsurePreTranslate() { AddInputPreview(&PreviewInput); }

}  // namespace dlg

BOOL CWnd::PreTranslateMessage(MSG* msg) {
  (void)msg;
  return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
  if (!msg) return FALSE;
  // Each window at most once, so an ownership loop cannot hold the walk.
  std::vector<HWND> seen;
  for (HWND hwnd = msg->hwnd; IsWindow(hwnd); hwnd = zt::ui::GetParent(hwnd)) {
    if (std::find(seen.begin(), seen.end(), hwnd) != seen.end()) break;
    seen.push_back(hwnd);
    if (CWnd* wnd = FromHandlePermanent(hwnd)) {
      auto alive = wnd->alive_;
      if (wnd->PreTranslateMessage(msg)) return TRUE;
      if (!*alive) return TRUE;  // the object went: nothing may dispatch to it
    }
    if (hwnd == stop) break;
    dlg::Wnd* w = dlg::WndOf(hwnd);
    if (w && w->TopLevel() && dynamic_cast<dlg::DialogBox*>(w)) break;
  }
  return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  return CWnd::WalkPreTranslateTree(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, msg);
}

}  // namespace zt::ui
