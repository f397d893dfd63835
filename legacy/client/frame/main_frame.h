// The fax client's main window: a frame of several documents in which the
// fax window and the watch list window live. It owns the session, the
// status bar and the two toolbars, logs the user in right after it is made
// (a failed login ends the program with exit code 1), opens the master-data
// dialogs, passes the document commands on to the fax window (opening one
// when none is open), shows by its minimised icon what the last poll found,
// and on closing saves the toolbar layout and logs out.
#ifndef ZT_LEGACY_CLIENT_FRAME_MAIN_FRAME_H
#define ZT_LEGACY_CLIENT_FRAME_MAIN_FRAME_H

#include <functional>

#include "legacy/client/shared/atc_wrapper.h"
#include "platform/ui/dialog/documents.h"

class ZENTRA;
struct a_board_entry;

namespace zt::client {

using namespace zt::ui;

class CFaxView;
class CInvisibleView;

// Set once the login succeeded; the frame's object logs out only then.
extern int g_bLoggedIn;

inline constexpr UINT ID_LOGIN = 40018;
inline constexpr UINT ID_INITIAL_LAYOUT = 30020;
inline constexpr UINT ID_ABOUT = 141;
inline constexpr UINT ID_FAX_NEW = 143;
inline constexpr UINT ID_SETUP = 32011;
inline constexpr UINT ID_ETBOOK = 40037;
inline constexpr UINT ID_BOARD = 32012;
inline constexpr UINT ID_PAPER = 32001;
// The poll's indicator buttons.
inline constexpr UINT ID_ENTRY_BIF_NEW = 482;
inline constexpr UINT ID_DESKTOP_BIF_NEW = 483;
inline constexpr UINT ID_EXIT_BIF_ERROR = 481;
inline constexpr UINT ID_TOOLBAR_OPTIONS = 145;
inline constexpr UINT ID_TOOLBAR_INSERT = 146;
inline constexpr UINT ID_TOOLBAR_NEW = 147;
inline constexpr UINT ID_FIRST_TOOL = 118;
inline constexpr UINT ID_LAST_TOOL = 127;
inline constexpr UINT WM_GOODBYE = 0x0405;
inline constexpr UINT WM_COMMANDHELP = 0x0365;
inline constexpr DWORD kFrameHelpContext = 9700;

// Icons of the minimised frame by what the last poll found.
inline constexpr int kIconNewIncoming = 998;
inline constexpr int kIconNewDesktop = 997;
inline constexpr int kIconOutgoingErrors = 996;
inline constexpr int kIconPlain = 999;

class CMainFrame : public CMDIFrameWnd {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // ATC32's text callback: a button's texts are strings 1000 + id (the
  // tooltip falls back to string 480), a category's name its own string.
  static int ATCGetText(UINT id, int kind, char* buffer, int size);
  BOOL CreateToolbar();
  void ATCSaveLayout();
  BOOL ATCRestoreLayout();
  // The ten drawing-tool buttons enabled or disabled.
  void EnableToolButtons(BOOL enable);
  // The icon that the minimised frame paints for the poll's flags.
  int IconicIconId() const;
  // One poll of the three pots and the red board (the id is not looked at):
  // nothing while the busy flag is set.
  void Timer(std::uintptr_t id);
  // The red board with the entries the poll fetched.
  void getBoard();

  CDialog* m_pEtbookDialog = nullptr;
  ZENTRA* m_pSession = nullptr;
  CATCWrapper m_topDock;
  CATCWrapper m_leftDock;
  long m_hToolSystem = 0;
  UINT m_nCurrentTool = 0;
  UINT m_nStyle = 0;
  UINT m_nOption = 0;
  int m_bNewIncoming = 0;
  int m_bNewDesktop = 0;
  int m_bOutgoingErrors = 0;
  int m_bNotifying = 0;
  a_board_entry* m_pBoardEntries = nullptr;
  CInvisibleView* m_pInvisibleView = nullptr;

 protected:
  int OnCreate() override;
  void OnClose() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  void OnLogin();
  void OnInit();
  void OnAbout();
  void OnFaxNew();
  void OnSetup();
  void OnEtbook();
  void OnGoodbye();
  // The poll window after the login, with its first poll posted.
  void StartPolling();
  // An indicator button: a fax window opening the pot's first document,
  // then a poll at once.
  void OnIndicator(BOOL (CFaxView::*open)());
  // The pots in their order; false when one of them could not be asked.
  bool PollPots();
  // While minimised: the first notification that applies, one at a time.
  void NotifyMinimised();
  // A master-data command: nothing while the busy flag is set; else the
  // dialog runs with the flag taken.
  void RunMasterData(const std::function<void()>& dialog);
  // The red board dialog as a master-data dialog: all entries (force 1) or
  // those the poll fetched or that are new (0).
  void ShowBoard(long force);
  // A fax window, opened when none is; false when none could be.
  bool EnsureFaxWindow();
  void RegisterCommands();
  void RegisterToolCommands();
  void RegisterPollCommands();
  CMDIChildWnd* ChildOf(const CView* view) const;
};

}  // namespace zt::client

#endif
