// The main frame as a person meets it: the login and each of its results,
// the first start without settings, the normal close with its logout, the
// menus and the accelerators, the master-data commands and their busy flag,
// the commands still to come, the minimised icon and the frame's own
// messages.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "legacy/client/shared/setup_dialog.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/menus.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;
using zttest::Fault;
using zttest::HostState;

class FrameTest : public ClientTest {};

// Another session of the user is logged in at the server.
void LoggedInElsewhere(HostState& h) {
  // The login entry and the logon count are set together, as one session of the user: one entry
  // under key 77, one logon.
  h.logins[77] = kUser;
  h.users[kUser].logons = 1;
}

TEST_F(FrameTest, EachLoginResultGivesItsBoxAndFocus) {
  struct Case {
    const char* name;
    // Runs on the server's state before the client starts. It is a plain function pointer, so a
    // case can use a named function or a lambda without captures.
    void (*seed)(HostState&);
    const char* host;
    const char* password;
    bool drop;
    const char* box;  // null: none
    int box_style;
    int answer;
    bool logged_in;
    bool stays_open;  // the dialog stays for another try
  } cases[] = {
      {"success", [](HostState&) {}, zttest::kHost, kPassword, false, nullptr, 0, 0, true, false},
      {"elsewhere, yes", LoggedInElsewhere, zttest::kHost, kPassword, false,
       "Benutzer ist bereits eingelogt!\nBestehende Verbindung wird unterbrochen!\nWeiter?", MB_YESNO | MB_ICONQUESTION,
       IDYES, true, false},
      {"elsewhere, no", LoggedInElsewhere, zttest::kHost, kPassword, false,
       "Benutzer ist bereits eingelogt!\nBestehende Verbindung wird unterbrochen!\nWeiter?", MB_YESNO | MB_ICONQUESTION,
       IDNO, false, false},
      {"unknown user", [](HostState& h) { h.users.clear(); }, zttest::kHost, kPassword, false, "Benutzer unbekannt!",
       MB_OK, IDOK, false, true},
      {"dropped call", [](HostState&) {}, zttest::kHost, kPassword, true, "Kann Server nicht finden!", MB_OK, IDOK,
       false, true},
      {"no listener", [](HostState&) {}, zttest::kOfflineHost, kPassword, false, "Kann Server nicht finden!", MB_OK,
       IDOK, false, true},
      {"wrong password", [](HostState&) {}, zttest::kHost, "falsch", false, "Falsche Paßworteingabe!", MB_OK, IDOK,
       false, true},
      {"master unreachable", [](HostState& h) { h.master_reachable = false; }, zttest::kHost, kPassword, false,
       "Fehler bei Login", MB_OK, IDOK, false, true},
      {"no logon free", [](HostState& h) { h.max_logons = 0; }, zttest::kHost, kPassword, false, "Fehler bei Login",
       MB_OK, IDOK, false, true},
  };
  for (const Case& c : cases) {
    With(c.seed);
    // Dropping the answer to procedure 11 must look to the user like a host nobody listens on:
    // both cases expect the same box.
    if (c.drop) server().SetFault("alpha", 11, Fault::Drop());
    Setting("Host", c.host);
    Setting("User", kUser);
    StartGerman();
    // Both start values are ones the checks below reject, so a login script that never ran fails a
    // case that stays open.
    bool focus_on_password = false;
    std::string password_left = "?";
    // The script is only queued here. It runs when the login opens, while ProcessPendingMessages
    // below handles messages, so the locals it captures by reference are still alive.
    Boxes().ExpectDialog(IDD_LOGIN, [&](HWND dialog) {
      EXPECT_EQ(GetDlgItemText(dialog, IDC_LOGIN_USER, nullptr, 0), 0u);
      TypeInto(GetDlgItem(dialog, IDC_LOGIN_PASSWORD), c.password);
      // The expected box is queued before the click, because the login and its box run inside
      // ClickWindow. Queued later, the box would come up unannounced.
      if (c.box) Boxes().ExpectBox(c.box, c.box_style, c.answer);
      ClickWindow(GetDlgItem(dialog, IDC_LOGIN));
      // After a success, and after No to the question, the dialog closes by itself, so its
      // controls must not be read any more.
      if (!c.stays_open) return;
      // Focus and remaining text are read before Cancel, which ends the dialog and takes its
      // controls with it.
      focus_on_password = GetFocus() == GetDlgItem(dialog, IDC_LOGIN_PASSWORD);
      char left[80] = {};
      GetDlgItemText(dialog, IDC_LOGIN_PASSWORD, left, sizeof left);
      password_left = left;
      ClickWindow(GetDlgItem(dialog, IDC_LOGIN_CANCEL));
    });
    ProcessPendingMessages();
    EXPECT_EQ(Boxes().Pending(), 0u) << c.name;
    EXPECT_EQ(g_bLoggedIn != 0, c.logged_in) << c.name;
    if (c.stays_open) {
      EXPECT_TRUE(focus_on_password) << c.name;
      EXPECT_EQ(password_left, "") << c.name << ": the password is wiped";
    }
    // A logged-in client must close with 0 and leave no login at the server. In the case
    // "elsewhere, yes" this also covers the entry under 77: it has to be gone too for the size to
    // be 0.
    if (c.logged_in) {
      EXPECT_EQ(CloseNormally(), 0) << c.name;
      EXPECT_EQ(server().ReadHost<size_t>(zttest::kHost, [](HostState& h) { return h.logins.size(); }), 0u)
          << c.name << ": logged out";
    } else {
      // Starts at -1, so that only a code really filled in by QuitPending can be the expected 1.
      int code = -1;
      EXPECT_TRUE(QuitPending(&code)) << c.name;
      EXPECT_EQ(code, 1) << c.name;
      EXPECT_FALSE(IsWindowVisible(FrameWindow())) << c.name << ": no window left visible";
      EXPECT_EQ(Finish(), 1) << c.name;
    }
    // Each case gets a fresh client and server, so faults, settings and seeded state don't reach
    // the next one. The SetUp after the last case is matched by the TearDown that the test
    // framework runs itself.
    TearDown();
    SetUp();
  }
}

TEST_F(FrameTest, TheFrameMapsWithBothToolbarsAndItsTwoWindows) {
  LoggedIn();
  ASSERT_TRUE(zt::ui::testing::WaitUntilWindowMapped(FrameWindow(), 5000));
  ASSERT_EQ(Frame().Children().size(), 2u);
  for (CMDIChildWnd* child : Frame().Children()) EXPECT_TRUE(IsWindowVisible(child->m_hWnd));
  EXPECT_NE(app_->m_pFaxView, nullptr);
  EXPECT_NE(app_->m_pViewDoclist, nullptr);
  // The order of the children matters here: index 0 is the document list on the left, index 1 the
  // fax window on the right.
  const RECT fax = Frame().ChildRect(Frame().Children()[1]);
  const RECT list = Frame().ChildRect(Frame().Children()[0]);
  // One pixel of overlap is allowed: with the fax window starting at 300, the list may end at 301
  // but not at 302.
  EXPECT_LE(list.right, fax.left + 1) << "side by side";
  // The dump is searched, not compared whole, so this pins the bar's title and the first id after
  // it; a change further along the bar does not fail the test.
  EXPECT_NE(ATCp_DumpDock(Frame().m_topDock.Dock()).find("Standard: 143"), std::string::npos);
  EXPECT_NE(ATCp_DumpDock(Frame().m_leftDock.Dock()).find("Palette: 126"), std::string::npos);
  EXPECT_TRUE(IsWindowVisible(Frame().m_topDock.m_hWnd));
  EXPECT_TRUE(IsWindowVisible(Frame().m_leftDock.m_hWnd));
  EXPECT_EQ(CloseNormally(), 0);
}

TEST_F(FrameTest, ANormalCloseEndsWithZeroAndLogsOut) {
  LoggedIn();
  // The count is taken after the login and compared as a difference, so calls logged earlier don't
  // matter.
  const int logouts = Calls(12);
  EXPECT_TRUE(IsWindowVisible(FrameWindow()));
  EXPECT_EQ(CloseNormally(), 0);
  EXPECT_EQ(Calls(12), logouts + 1) << "the server's call log shows the logout";
}

TEST_F(FrameTest, AFirstStartWithoutSettingsOpensTheSettingsDialogFromTheLogin) {
  // No setting is written before the start, so host and user are both missing.
  StartGerman();
  std::string shown_user;
  // The settings dialog is expected before the login, since its values must be there when the
  // login shows the user name.
  Boxes().ExpectDialog(IDD_SETUP, [](HWND dialog) {
    TypeInto(GetDlgItem(dialog, IDC_SETUP_USER), "mueller");
    TypeInto(GetDlgItem(dialog, IDC_SETUP_HOST), zttest::kHost);
    ClickWindow(GetDlgItem(dialog, IDC_SETUP_OK));
  });
  Boxes().ExpectDialog(IDD_LOGIN, [&](HWND dialog) {
    char user[80] = {};
    GetDlgItemText(dialog, IDC_LOGIN_USER, user, sizeof user);
    shown_user = user;
    ClickWindow(GetDlgItem(dialog, IDC_LOGIN_CANCEL));
  });
  ProcessPendingMessages();
  EXPECT_EQ(shown_user, "mueller");
  // The typed host has to arrive in the stored settings, not just in the dialog. The exit code is
  // still 1, because the login was cancelled.
  EXPECT_EQ(Get("Host"), zttest::kHost);
  EXPECT_EQ(Finish(), 1);
}

TEST_F(FrameTest, TheUnsetHostOfTheSetupProgramsAlsoOpensTheSettingsFirst) {
  Setting("Host", "Vevev-Odazov");
  StartGerman();
  // Cancelling the settings does not end the client: the login still follows, and it is the
  // login's cancel that gives the exit code 1.
  Boxes().ExpectDialog(IDD_SETUP, [](HWND dialog) { ClickWindow(GetDlgItem(dialog, IDC_SETUP_CANCEL)); });
  Boxes().ExpectDialog(IDD_LOGIN, [](HWND dialog) { ClickWindow(GetDlgItem(dialog, IDC_LOGIN_CANCEL)); });
  ProcessPendingMessages();
  EXPECT_EQ(Finish(), 1);
}

// Every item of a menu with its id, popups indented.
void DumpItems(HMENU menu, int depth, std::string& out) {
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[128] = {};
    // Items are read by position, because separators and popups have no id of their own to ask
    // with.
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    out += std::string(2 * depth, ' ');
    // Popups are tested first: GetMenuItemID gives -1 for them, which the last branch would print
    // as a huge number. Separators give 0 and become "-".
    if (HMENU popup = GetSubMenu(menu, i)) {
      out += std::string(text) + "\n";
      DumpItems(popup, depth + 1, out);
    } else if (GetMenuItemID(menu, i) == 0) {
      out += "-\n";
    } else {
      out += std::to_string(GetMenuItemID(menu, i)) + " " + text + "\n";
    }
  }
}

TEST_F(FrameTest, MenusMatchTheirGoldenDump) {
  std::string dump;
  for (int id : {999, 1002}) {
    dump += "menu " + std::to_string(id) + "\n";
    HMENU menu = LoadMenu(nullptr, id);
    ASSERT_NE(menu, nullptr);
    // Depth 1 indents the top items by two spaces under their "menu" line, and the items of a
    // popup by four.
    DumpItems(menu, 1, dump);
    DestroyMenu(menu);
  }
  std::ifstream golden(ZT_SOURCE_DIR "/tests/legacy/client/frame/menus.golden");
  std::stringstream expected;
  // If the golden file cannot be opened, the expected text stays empty, so the comparison fails
  // and prints the whole dump.
  expected << golden.rdbuf();
  EXPECT_EQ(dump, expected.str());
}

// Alt+Backspace (57643) does not reach the frame's accelerators in these tests;
// it is left out here and checked to do nothing below.
TEST_F(FrameTest, EachAcceleratorSendsItsCommand) {
  LoggedIn();
  // The commands go to the active window's view, and the handlers below are set on the fax view,
  // so its window must be the active one.
  ActivateFaxWindow();
  std::vector<UINT> got;
  ASSERT_NE(app_->m_pFaxView, nullptr);
  struct Case {
    // The second number is the modifier: 0 none, 1 Shift, 2 Ctrl. Different keys may share a
    // command: {'X', 2} and {VK_DELETE, 1} both send 57635.
    int vk, shift;
    UINT command;
  } cases[] = {
      {'G', 2, 117},          {'N', 2, 143},          {VK_DELETE, 2, 30014},  {'O', 2, 57601},
      {'S', 2, 30015},        {'P', 2, 30009},        {'D', 2, 30012},        {'B', 2, 104},
      {'U', 2, 140},          {'A', 2, 31022},        {'Z', 2, 31023},        {'X', 2, 57635},
      {'C', 2, 57634},        {'V', 2, 57637},        {'L', 2, 31013},        {VK_DELETE, 0, 57632},
      {VK_ADD, 0, 133},       {VK_SUBTRACT, 0, 134},  {VK_DELETE, 1, 57635},
      {VK_INSERT, 2, 57634},  {VK_INSERT, 1, 57637},  {VK_F6, 0, 57680},      {VK_F6, 1, 57681},
  };
  // The view's own handlers and states of them give way to the test's: each
  // is enabled, so its key sends it.
  CFaxView& view = *app_->m_pFaxView;
  // All handlers are replaced before the first key is pressed. A key bound to the wrong command
  // then shows up as a wrong id instead of running the real command.
  for (const Case& c : cases) {
    view.OnCommandId(c.command, [&got, id = c.command] { got.push_back(id); }, 0);
    view.OnUpdateCommand(c.command, [](CCmdUI& ui) { ui.Enable(TRUE); });
  }
  for (const Case& c : cases) {
    got.clear();
    PressKeyIn(FrameWindow(), c.vk, c.shift);
    // Exactly one id must arrive. As 57635 is registered twice by the loop above, this also relies
    // on a second registration replacing the first.
    EXPECT_EQ(got, std::vector<UINT>{c.command}) << "key " << c.vk << " shift " << c.shift;
  }
}

TEST_F(FrameTest, TheAcceleratorsWithoutAHandlerDoNothing) {
  LoggedIn();
  ActivateFaxWindow();
  const size_t windows = Frame().Children().size();
  // Modifier 4 is Alt. The two F6 keys do send commands, but without the handlers the test above
  // puts in, nothing takes them.
  for (const auto& [vk, shift] : std::vector<std::pair<int, int>>{{VK_BACK, 4}, {VK_F6, 0}, {VK_F6, 1}}) {
    PressKeyIn(FrameWindow(), vk, shift);
    ProcessPendingMessages();
  }
  for (UINT id : {57643u, 57680u, 57681u}) EXPECT_FALSE(Frame().CommandState(id).enabled) << id;
  // A disabled command must be dropped silently, without a beep and without a new window.
  EXPECT_TRUE(TakeMessageBeeps().empty());
  EXPECT_EQ(Frame().Children().size(), windows);
}

TEST_F(FrameTest, AMasterDataCommandWhileTheBusyFlagIsSetDoesNothing) {
  LoggedIn();
  // The test sets the flag itself, as if another call were running. No dialog is expected, so one
  // that opened would be noticed.
  bRPCSemaphore = 1;
  ASSERT_TRUE(Choose({"&Stammdaten", "Ei&nstellungen..."}));  // no dialog may open
  ASSERT_TRUE(Choose({"&Stammdaten", "&Briefpapier"}));
  EXPECT_TRUE(TakeMessageBeeps().empty());
  // A command that found the flag taken must not release it either, as it belongs to whoever set
  // it.
  EXPECT_EQ(bRPCSemaphore, 1);
  bRPCSemaphore = 0;
  // Neither 0 nor 1, so the check below also fails if the dialog never opened.
  int busy_inside = -1;
  Boxes().ExpectDialog(IDD_SETUP, [&](HWND dialog) {
    busy_inside = bRPCSemaphore;
    ClickWindow(GetDlgItem(dialog, IDC_SETUP_CANCEL));
  });
  ASSERT_TRUE(Choose({"&Stammdaten", "Ei&nstellungen..."}));
  EXPECT_EQ(busy_inside, 1) << "taken while the dialog is open";
  EXPECT_EQ(bRPCSemaphore, 0);
}

TEST_F(FrameTest, TheDocumentListCommandsOpenAFaxWindowFirst) {
  LoggedIn();
  // The fax window is found through its active view and closed as a user would, by its close box.
  for (CMDIChildWnd* child : Frame().Children())
    if (child->GetActiveView() == app_->m_pFaxView) zt::ui::testing::CloseWindowBox(child->m_hWnd);
  // The application's pointer to the view is only relied on to be null once the pending messages
  // of the close are handled.
  ProcessPendingMessages();
  ASSERT_EQ(app_->m_pFaxView, nullptr);
  bool had_window = false;
  Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [&](HWND dialog) {
    // Looked at while the list is open; afterwards the pointer could not tell which of the two
    // came first.
    had_window = app_->m_pFaxView != nullptr;
    ClickWindow(GetDlgItem(dialog, 1002));
  });
  ASSERT_TRUE(Choose({"&Dokument", "&Eingangsdokumente", "&Alle"}));
  EXPECT_TRUE(had_window) << "the list opens from the fax window";
  EXPECT_NE(app_->m_pFaxView, nullptr);
}

TEST_F(FrameTest, TheAboutBoxOpensFromTheHelpMenu) {
  LoggedIn();
  std::string caption;
  Boxes().ExpectDialog(2600, [&](HWND dialog) {
    char text[64] = {};
    GetWindowText(dialog, text, sizeof text);
    // Copied out inside the script, since the window is gone after OK.
    caption = text;
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  ASSERT_TRUE(Choose({"&Hilfe", "&Über Zentra..."}));
  EXPECT_EQ(caption, "Über Zentra");
}

TEST_F(FrameTest, TheMinimisedFrameShowsTheIconOfThePollsFlags) {
  LoggedIn();
  struct Case {
    // The flags have a rank: incoming gives 998 whatever the others are, then desktop 997, then
    // outgoing errors 996, and none gives 999. So {0, 1, 1} shows 997.
    int incoming, desktop, outgoing;
    int icon;
  } cases[] = {{0, 0, 0, 999}, {1, 0, 0, 998}, {1, 1, 1, 998}, {0, 1, 0, 997},
               {0, 1, 1, 997}, {0, 0, 1, 996}};
  Frame().ShowWindow(SW_MINIMIZE);
  ProcessPendingMessages();
  ASSERT_TRUE(IsIconic(FrameWindow()));
  for (const Case& c : cases) {
    Frame().m_bNewIncoming = c.incoming;
    Frame().m_bNewDesktop = c.desktop;
    Frame().m_bOutgoingErrors = c.outgoing;
    // Invalidate with UpdateWindow paints at once, so ShownIconId is asked after a paint that saw
    // the new flags.
    Frame().Invalidate();
    Frame().UpdateWindow();
    EXPECT_EQ(Frame().ShownIconId(), c.icon) << c.incoming << c.desktop << c.outgoing;
  }
  Frame().ShowWindow(SW_RESTORE);
  ProcessPendingMessages();
}

TEST_F(FrameTest, TheFramesOwnMessages) {
  LoggedIn();
  Frame().SetMessageText("Seite 1 von 3");
  zt::ui::testing::MoveMouseOver(FrameWindow(), 300, 200);
  EXPECT_EQ(Frame().GetPaneText(0), "") << "the cursor update clears the message pane";
  // The text is set again because the mouse move has just cleared it; otherwise the check after
  // the menu would compare with an empty pane.
  Frame().SetMessageText("Seite 1 von 3");
  ASSERT_TRUE(zt::ui::testing::HighlightMenuItem(FrameWindow(), {"&Stammdaten", "&Briefpapier"}));
  zt::ui::testing::CloseMenu(FrameWindow());
  EXPECT_EQ(Frame().GetPaneText(0), "Seite 1 von 3") << "no help texts for menu items";
  // Requests left from earlier steps are thrown away, so the one counted below can only come from
  // WM_COMMANDHELP.
  TakeHelpRequests();
  EXPECT_EQ(SendMessage(FrameWindow(), WM_COMMANDHELP, 0, 0), TRUE);
  const std::vector<HelpRequest> help = TakeHelpRequests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, kFrameHelpContext);
  EXPECT_EQ(SendMessage(FrameWindow(), WM_GOODBYE, 0, 0), 0) << "no external telebook dialog open";
}

}  // namespace
}  // namespace ztclienttest
