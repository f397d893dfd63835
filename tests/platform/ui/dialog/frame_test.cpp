// The frame window: command routing from menus and accelerators with
// update handlers, the framework's rule for commands without a handler, the
// status bar and its lock indicators, and the order of its messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/frame.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui {
namespace {

using Log = std::vector<std::string>;
using testing::PressKeyIn;

// Commands, closing and layout of a frame window are tested through a log that the frame and a
// stand-alone view target both write to, so its order shows who handled what. FrameTest loads the
// frame with its menu and status bar; the tests then press keys, route commands or close the
// window and compare the log. Messages posted during creation wait until the queue is run, so
// tests that compare keys run it and clear the log first. The last tests measure how control bars
// share the frame's area.
class CSampleFrame : public CFrameWnd {
 public:
  explicit CSampleFrame(Log& log) : log_(log) {
    OnCommandId(200, [this] { log_.push_back("frame saves"); });
    OnCommandRange(118, 127, [this](UINT id) { log_.push_back("page " + std::to_string(id)); }, 0);
    OnUpdateCommand(118, [](CCmdUI& ui) { ui.SetCheck(1); });
  }
  // While true, OnClose logs the request but does not pass it on, so the window stays open.
  bool refuse_close = false;

 protected:
  int OnCreate() override {
    log_.push_back("create");
    PostMessage(WM_COMMAND, MAKEWPARAM(127, 0), 0);  // runs once the loop runs
    return 0;
  }
  void OnClose() override {
    log_.push_back("close");
    if (!refuse_close) CFrameWnd::OnClose();
  }
  void OnDestroy() override {
    log_.push_back("destroy");
    CFrameWnd::OnDestroy();
  }

 private:
  // Refers to the fixture's log, which therefore has to outlive the frame; the fixture declares it
  // first.
  Log& log_;
};

// A bare command target is enough to stand in for a view. It handles the same id 200 as the frame,
// so the log shows which of the two was asked first.
class CSampleView : public CCmdTarget {
 public:
  explicit CSampleView(Log& log) {
    OnCommandId(200, [&log] { log.push_back("view saves"); }, 0);
  }
};

class FrameTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    ASSERT_TRUE(frame.LoadFrame(120, "Zentra"));
    // The order here sets the pane numbers used below: 0 for the message text, 1 for caps lock and
    // 2 for num lock.
    frame.CreateStatusBar({ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    frame.ShowWindow(SW_SHOW);
  }
  void TearDown() override {
    frame.refuse_close = false;
    if (frame.m_hWnd) frame.DestroyWindow();
    testing::DialogsTest::TearDown();
  }
  Log log;
  CWinApp app{"Zentra"};  // answers the standard commands open and exit
  CSampleFrame frame{log};
};

TEST_F(FrameTest, ACommandPostedAtCreationRunsOnceTheLoopRuns) {
  EXPECT_EQ(log, (Log{"create"}));
  // The frame posts command 127 to itself in OnCreate; it is answered only now, by the handler for
  // the range 118 to 127.
  ProcessPendingMessages();
  EXPECT_EQ(log, (Log{"create", "page 127"}));
}

TEST_F(FrameTest, CtrlSReachesTheViewWhenItHasAHandlerAndTheFrameOtherwise) {
  // Gets the command posted at creation out of the way, so that the log holds only what the keys
  // cause.
  ProcessPendingMessages();
  log.clear();
  PressKeyIn(frame.m_hWnd, 'S', 2);
  CSampleView view(log);
  frame.SetActiveView(&view);
  PressKeyIn(frame.m_hWnd, 'S', 2);
  // Takes the view out of the routing again, so F5 goes to the frame, whose range handler logs
  // 118.
  frame.SetActiveView(nullptr);
  PressKeyIn(frame.m_hWnd, VK_F5);
  EXPECT_EQ(log, (Log{"frame saves", "view saves", "page 118"}));
}

TEST_F(FrameTest, PopupsShowTheStatesOfTheirCommandsAndADisabledAcceleratorDoesNothing) {
  EXPECT_EQ(frame.DumpMenu(),
            "&Datei: &Öffnen...\tStrg+O; &Speichern\tStrg+S; | &Beenden;\n"
            "&Ansicht: &Statuszeile [checked]; Seite &1\tF5 [checked]; Seite 1&0; Ohne Handler\tStrg+Q [disabled];\n");
  ProcessPendingMessages();
  log.clear();
  PressKeyIn(frame.m_hWnd, 'Q', 2);  // no handler anywhere: disabled
  app.m_pMainWnd = nullptr;
  // The frame still has its handler for 200. The update handler alone disables the command, which
  // must both block the shortcut and mark the menu item.
  frame.OnUpdateCommand(200, [](CCmdUI& ui) { ui.Enable(FALSE); });
  PressKeyIn(frame.m_hWnd, 'S', 2);
  EXPECT_TRUE(log.empty());
  EXPECT_NE(frame.DumpMenu().find("&Speichern\tStrg+S [disabled]"), std::string::npos);
}

TEST_F(FrameTest, TheStatusBarShowsTheViewsTextAndFollowsCapsLock) {
  frame.SetMessageText("Seite 1 von 3");
  EXPECT_EQ(frame.GetPaneText(0), "Seite 1 von 3");
  // The lowest bit of the key state is the toggle. Reading it first makes the test work whichever
  // way caps lock stands, and the second press puts it back.
  const bool caps = GetKeyState(VK_CAPITAL) & 1;
  PressKeyIn(frame.m_hWnd, VK_CAPITAL);
  EXPECT_EQ(frame.GetPaneText(1), caps ? "" : "CAP");
  PressKeyIn(frame.m_hWnd, VK_CAPITAL);
  EXPECT_EQ(frame.GetPaneText(1), caps ? "CAP" : "");
  EXPECT_EQ(frame.GetPaneText(2), (GetKeyState(VK_NUMLOCK) & 1) ? "NUM" : "");
  ASSERT_TRUE(frame.StatusBarVisible());
  frame.RouteCommand(ID_VIEW_STATUS_BAR);
  EXPECT_FALSE(frame.StatusBarVisible());
  EXPECT_NE(frame.DumpMenu().find("&Statuszeile;"), std::string::npos) << "no longer checked";
}

TEST_F(FrameTest, ARefusedCloseKeepsTheFrameAndExitClosesItThroughItsClose) {
  // Only the main window's end asks the program to quit, so the frame has to be registered as such
  // first.
  app.m_pMainWnd = &frame;
  frame.refuse_close = true;
  // Exit goes through the frame's OnClose, so a refusal there stops it: "close" is logged and no
  // quit is pending.
  frame.RouteCommand(ID_APP_EXIT);
  EXPECT_TRUE(IsWindow(frame.m_hWnd));
  EXPECT_FALSE(QuitPending());
  frame.refuse_close = false;
  // Kept apart from the frame so that the window can still be asked about once it has been
  // destroyed.
  HWND hwnd = frame.m_hWnd;
  testing::CloseWindowBox(hwnd);
  EXPECT_FALSE(IsWindow(hwnd));
  int code = -1;
  EXPECT_TRUE(QuitPending(&code)) << "the main window's close ends the program";
  EXPECT_EQ(code, 0);
  // The pending quit is shared by the whole program and would otherwise reach the tests that run
  // later.
  ClearQuit();
  // The first "close" is the refused exit and the second the close box; only the second is
  // followed by "destroy".
  EXPECT_EQ(log, (Log{"create", "close", "close", "destroy"}));
}

TEST_F(FrameTest, AMinimisedFrameShowsTheIconItWouldPaint) {
  EXPECT_EQ(frame.ShownIconId(), 120);
  frame.SetIconicIcon(121);  // a new document waits, say
  EXPECT_EQ(frame.ShownIconId(), 120) << "not minimised: the frame's own icon";
  frame.ShowWindow(SW_MINIMIZE);
  ProcessPendingMessages();
  ASSERT_TRUE(IsIconic(frame.m_hWnd));
  EXPECT_EQ(frame.ShownIconId(), 121);
  frame.SetIconicIcon(4040);
  // An icon id that cannot be found gives 0 and does not fall back to the frame's own icon 120.
  EXPECT_EQ(frame.ShownIconId(), 0) << "no such icon";
  frame.ShowWindow(SW_RESTORE);
  ProcessPendingMessages();
  EXPECT_EQ(frame.ShownIconId(), 120);
}

}  // namespace
}  // namespace zt::ui

namespace zt::ui {
namespace {

TEST_F(FrameTest, ControlBarsTakeTheirSidesAtTheirSizeAndTheirButtonsFollowUpdateHandlersOnIdle) {
  CCommandBar top({{200, "Speichern"}, {118, "Seite 1"}, {300, "Ohne"}});
  CCommandBar left({{127, "Seite 10"}});
  ASSERT_TRUE(top.Create(&frame, CBRS_TOP, 0xE800));
  ASSERT_TRUE(left.Create(&frame, CBRS_LEFT, 0xE801));
  frame.MoveWindow(0, 0, 600, 400);
  ProcessPendingMessages();
  RECT bar, side, client;
  GetWindowRect(top.m_hWnd, &bar);
  GetWindowRect(left.m_hWnd, &side);
  client = frame.ClientRect();
  // A bar across the top takes its depth from its own fixed layout, while its length comes from
  // the frame.
  EXPECT_EQ(bar.bottom - bar.top, top.CalcFixedLayout(TRUE, TRUE).cy);
  EXPECT_EQ(bar.right - bar.left, client.right) << "across the whole width";
  EXPECT_EQ(side.top, bar.bottom) << "the left bar below the top one";
  EXPECT_EQ(client.left, side.right);
  EXPECT_EQ(client.top, bar.bottom);
  const LONG width_before = bar.right - bar.left;
  frame.MoveWindow(0, 0, 500, 400);
  ProcessPendingMessages();
  GetWindowRect(top.m_hWnd, &bar);
  // Comparing with the earlier width keeps any frame border out of the sum: 100 less for the frame
  // is 100 less for the bar.
  EXPECT_EQ(bar.right - bar.left, width_before - 100) << "laid out again on the resize";

  bool can_save = true;
  // The handler refers to can_save itself, so changing the variable takes effect at the next idle
  // pass without a new registration.
  frame.OnUpdateCommand(200, [&](CCmdUI& ui) { ui.Enable(can_save); });
  OnIdle();
  EXPECT_TRUE(top.ButtonEnabled(200));
  EXPECT_TRUE(top.ButtonChecked(118)) << "its update handler checks it";
  EXPECT_FALSE(top.ButtonEnabled(300)) << "no handler: disabled";
  can_save = false;
  OnIdle();
  EXPECT_FALSE(top.ButtonEnabled(200));
  top.DestroyWindow();
  frame.RecalcLayout();
  // The left bar still exists, but it takes only width, so the client starts at the very top.
  EXPECT_EQ(frame.ClientRect().top, 0) << "the client takes the place of a bar that went";
}

TEST_F(FrameTest, BarsOnEverySideAndTheClientTileTheFrameAtEverySizeAndWithABarHidden) {
  CCommandBar top({{200, "Speichern"}});
  CCommandBar bottom({{118, "Seite 1"}, {119, "Seite 2"}});
  CCommandBar left({{127, "Seite 10"}});
  // The order of creation decides who gets the corners: each bar takes its side of the room the
  // earlier ones left. Top therefore spans the full width, left runs to the bottom, and the bottom
  // bar starts beside left.
  ASSERT_TRUE(top.Create(&frame, CBRS_TOP, 0xE800));
  ASSERT_TRUE(left.Create(&frame, CBRS_LEFT, 0xE801));
  ASSERT_TRUE(bottom.Create(&frame, CBRS_BOTTOM, 0xE802));
  auto rect = [](HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
  };
  const LONG depth = top.CalcFixedLayout(TRUE, TRUE).cy;
  const LONG side = left.CalcFixedLayout(TRUE, FALSE).cx;
  // Growing and shrinking in turn shows that the layout is worked out from the current size and
  // not from the one before.
  for (const SIZE size : {SIZE{600, 400}, SIZE{450, 300}, SIZE{800, 560}}) {
    SCOPED_TRACE(std::to_string(size.cx) + "x" + std::to_string(size.cy));
    frame.MoveWindow(0, 0, size.cx, size.cy);
    ProcessPendingMessages();
    const RECT t = rect(top.m_hWnd), l = rect(left.m_hWnd), b = rect(bottom.m_hWnd), c = frame.ClientRect();
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.bottom - t.top, depth);
    EXPECT_EQ(l.top, t.bottom) << "made second, the left bar runs below the top one";
    EXPECT_EQ(l.right - l.left, side);
    EXPECT_EQ(l.bottom, b.bottom) << "down to the bottom: the bottom bar came later";
    EXPECT_EQ(b.left, l.right);
    EXPECT_EQ(b.right, t.right);
    EXPECT_EQ(c.left, l.right);
    EXPECT_EQ(c.top, t.bottom);
    EXPECT_EQ(c.right, t.right);
    // With the edges above, this closes the tiling: bars and client meet with neither gap nor
    // overlap.
    EXPECT_EQ(c.bottom, b.top);
  }
  // The status bar, made first, runs along the whole bottom below them all.
  HWND status = GetDlgItem(frame.m_hWnd, 0xE801);
  ASSERT_NE(status, nullptr);
  const RECT s = rect(status), l = rect(left.m_hWnd), b = rect(bottom.m_hWnd);
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, rect(top.m_hWnd).right);
  EXPECT_EQ(s.top, b.bottom);
  EXPECT_EQ(s.top, l.bottom);
  EXPECT_GT(s.bottom - s.top, 0) << "as deep as a line of its font";
  frame.ShowStatusBar(false);
  EXPECT_FALSE(frame.StatusBarVisible());
  // s was taken before the status bar was hidden, so its bottom is the lower edge of the room that
  // has come free.
  EXPECT_EQ(rect(left.m_hWnd).bottom, s.bottom) << "the bars take the status bar's room";
  frame.ShowStatusBar(true);
  EXPECT_EQ(rect(left.m_hWnd).bottom, s.top);
  ShowWindow(left.m_hWnd, SW_HIDE);
  // Neither RecalcLayout nor the queue is run in between, so hiding a bar has to lay out the frame
  // at once.
  EXPECT_EQ(frame.ClientRect().left, 0) << "a hidden bar leaves its room to the client";
  EXPECT_EQ(rect(bottom.m_hWnd).left, 0);
  ShowWindow(top.m_hWnd, SW_HIDE);
  EXPECT_EQ(frame.ClientRect().top, 0);
  ShowWindow(left.m_hWnd, SW_SHOW);
  EXPECT_EQ(frame.ClientRect().left, side);
  // The top bar is still hidden, so the left bar comes back at the upper edge and not below the
  // place where top used to be.
  EXPECT_EQ(rect(left.m_hWnd).top, 0);
}

}  // namespace
}  // namespace zt::ui
