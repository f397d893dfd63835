// A window's own scroll bars and the window-position messages of a view:
// the bars follow their ranges and the style bits, take their strips off
// the client area, and what a person does on them reaches the window as
// WM_HSCROLL / WM_VSCROLL while only the window moves them; a view hears
// of a new size through WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED, and
// WM_SIZE comes only from the default processing of the second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/program.h"
#include "platform/ui/testing/input.h"
#include "tests/platform/ui/dialog/mdi_frame_test.h"

namespace zt::ui {
namespace {

using Log = std::vector<std::string>;

// Gives the short word a log entry starts with, so that expected logs read as words. A message
// without a case here comes out as its decimal number instead of being lost.
std::string Name(UINT msg) {
  switch (msg) {
    case WM_WINDOWPOSCHANGING: return "changing";
    case WM_WINDOWPOSCHANGED: return "changed";
    case WM_SIZE: return "size";
    case WM_HSCROLL: return "h";
    case WM_VSCROLL: return "v";
    default: return std::to_string(msg);
  }
}

// A view that scrolls as a program's would: a line is 1, a page 10, the
// thumb's final position is taken, the drag's is not.
class BarView : public CView {
 public:
  // Messages in order of arrival. A scroll message is logged as bar, code and position, so "v 1 0"
  // is SB_LINEDOWN on the vertical bar with position 0.
  Log log;
  // When true, the default processing of WM_WINDOWPOSCHANGED is left out, and WM_SIZE with it.
  bool keeps_window_pos = false;
  // The size the last WM_SIZE carried; -1 until one has arrived.
  int size_width = -1, size_height = -1;

 protected:
  // Logs before handing on, because WM_SIZE is sent from within the base class's processing of
  // WM_WINDOWPOSCHANGED. Logged afterwards, "size" would stand ahead of "changed". Scroll messages
  // are answered here and do not reach the base class.
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
      log.push_back(Name(msg) + " " + std::to_string(LOWORD(wparam)) + " " + std::to_string(HIWORD(wparam)));
      Scroll(msg == WM_HSCROLL ? SB_HORZ : SB_VERT, static_cast<unsigned>(LOWORD(wparam)),
             static_cast<int>(HIWORD(wparam)));
      return 0;
    }
    if (msg == WM_WINDOWPOSCHANGING || msg == WM_WINDOWPOSCHANGED || msg == WM_SIZE) log.push_back(Name(msg));
    if (msg == WM_SIZE) size_width = LOWORD(lparam), size_height = HIWORD(lparam);
    return CView::WindowProc(msg, wparam, lparam);
  }
  void OnWindowPosChanged(WINDOWPOS* pos) override {
    if (!keeps_window_pos) CView::OnWindowPosChanged(pos);
  }

 private:
  // SB_THUMBTRACK and SB_ENDSCROLL match no line here and so leave the bar alone. The new position
  // needs no check against the range, since SetScrollPos keeps it inside.
  void Scroll(int bar, unsigned code, int thumb) {
    const int at = GetScrollPos(bar);
    if (code == SB_LINEDOWN) SetScrollPos(bar, at + 1);
    if (code == SB_LINEUP) SetScrollPos(bar, at - 1);
    if (code == SB_PAGEDOWN) SetScrollPos(bar, at + 10);
    if (code == SB_PAGEUP) SetScrollPos(bar, at - 10);
    if (code == SB_THUMBPOSITION) SetScrollPos(bar, thumb);
  }
};

class WindowScrollBarsTest : public testing::MdiFrameTest {
 protected:
  // The base fixture comes first, as its frame has to exist before a document can open in it.
  // Opening sends the view size messages of its own, so they are delivered and the log emptied
  // before a test starts counting.
  void SetUp() override {
    testing::MdiFrameTest::SetUp();
    ASSERT_NE(views.OpenDocumentFile(nullptr), nullptr);
    view = dynamic_cast<BarView*>(frame.MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    ProcessPendingMessages();
    view->log.clear();
  }
  // A client rectangle starts at 0,0, so its right and bottom are the width and height.
  SIZE Client() const {
    RECT r{};
    view->GetClientRect(&r);
    return SIZE{r.right, r.bottom};
  }
  CMultiDocTemplate views{150, [] { return std::make_unique<CDocument>(); },
                          [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<BarView>(); }};
  // Not owned: it points at the view in the frame's active child window and is good only while
  // that window lives.
  BarView* view = nullptr;
};

TEST_F(WindowScrollBarsTest, ARangeShowsTheBarSetsItsStyleBitAndTakesItsStripOffTheClientArea) {
  // Measured while no bar is shown; the later widths and heights are compared with it.
  const SIZE whole = Client();
  const int v = GetSystemMetrics(SM_CXVSCROLL), h = GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_GT(v, 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), h) << "the horizontal bar's height under its other name";
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);

  view->SetScrollRange(SB_VERT, 0, 50, FALSE);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), WS_VSCROLL);
  EXPECT_EQ(Client().cx, whole.cx - v);
  EXPECT_EQ(Client().cy, whole.cy);
  // Has to be checked before the next range is set, because the log is not emptied in between and
  // showing the horizontal bar changes the client area again.
  EXPECT_EQ(view->log, (Log{"changing", "changed", "size"})) << "the client area changed";
  EXPECT_EQ(view->size_width, whole.cx - v);
  view->SetScrollRange(SB_HORZ, 0, 7);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
  EXPECT_EQ(Client().cy, whole.cy - h);
  int min = -1, max = -1;
  view->GetScrollRange(SB_VERT, &min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 50);

  EXPECT_EQ(view->SetScrollPos(SB_VERT, 80), 0) << "the previous position";
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 50) << "kept within the range";
  // Shrinking the range pulls the position along: it stood at 50 and ends at the new maximum, 20.
  view->SetScrollRange(SB_VERT, 0, 20, FALSE);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 20);

  // A window lower than a bar is thick still loses only the vertical bar's width to it.
  view->SetScrollRange(SB_HORZ, 0, 0);
  RECT placed{};
  GetWindowRect(view->m_hWnd, &placed);
  MoveWindow(view->m_hWnd, placed.left, placed.top, 300, 5, TRUE);
  EXPECT_EQ(Client().cx, 300 - v);
  EXPECT_EQ(Client().cy, 5);
  // The horizontal bar returns before the vertical one goes, so the style check below shows that
  // hiding one bar leaves the other's bit set.
  view->SetScrollRange(SB_HORZ, 0, 7);

  view->SetScrollRange(SB_VERT, 0, 0, FALSE);
  EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL) << "0 to 0 hides the bar";
  EXPECT_EQ(Client().cx, 300);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 0);
  view->SetScrollRange(SB_HORZ, 0, 0);
  EXPECT_EQ(Client().cy, 5);
  EXPECT_EQ(GetScrollPos(nullptr, SB_VERT), 0) << "a stale handle";
  EXPECT_FALSE(SetScrollRange(view->m_hWnd, 2, 0, 5, TRUE)) << "no such bar";
}

// The procedure that IgnoringScrollProc replaced. A window procedure is a plain function and can
// carry no state of its own, so it is kept here.
WNDPROC g_previous = nullptr;
// Swallows WM_VSCROLL before the view sees it and passes everything else on, so the window keeps
// working normally.
LRESULT IgnoringScrollProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_VSCROLL) return 0;
  return CallWindowProc(g_previous, hwnd, msg, wparam, lparam);
}

struct Click {
  testing::ScrollBarPart part;
  bool horizontal;
  Log messages;
  int position;  // after the program's answer, starting at 20
};

TEST_F(WindowScrollBarsTest, ArrowAndTrackClicksReachTheWindowAndOnlyItsAnswerMovesTheBar) {
  using P = testing::ScrollBarPart;
  // Each click gives its own code and then 8, SB_ENDSCROLL. From 20, a line down ends at 21 and a
  // page up at 10.
  const Click clicks[] = {
      {P::LineDown, false, {"v 1 0", "v 8 0"}, 21}, {P::LineUp, false, {"v 0 0", "v 8 0"}, 19},
      {P::PageDown, false, {"v 3 0", "v 8 0"}, 30}, {P::PageUp, false, {"v 2 0", "v 8 0"}, 10},
      {P::LineDown, true, {"h 1 0", "h 8 0"}, 21},  {P::PageUp, true, {"h 2 0", "h 8 0"}, 10},
  };
  for (const Click& click : clicks) {
    SCOPED_TRACE(click.messages.front());
    // Both bars start each row at 20, so a row does not depend on the one before and a move of the
    // wrong bar shows. The log is emptied afterwards because showing the bars fills it too.
    for (int bar : {SB_HORZ, SB_VERT}) {
      view->SetScrollRange(bar, 0, 100, FALSE);
      view->SetScrollPos(bar, 20);
    }
    view->log.clear();
    testing::ClickScrollBar(view->m_hWnd, click.part, click.horizontal);
    EXPECT_EQ(view->log, click.messages);
    EXPECT_EQ(view->GetScrollPos(click.horizontal ? SB_HORZ : SB_VERT), click.position);
    EXPECT_EQ(view->GetScrollPos(click.horizontal ? SB_VERT : SB_HORZ), 20) << "the other bar stays";
  }
  // A window that does not answer keeps its bar where it was.
  view->SetScrollRange(SB_VERT, 0, 100, FALSE);
  view->SetScrollPos(SB_VERT, 20);
  view->SetScrollRange(SB_HORZ, 0, 0);
  g_previous = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(view->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&IgnoringScrollProc)));
  // Had the view answered, these two clicks would have taken the bar from 20 to 31.
  testing::ClickScrollBar(view->m_hWnd, P::LineDown);
  testing::ClickScrollBar(view->m_hWnd, P::PageDown);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 20);
  // Puts the view's own procedure back before the fixture takes the window down.
  SetWindowLongPtr(view->m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_previous));
}

TEST_F(WindowScrollBarsTest, AThumbDragTracksWithoutMovingAndTheReleaseGivesTheFinalPosition) {
  view->SetScrollRange(SB_VERT, 0, 100, FALSE);
  view->SetScrollPos(SB_VERT, 0);
  view->log.clear();
  testing::ThumbDrag drag(view->m_hWnd, false);
  drag.MoveBy(40);
  drag.MoveBy(40);
  ASSERT_GE(view->log.size(), 2u);
  for (const std::string& line : view->log) EXPECT_EQ(line.substr(0, 4), "v 5 ") << "SB_THUMBTRACK while dragging";
  // Cuts off the four characters "v 5 " and keeps the position: "v 5 37" would give "37". The
  // release must report this same position.
  const std::string tracked = view->log.back().substr(4);
  EXPECT_GT(std::stoi(tracked), 0);
  EXPECT_EQ(view->GetScrollPos(SB_VERT), 0) << "tracking moves nothing";
  view->log.clear();
  drag.Release();
  EXPECT_EQ(view->log, (Log{"v 4 " + tracked, "v 8 0"})) << "SB_THUMBPOSITION at the release, then SB_ENDSCROLL";
  EXPECT_EQ(view->GetScrollPos(SB_VERT), std::stoi(tracked));
}

TEST_F(WindowScrollBarsTest, AViewHearsItsNewSizeThroughTheWindowPositionMessagesUnlessItKeepsThem) {
  frame.MDIGetActive()->MoveWindow(0, 0, 400, 300);
  ProcessPendingMessages();
  // Guards the begin() + 3 below, which would run past the end of a shorter log.
  ASSERT_GE(view->log.size(), 3u);
  EXPECT_EQ(Log(view->log.begin(), view->log.begin() + 3), (Log{"changing", "changed", "size"}));
  EXPECT_EQ(view->size_width, Client().cx);
  EXPECT_EQ(view->size_height, Client().cy);

  view->keeps_window_pos = true;
  view->log.clear();
  const int before = view->size_width;
  frame.MDIGetActive()->MoveWindow(0, 0, 500, 350);
  ProcessPendingMessages();
  // Without this an empty log would let the loop below pass without checking anything.
  ASSERT_FALSE(view->log.empty());
  for (const std::string& line : view->log) EXPECT_NE(line, "size") << "no WM_SIZE without the default processing";
  EXPECT_EQ(view->size_width, before);
}

}  // namespace
}  // namespace zt::ui
