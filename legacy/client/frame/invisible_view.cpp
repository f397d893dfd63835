/*
 * Starts a timer when its window is created and passes each tick to the main frame found once at
 * construction; with no application, or a main window of another class, the ticks do nothing.
 */
#include "legacy/client/frame/invisible_view.h"

#include "legacy/client/frame/main_frame.h"
#include "platform/ui/dialog/application.h"

namespace zt::client {

CInvisibleView::CInvisibleView() {
  CWinApp* app = AfxGetApp();
  m_pMainFrame = app ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

LRESULT CInvisibleView::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CREATE) {
    SetTimer(kPollTimer, kPollPeriod);
    return 0;
  }
  return CWnd::WindowProc(msg, wparam, lparam);
}

void CInvisibleView::OnTimer(std::uintptr_t id) {
  if (m_pMainFrame) m_pMainFrame->Timer(id);
}

void CInvisibleView::OnClose() {
  KillTimer(kPollTimer);
  CWnd::OnClose();
}

}  // namespace zt::client
