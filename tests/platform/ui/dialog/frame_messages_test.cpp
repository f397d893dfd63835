// What a frame hears of the person at it besides commands: WM_MENUSELECT
// while a menu item is highlighted and when the menu closes, WM_SETCURSOR as
// the mouse moves over it or a window inside it; and the recorded beep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/frame.h"
#include "platform/ui/dialog/sounds.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/dialog/testing/menu_input.h"
#include "platform/ui/program.h"

namespace zt::ui {
namespace {

using Log = std::vector<std::string>;

// Records the messages a frame receives while a user works with its menu and mouse, then passes
// each one on so that the frame behaves as usual. The tests drive the frame through the menu and
// mouse helpers and compare the text log with the exact order expected. The paint counter serves
// the minimised case, where the frame itself is painted. Beeps are tested apart from the frame,
// through the list that TakeMessageBeeps hands over and empties.
class CListeningFrame : public CFrameWnd {
 public:
  Log heard;
  // Gets one entry for each "setcursor" line in heard, in the same order, and holds the window the
  // mouse was over.
  std::vector<HWND> under;
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // The low word of wparam is the item's id and the high word its flags; lparam is the menu, or
    // zero once no menu is open.
    if (msg == WM_MENUSELECT)
      heard.push_back("menuselect " + std::to_string(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)) +
                      (lparam ? " menu" : " none"));
    if (msg == WM_PAINT) ++paints;
    if (msg == WM_SETCURSOR) {
      under.push_back(reinterpret_cast<HWND>(wparam));
      // The low word of lparam is the hit-test code and the high word the mouse message that
      // caused the request.
      heard.push_back("setcursor " + std::to_string(LOWORD(lparam)) + " " + std::to_string(HIWORD(lparam)));
    }
    return CFrameWnd::WindowProc(msg, wparam, lparam);
  }
};

class FrameMessagesTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    ASSERT_TRUE(frame.LoadFrame(120, "Zentra"));
    frame.CreateStatusBar({ID_SEPARATOR});
    frame.ShowWindow(SW_SHOW);
    frame.MoveWindow(0, 0, 400, 300);
    // An empty handler is enough to enable command 200. Command 300 gets none, so its item stays
    // disabled.
    frame.OnCommandId(200, [] {}, 0);
  }
  void TearDown() override {
    if (frame.m_hWnd) frame.DestroyWindow();
    testing::DialogsTest::TearDown();
  }
  CWinApp app{"Zentra"};
  CListeningFrame frame;
};

TEST_F(FrameMessagesTest, AHighlightedItemIsAMenuSelectionAndClosingTheMenuEndsIt) {
  ASSERT_TRUE(testing::HighlightMenuItem(frame.m_hWnd, {"&Datei", "&Speichern"}));
  ASSERT_TRUE(testing::HighlightMenuItem(frame.m_hWnd, {"&Ansicht", "Ohne Handler"}));
  testing::CloseMenu(frame.m_hWnd);
  // 128 is the highlight flag, which a disabled item such as 300 carries too. An id of 0 with
  // flags 65535 and no menu reports a closed menu; two of these end the log, and none comes
  // between the two highlights.
  EXPECT_EQ(frame.heard, (Log{"menuselect 200 128 menu", "menuselect 300 128 menu", "menuselect 0 65535 none",
                              "menuselect 0 65535 none"}));
  EXPECT_FALSE(testing::HighlightMenuItem(frame.m_hWnd, {"&Datei", "Gibt es nicht"}));
}

TEST_F(FrameMessagesTest, ChoosingAnItemHighlightsItFirstAndADisabledOneCannotBeChosen) {
  ASSERT_TRUE(testing::ChooseMenuItem(frame.m_hWnd, {"&Datei", "&Speichern"}));
  ASSERT_FALSE(frame.heard.empty());
  EXPECT_EQ(frame.heard.front(), "menuselect 200 128 menu");
  // The item could be highlighted in the test above; what fails for a disabled one is the
  // choosing.
  EXPECT_FALSE(testing::ChooseMenuItem(frame.m_hWnd, {"&Ansicht", "Ohne Handler"})) << "no handler: disabled";
}

TEST_F(FrameMessagesTest, TheMouseMovingOverTheFrameOrAWindowInsideItSetsTheCursorThroughTheFrame) {
  CCommandBar bar({{200, "Speichern"}});
  ASSERT_TRUE(bar.Create(&frame, CBRS_TOP, 7));
  // Lets the bar be laid out before the mouse is aimed at coordinates inside it.
  ProcessPendingMessages();
  testing::MoveMouseOver(bar.m_hWnd, 300, 5);  // beside its button
  testing::MoveMouseOver(frame.m_hWnd, 200, 150);
  const std::string move = "setcursor " + std::to_string(HTCLIENT) + " " + std::to_string(WM_MOUSEMOVE);
  ASSERT_EQ(frame.heard, (Log{move, move}));
  // Both log lines read the same, so only the recorded windows show that the first move was over
  // the bar and the second over the frame.
  EXPECT_EQ(frame.under, (std::vector<HWND>{bar.m_hWnd, frame.m_hWnd}));
}

TEST_F(FrameMessagesTest, AMinimisedFrameIsPaintedWhenInvalidatedAndAtOnceThroughUpdateWindow) {
  frame.ShowWindow(SW_MINIMIZE);
  ProcessPendingMessages();
  ASSERT_TRUE(IsIconic(frame.m_hWnd));
  EXPECT_GE(frame.paints, 1) << "minimised, it paints its icon";
  // Minimising may paint more than once, so the count starts again from zero here.
  frame.paints = 0;
  frame.Invalidate();
  frame.Invalidate();
  EXPECT_EQ(frame.paints, 0) << "not before the queue is idle";
  ProcessPendingMessages();
  EXPECT_EQ(frame.paints, 1) << "once for both";
  frame.Invalidate();
  frame.UpdateWindow();
  EXPECT_EQ(frame.paints, 2);
  // The immediate paint must have used up the request, so running the queue adds nothing.
  ProcessPendingMessages();
  EXPECT_EQ(frame.paints, 2);
  frame.ShowWindow(SW_RESTORE);
  ProcessPendingMessages();
  frame.paints = 0;
  frame.Invalidate();
  ProcessPendingMessages();
  EXPECT_EQ(frame.paints, 0) << "a frame that is not minimised is drawn by its windows";
}

TEST(MessageBeep, EachBeepIsRecordedWithItsType) {
  // Empties the record first, since beeps from earlier code would otherwise show up in the
  // comparison below.
  TakeMessageBeeps();
  EXPECT_TRUE(MessageBeep(MB_OK));
  EXPECT_TRUE(MessageBeep(MB_ICONERROR));
  EXPECT_EQ(TakeMessageBeeps(), (std::vector<UINT>{MB_OK, MB_ICONERROR}));
  EXPECT_TRUE(TakeMessageBeeps().empty());
}

}  // namespace
}  // namespace zt::ui
