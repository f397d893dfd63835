/*
 * Connects the main window's commands to the views and dialogs that carry them out. The
 * constructor makes the session and registers the handlers, OnCreate builds the bars and posts the
 * login, and a successful login starts the polling. Document commands reach the fax view through
 * EnsureFaxWindow, while the master-data dialogs run under the flag bRPCSemaphore, which they
 * share with the poll. OnClose gives up the etbook dialog and the toolbar kit; the destructor logs
 * out and frees the session, and releases the kit itself only if OnClose has not done so.
 */
#include "legacy/client/frame/main_frame.h"

#include "legacy/client/frame/paper_dialog.h"

#include "legacy/client/frame/about_dialog.h"
#include "legacy/client/frame/actions_dialog.h"
#include "legacy/client/frame/alias_select_dialog.h"
#include "legacy/client/frame/etbook_dialog.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/invisible_view.h"
#include "legacy/client/frame/password_dialog.h"
#include "legacy/client/frame/prio_dialog.h"
#include "legacy/client/shared/client_context.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/login_dialog.h"
#include "legacy/client/shared/print_select_dialog.h"
#include "legacy/client/shared/scan_select_dialog.h"
#include "legacy/client/shared/setup_dialog.h"
#include "legacy/client/shared/tbook_select_dialog.h"
#include "legacy/client/shared/tgroup_select_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client {

int g_bLoggedIn = 0;

namespace {

// The document list commands of "&Dokument": each needs a fax window first.
struct DocumentCommand {
  UINT id;
  void (CFaxView::*list)();
};
constexpr DocumentCommand kDocumentCommands[] = {
    {30001, &CFaxView::OnEntryDocAll}, {30002, &CFaxView::OnEntryDocNew},  {30004, &CFaxView::OnDesktopAll},
    {30005, &CFaxView::OnDesktopNew},  {30006, &CFaxView::OnDesktopCommon}, {30007, &CFaxView::OnSendDocAll},
    {30008, &CFaxView::OnSendDocError}};

// The master-data dialogs that take only their parent.
template <typename Dialog>
void RunModal(CWnd* parent) {
  Dialog dialog(parent);
  dialog.DoModal();
}
// The printer choice without a document: the server's printers, nothing
// to print.
void RunPrinterChoice(CWnd* parent) {
  CDialogPrintSelect dialog(parent, kPrintDocument, 0, 0, nullptr, topf_desk, -1, -1);
  dialog.DoModal();
}
// The user's default scanner and scan mode.
void RunScannerChoice(CWnd* parent) {
  CDialogScanSelect dialog(parent, kScanChooseDefault, nullptr);
  dialog.DoModal();
}
struct MasterDataDialog {
  UINT id;
  void (*run)(CWnd* parent);
};
// Dialogs built from the parent alone use the template; the two functions above supply the extra
// arguments for the others. The paper dialog needs the journal of the moment and is registered
// separately.
constexpr MasterDataDialog kMasterDataDialogs[] = {{32003, &RunModal<CDialogAliasSelect>},
                                                   {32006, &RunModal<CDialogPrio>},
                                                   {32007, &RunModal<CDialogTbookSelect>},
                                                   {32009, &RunModal<CDialogActions>},
                                                   {32008, &RunModal<CDialogTelGroupSelect>},
                                                   {32010, &RunModal<CDialogPassword>},
                                                   {32004, &RunPrinterChoice},
                                                   {32005, &RunScannerChoice}};

// The icon for the flags, the first that is set winning.
struct IconicIcon {
  int CMainFrame::*flag;
  int icon;
};
// The order is the precedence: with m_bNewDesktop and m_bOutgoingErrors both set, the icon is 997,
// not 996.
constexpr IconicIcon kIconicIcons[] = {{&CMainFrame::m_bNewIncoming, kIconNewIncoming},
                                       {&CMainFrame::m_bNewDesktop, kIconNewDesktop},
                                       {&CMainFrame::m_bOutgoingErrors, kIconOutgoingErrors}};

}  // namespace

CMainFrame::CMainFrame() : m_pSession(new ZENTRA) {
  g_bLoggedIn = 0;
  g_pMainSession = m_pSession;
  RegisterCommands();
  RegisterToolCommands();
  RegisterPollCommands();
}

CMainFrame::~CMainFrame() {
  ZT_TRACE_METHOD("CMainFrame::~CMainFrame");
  // The logout needs the session, so it comes before the delete below.
  if (g_bLoggedIn) m_pSession->logout();
  g_bLoggedIn = 0;
  // A frame that never closed (the login failed) still holds the kit.
  if (m_hToolSystem) {
    ATC_RemoveSystem(m_hToolSystem);
    ATC_Terminate();
  }
  // The global is cleared only while it still points to this frame's session, so another one put
  // there is left alone.
  if (g_pMainSession == m_pSession) g_pMainSession = nullptr;
  delete m_pSession;
  delete m_pInvisibleView;
  delete m_pEtbookDialog;
}

void CMainFrame::RegisterCommands() {
  OnCommandId(ID_LOGIN, [this] { OnLogin(); });
  OnCommandId(ID_INITIAL_LAYOUT, [this] { OnInit(); });
  OnCommandId(ID_ABOUT, [this] { OnAbout(); });
  OnCommandId(ID_DOC_NEW, [] {
    if (CFaxApp* app = FaxApp()) app->OnDocNew();
  });
  OnCommandId(ID_FAX_NEW, [this] { OnFaxNew(); });
  for (const DocumentCommand& command : kDocumentCommands)
    OnCommandId(command.id, [this, list = command.list] {
      // The view is looked up after EnsureFaxWindow, which may just have opened it; the handler
      // itself keeps only the member pointer.
      if (EnsureFaxWindow()) (FaxApp()->m_pFaxView->*list)();
    });
  OnCommandId(ID_PAPER, [this] {
    RunMasterData([this] {
      CFaxApp* app = FaxApp();
      CDialogPaper dialog(this, app ? app->m_pJournal : nullptr);
      dialog.DoModal();
    });
  });
  for (const MasterDataDialog& dialog : kMasterDataDialogs)
    OnCommandId(dialog.id, [this, run = dialog.run] { RunMasterData([this, run] { run(this); }); });
  OnCommandId(ID_SETUP, [this] { OnSetup(); });
  OnCommandId(ID_ETBOOK, [this] { OnEtbook(); });
  OnCommandId(ID_TOOLBAR_OPTIONS, [this] { ATC_ShowOptionsDialog(m_hWnd); });
  OnCommandId(ID_TOOLBAR_INSERT, [this] { ATC_ShowInsertItemDialog(m_hWnd, m_hToolSystem); });
  OnCommandId(ID_TOOLBAR_NEW, [this] { ATC_ShowToolbarsDialog(m_hWnd, m_hToolSystem); });
}

// The drawing tools, the styles and the options: the frame records the
// choice and check-marks it; a tool is the fax view's to make.
void CMainFrame::RegisterToolCommands() {
  OnCommandRange(
      ID_FIRST_TOOL, ID_LAST_TOOL,
      [this](UINT id) {
        // The choice is recorded even without a fax view; only the call that passes it on depends
        // on one.
        m_nCurrentTool = id;
        if (CFaxApp* app = FaxApp(); app && app->m_pFaxView) app->m_pFaxView->OnChangePalette(id);
      },
      0);
  // Styles and options act as radio groups: after 129 is chosen, the update handlers below check
  // 129 and uncheck 128, 130 and 131. At the start both fields are 0, so nothing is checked.
  OnCommandRange(128, 131, [this](UINT id) { m_nStyle = id; }, 0);
  OnCommandRange(100, 103, [this](UINT id) { m_nOption = id; }, 0);
  for (UINT id = ID_FIRST_TOOL; id <= ID_LAST_TOOL; ++id)
    OnUpdateCommand(id, [this, id](CCmdUI& ui) {
      ui.SetCheck(id == m_nCurrentTool ? 1 : 0);
      const CFaxApp* app = FaxApp();
      ui.Enable(app && app->m_pFaxView ? TRUE : FALSE);
    });
  for (UINT id = 128; id <= 131; ++id) OnUpdateCommand(id, [this, id](CCmdUI& ui) { ui.SetCheck(id == m_nStyle); });
  for (UINT id = 100; id <= 103; ++id) OnUpdateCommand(id, [this, id](CCmdUI& ui) { ui.SetCheck(id == m_nOption); });
}

int CMainFrame::OnCreate() {
  ZT_TRACE_METHOD("CMainFrame::OnCreate");
  // Posted rather than sent, so the modal login does not run inside the window's creation.
  PostMessage(WM_COMMAND, MAKEWPARAM(ID_LOGIN, 0), 0);
  ATC_Initialize(AfxGetResourceHandle(), &CMainFrame::ATCGetText);
  ATC_DefineMessages(WM_MENUSELECT, WM_MENUSELECT);
  ATC_DefineOptions(48);
  if (!CreateToolbar()) return -1;
  if (!CreateStatusBar({ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL})) return -1;
  PostMessage(WM_COMMAND, MAKEWPARAM(ID_INITIAL_LAYOUT, 0), 0);
  return 0;
}

CMDIChildWnd* CMainFrame::ChildOf(const CView* view) const {
  // Without this test a null view would match a child that has no active view.
  if (!view) return nullptr;
  for (CMDIChildWnd* child : Children())
    if (child->GetActiveView() == view) return child;
  return nullptr;
}

void CMainFrame::OnInit() {
  ZT_TRACE_METHOD("CMainFrame::OnInit");
  if (CFaxApp* app = FaxApp()) {
    // The list is activated after the fax window, so it ends up as the active child when both
    // exist.
    if (CMDIChildWnd* fax = ChildOf(app->m_pFaxView)) MDIActivate(fax);
    if (CMDIChildWnd* list = ChildOf(app->m_pViewDoclist)) MDIActivate(list);
  }
  MDITile(true);
}

void CMainFrame::OnLogin() {
  ZT_TRACE_METHOD("CMainFrame::OnLogin");
  CDialogLogin dialog(this, m_pSession);
  // Any result but IDC_LOGIN ends the program. The flag g_bLoggedIn then stays 0, and the
  // destructor skips the logout.
  if (dialog.DoModal() != IDC_LOGIN) {
    TTrace.tracePrintf(__FILE__, __LINE__, "CMainFrame::OnLogin", T_TRACE::kWarning, "Error Login");
    EnableWindow(TRUE);
    ShowWindow(SW_HIDE);
    PostQuitMessage(1);
    return;
  }
  g_bLoggedIn = 1;
  StartPolling();
}

void CMainFrame::OnAbout() {
  CDialogAbout dialog(this);
  dialog.DoModal();
}

bool CMainFrame::EnsureFaxWindow() {
  CFaxApp* app = FaxApp();
  if (!app) return false;
  app->OnDocNew();
  // Tested again after the call, because OnDocNew may end without a view; callers use the pointer
  // without a check of their own.
  return app->m_pFaxView != nullptr;
}

void CMainFrame::OnFaxNew() {
  if (EnsureFaxWindow()) FaxApp()->m_pFaxView->OnNew();
}

void CMainFrame::RunMasterData(const std::function<void()>& dialog) {
  // A modal dialog keeps dispatching messages, so a second command can arrive while one is open.
  // It is dropped, not queued.
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  dialog();
  bRPCSemaphore = 0;
}

void CMainFrame::OnSetup() {
  RunMasterData([this] {
    CDialogSetup dialog(this);
    dialog.DoModal();
  });
}

void CMainFrame::OnEtbook() {
  // At most one etbook dialog exists. The pointer is stored only after Create succeeds, so a
  // failed attempt can be repeated.
  if (m_pEtbookDialog != nullptr) return;
  auto* dialog = new CDialogEtbook(this);
  if (!dialog->Create(IDD_ETBOOK, this)) {
    delete dialog;
    return;
  }
  m_pEtbookDialog = dialog;
}

void CMainFrame::OnGoodbye() {
  if (!m_pEtbookDialog) return;
  // The window goes before its object. Clearing the pointer lets OnEtbook open a new dialog and
  // makes the destructor's delete do nothing.
  m_pEtbookDialog->DestroyWindow();
  delete m_pEtbookDialog;
  m_pEtbookDialog = nullptr;
}

void CMainFrame::OnClose() {
  ZT_TRACE_METHOD("CMainFrame::OnClose");
  // The fax view may keep the program open (its save question).
  if (CFaxApp* app = FaxApp(); app && app->m_pFaxView) {
    // A refusal returns before anything is released, so the frame goes on working with its
    // toolbars and dialog intact.
    if (!app->m_pFaxView->OnDocClose(TRUE)) return;
    app->m_pFaxView->OnDestroy();
  }
  OnGoodbye();
  // The layout is saved while the tool system still exists.
  ATCSaveLayout();
  ATC_RemoveSystem(m_hToolSystem);
  ATC_Terminate();
  // Zero tells the destructor that the kit is already released, so it is not terminated twice.
  m_hToolSystem = 0;
  // The framework ends the program with exit code 0: a normal end.
  CMDIFrameWnd::OnClose();
}

int CMainFrame::IconicIconId() const {
  for (const IconicIcon& icon : kIconicIcons)
    if (this->*icon.flag) return icon.icon;
  return kIconPlain;
}

void CMainFrame::OnPaint() {
  // The icon is chosen at each paint, so changed poll flags show only when the minimised window is
  // repainted.
  if (IsIconic(m_hWnd)) SetIconicIcon(IconicIconId());
  CMDIFrameWnd::OnPaint();
}

// TRUE reports the background as erased, so Windows does not clear it before painting.
BOOL CMainFrame::OnEraseBkgnd(HDC) { return TRUE; }

LRESULT CMainFrame::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_GOODBYE:
      OnGoodbye();
      return 0;
    case WM_SETCURSOR:
      // Empties the status text as the mouse moves, then goes on to the base class, which still
      // has the cursor to set.
      SetMessageText("");
      break;
    case WM_MENUSELECT:
      return 0;  // no help texts in the status bar
    case WM_COMMANDHELP:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kFrameHelpContext, HELP_CONTEXT);
      return TRUE;
    default:
      break;
  }
  return CMDIFrameWnd::WindowProc(msg, wparam, lparam);
}

}  // namespace zt::client
