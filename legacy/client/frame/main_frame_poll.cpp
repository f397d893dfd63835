// The frame's poll for new documents: the hidden poll window made after the
// login, the poll of the three pots and the red board, and the indicator
// buttons that the poll switches.
#include <string>

#include "legacy/client/frame/board_dialog.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/invisible_view.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

namespace {

constexpr UINT kPollFailed = 1233;

// The pots in the order they are asked, each with its flag, its indicator
// button and the fax view's opener of its first document, the setting that
// allows its notification and the notification.
struct Pot {
  long pot;
  int CMainFrame::*flag;
  UINT indicator;
  BOOL (CFaxView::*open)();
  const char* setting;
  UINT notification;
};
constexpr Pot kPots[] = {
    {1, &CMainFrame::m_bNewIncoming, ID_ENTRY_BIF_NEW, &CFaxView::LoadEntryBif, "Incoming", 529},
    {2, &CMainFrame::m_bNewDesktop, ID_DESKTOP_BIF_NEW, &CFaxView::LoadDesktopBif, "Desktop", 527},
    {0, &CMainFrame::m_bOutgoingErrors, ID_EXIT_BIF_ERROR, &CFaxView::LoadExitBif, "Outgoing", 528}};

}  // namespace

void CMainFrame::RegisterPollCommands() {
  for (const Pot& pot : kPots) {
    OnCommandId(pot.indicator, [this, open = pot.open] { OnIndicator(open); });
    OnUpdateCommand(pot.indicator, [this, flag = pot.flag](CCmdUI& ui) { ui.Enable(this->*flag ? TRUE : FALSE); });
  }
  OnCommandId(ID_BOARD, [this] { ShowBoard(1); });
}

void CMainFrame::StartPolling() {
  m_pInvisibleView = new CInvisibleView;
  const RECT empty{0, 0, 0, 0};
  if (!m_pInvisibleView->Create(nullptr, "", 0, empty, this, kPollWindowId)) AfxMessageBox("Error Create");
  // The first poll runs at once, not a minute after the login.
  m_pInvisibleView->PostMessage(WM_TIMER, kPollTimer, 0);
}

void CMainFrame::OnIndicator(BOOL (CFaxView::*open)()) {
  if (EnsureFaxWindow()) (FaxApp()->m_pFaxView->*open)();
  Timer(kPollTimer);
}

bool CMainFrame::PollPots() {
  CFaxApp* app = FaxApp();
  JOURNAL* journal = app ? app->m_pJournal : nullptr;
  for (const Pot& pot : kPots) {
    const long status = journal ? journal->isBifStatus(pot.pot, 0) : ztlegacy::kNoConnection;
    if (status == 0 || status == 1) {
      this->*pot.flag = static_cast<int>(status);
      ATC_EnableButton(m_hToolSystem, pot.indicator, status == 1);
    } else if (status == ztlegacy::kCallFailed || status == ztlegacy::kNoConnection) {
      AfxMessageBox(kPollFailed, MB_OK);
      return false;
    }
  }
  return true;
}

void CMainFrame::NotifyMinimised() {
  if (m_bNotifying) return;
  CWinApp* app = AfxGetApp();
  for (const Pot& pot : kPots) {
    // Only the exact "TRUE" allows a notification.
    if (!app || app->GetProfileString("Zentra", pot.setting) != "TRUE" || !(this->*pot.flag)) continue;
    m_bNotifying = 1;
    AfxMessageBox(pot.notification, MB_OK);
    m_bNotifying = 0;
    return;
  }
}

void CMainFrame::Timer(std::uintptr_t) {
  TTrace.tracePrintf(__FILE__, __LINE__, "CMainFrame::Timer", T_TRACE::kEntry,
                     "<-- CMainFrame::Timer() - bRPCSemaphore <%d>", bRPCSemaphore);
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  if (PollPots()) {
    if (IsIconic(m_hWnd)) {
      NotifyMinimised();
    } else if (m_pSession && (m_pBoardEntries = m_pSession->getBoardEntries(0)) != nullptr) {
      bRPCSemaphore = 0;
      SetCursor(previous);
      EnableWindow(TRUE);
      getBoard();
    }
  }
  if (IsIconic(m_hWnd)) Invalidate(TRUE);
  bRPCSemaphore = 0;
  SetCursor(previous);
  TTrace.tracePrintf(__FILE__, __LINE__, "CMainFrame::Timer", T_TRACE::kExit, "--> CMainFrame::Timer()");
}

void CMainFrame::getBoard() { ShowBoard(0); }

void CMainFrame::ShowBoard(long force) {
  RunMasterData([this, force] {
    CDialogBoard dialog(this, force);
    dialog.DoModal();
  });
}

}  // namespace zt::client
