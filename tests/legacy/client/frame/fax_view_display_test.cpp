// The fax view's display as a person uses it, over real RPC to the test
// server: the zoom steps by menu and keys, the scroll bars' layout and the
// scroll codes, the page's pixels at full, enlarged and reduced size, the
// reduced copy built once per step and page, and the title's zoom label.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "legacy/client/shared/page_bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/testing/input.h"
#include "tests/legacy/client/frame/client_fixture.h"
#include "tests/legacy/client/shared/stored_pages.h"
#include "tests/legacy/client/toolbar/toolbar_input.h"

namespace ztclienttest {
namespace {

using zt::client::testing::Compressed;
using zt::client::testing::StoredForm;
using zttest::HostState;

using Ink = std::function<bool(int, int)>;
using Rows = std::vector<std::string>;

// The stored page's rows as the window should show them: '0' black, '1' white.
Rows Expected(int width, int height, const Ink& ink) {
  // Every pixel starts as paper and the loop only punches in ink, so ink(x, y) must accept each
  // coordinate from 0 to width - 1 and height - 1.
  Rows rows(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '1'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (ink(x, y)) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '0';
  return rows;
}

// The top-left width x height of the window's pixels.
Rows Corner(HWND hwnd, int width, int height) {
  Rows all = zt::ui::testing::WindowPixels(hwnd);
  Rows corner;
  // Rows and columns beyond the window are dropped, not padded. A window smaller than the request
  // therefore gives fewer or shorter rows, and comparing them with the expected page fails instead
  // of reading out of range.
  for (int y = 0; y < height && y < static_cast<int>(all.size()); ++y) corner.push_back(all[static_cast<size_t>(y)].substr(0, static_cast<size_t>(width)));
  return corner;
}

// Drives the real view through input and menus and reads its fields back. A document must be
// seeded and the user logged in before PressNew, which fills view and doc; Size, Key and Zoom
// dereference these pointers, so they come after Open or PressNew. A test with several documents
// calls Seed for each, LoggedIn once, then PressNew per document.
class FaxViewDisplayTest : public ClientTest {
 public:
  // A new received document of the pages, logged in, opened by the
  // indicator button.
  void Open(const std::vector<zttest::Bytes>& pages) {
    Seed(pages);
    LoggedIn();
    PressNew();
  }
  // A new received document of the pages; its id.
  int32_t Seed(const std::vector<zttest::Bytes>& pages) {
    int32_t id = 0;
    With([&](HostState& h) { id = h.store.Receive(kUser, "Absender", "EXT1", pages); });
    return id;
  }
  // The first new received document opened by its indicator button.
  void PressNew() {
    toolbar_testing::ClickButton(Frame().m_topDock, ID_ENTRY_BIF_NEW);
    ProcessPendingMessages();
    // Fetched anew at each press, so a test that opens several documents in turn does not keep the
    // pointers of the one before.
    view = app_->m_pFaxView;
    ASSERT_NE(view, nullptr);
    ActivateFaxWindow();
    doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->pBitmap && doc->pBitmap->Width > 0) << "the page is shown";
  }
  bool Menu(const std::vector<std::string>& path) {
    // The result is kept until the queue is drained, so a caller that sees true can check the
    // command's effect at once.
    const bool chosen = Choose(path);
    ProcessPendingMessages();
    return chosen;
  }
  // The view's window given a size; the view keeps its layout until the
  // next zoom step.
  void Size(int width, int height) {
    MoveWindow(view->m_hWnd, 0, 0, width, height, TRUE);
    ProcessPendingMessages();
  }
  void Key(int vk) {
    zt::ui::testing::PressKeyIn(view->m_hWnd, vk);
    ProcessPendingMessages();
  }
  int Zoom() const { return doc->m_nZoom; }
  CFaxView* view = nullptr;
  CFaxDoc* doc = nullptr;
};

// A diagonal one pixel thick and one full line at row 1000. The diagonal wraps at the page width:
// row 1727 has its ink at x 1727, row 1728 at x 0 again, so no row is blank.
zttest::Bytes StandardPage() {
  return Compressed(StoredForm(1728, 2287, [](int x, int y) { return x == y % 1728 || y == 1000; }));
}

// One input with the step before and after it. Steps above 0 enlarge by step + 1 and steps below 0
// reduce to 1 / (1 - step), so 3 is 400 percent, 0 is 100 and -3 is 25.
struct ZoomCase {
  const char* how;
  std::function<void(FaxViewDisplayTest&)> give;
  int from, to;
};

TEST_F(FaxViewDisplayTest, TheZoomCommandsAndKeysStepWithinTheSevenSteps) {
  Open({StandardPage()});
  EXPECT_EQ(Zoom(), -1) << "a new window shows its first page at 50 percent";
  const auto menu = [](std::vector<std::string> path) {
    // The path is captured by value because the returned function runs from the table, long after
    // this parameter is gone.
    return [path](FaxViewDisplayTest& t) { ASSERT_TRUE(t.Menu(path)); };
  };
  const auto key = [](int vk) { return [vk](FaxViewDisplayTest& t) { t.Key(vk); }; };
  // The rows form a chain on one open page: each starts at the step the row before it ended on. A
  // row added or moved needs its neighbours' from and to adjusted. Rows with equal values check
  // that the ends hold at 3 and -3.
  const ZoomCase cases[] = {
      {"keypad plus", key(VK_ADD), -1, 0},
      {"main keyboard plus", key(0xBB), 0, 1},
      {"4x", menu({"&Ansicht", "Zoom &in", "&4x"}), 1, 3},
      {"plus at 400 percent", key(VK_ADD), 3, 3},
      {"menu plus at 400 percent", menu({"&Ansicht", "Zoom &plus\t +"}), 3, 3},
      {"1/4", menu({"&Ansicht", "Zoom o&ut", "1/&4"}), 3, -3},
      {"keypad minus at 25 percent", key(VK_SUBTRACT), -3, -3},
      {"main keyboard minus at 25 percent", key(0xBD), -3, -3},
      {"normal", menu({"&Ansicht", "No&rmal"}), -3, 0},
      {"main keyboard minus", key(0xBD), 0, -1},
      {"1/3", menu({"&Ansicht", "Zoom o&ut", "1/&3"}), -1, -2},
      {"2x", menu({"&Ansicht", "Zoom &in", "&2x"}), -2, 1},
      {"3x", menu({"&Ansicht", "Zoom &in", "&3x"}), 1, 2},
      {"keypad minus", key(VK_SUBTRACT), 2, 1},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.how);
    // Stops at the first broken link of the chain, since the later rows would otherwise fail only
    // as a consequence.
    ASSERT_EQ(Zoom(), c.from);
    c.give(*this);
    EXPECT_EQ(Zoom(), c.to);
    // The document and the view each hold the step, and the two must agree after every input.
    EXPECT_EQ(view->m_nScaleZoom, c.to);
  }
}

// Each stored page with its ink, for the pixel tables.
struct PageCase {
  const char* name;
  int width, height;
  Ink ink;
};

// What the window shows of the page at a step: enlarged pixel by pixel, or
// reduced with the OR of each block (a thin stroke stays).
Rows Shown(const PageCase& p, int step) {
  // One of the two factors is always 1. Step 2 gives up 3 and down 1; step -2 gives up 1 and down
  // 3.
  const int up = step > 0 ? step + 1 : 1, down = step < 0 ? 1 - step : 1;
  const int width = p.width * up / down, height = p.height * up / down;
  return Expected(width, height, [&](int x, int y) {
    // Enlarging runs this block once, so window pixel 5 at 2x reads page pixel 2. At 1/4, window
    // pixel (3, 2) covers page columns 12 to 15 and rows 8 to 11, and one ink pixel among these 16
    // makes it black.
    for (int sy = 0; sy < down; ++sy)
      for (int sx = 0; sx < down; ++sx)
        if (p.ink((x / up) * down + sx, (y / up) * down + sy)) return true;
    return false;
  });
}

TEST_F(FaxViewDisplayTest, ThePageIsBlackExactlyOnItsInkAtEveryStepAndReducedWithThinStrokesKept) {
  // The strokes are one pixel thick. Column 13 and row 9 are not multiples of 2 or 4, so a
  // reduction that merely picked every second or fourth pixel would lose both. 48 and 36 divide
  // evenly by 2, 3 and 4, which leaves no partial block at the edges.
  const PageCase page{"strokes", 48, 36, [](int x, int y) { return y == 9 || x == 13 || (x + 2 * y) % 11 == 0; }};
  Open({Compressed(StoredForm(page.width, page.height, page.ink))});
  // Large enough for the biggest picture, 96 x 72 at 2x, so the whole page fits without scrolling
  // and its corner is the window's corner.
  Size(400, 300);
  // Each entry differs from the step before it, beginning with the opening step -1, so each choice
  // is a real zoom step and lays the view out anew.
  const struct {
    const char* how;
    std::vector<std::string> menu;
    int step;
  } steps[] = {
      {"normal", {"&Ansicht", "No&rmal"}, 0},         {"2x", {"&Ansicht", "Zoom &in", "&2x"}, 1},
      {"1/2", {"&Ansicht", "Zoom o&ut", "1/&2"}, -1}, {"1/4", {"&Ansicht", "Zoom o&ut", "1/&4"}, -3},
      {"1/3", {"&Ansicht", "Zoom o&ut", "1/&3"}, -2},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.how);
    ASSERT_TRUE(Choose(s.menu));
    ProcessPendingMessages();
    ASSERT_EQ(Zoom(), s.step);
    const Rows expected = Shown(page, s.step);
    EXPECT_EQ(Corner(view->m_hWnd, static_cast<int>(expected[0].size()), static_cast<int>(expected.size())),
              expected);
  }
}

TEST_F(FaxViewDisplayTest, TheReducedCopyIsBuiltOncePerStepAndPageAndLaterPaintsOnlyBlit) {
  Open({StandardPage(), StandardPage()});
  Size(400, 300);
  ProcessPendingMessages();
  std::set<HBITMAP> builds;  // each build makes a new full-size device bitmap
  // UpdateWindow paints before it returns, so the bitmap read afterwards is the one this paint
  // used. The set counts distinct handles: a repaint that keeps its bitmap adds nothing.
  const auto paint = [&] {
    view->Invalidate(FALSE);
    view->UpdateWindow();
    if (view->m_hFullBitmap) builds.insert(view->m_hFullBitmap);
  };
  ASSERT_EQ(Zoom(), -1);
  paint();
  paint();
  Key(VK_DOWN);
  paint();
  EXPECT_EQ(builds.size(), 1u) << "repaints and a scroll step only blit";
  ASSERT_TRUE(Choose({"&Ansicht", "Zoom o&ut", "1/&4"}));
  ProcessPendingMessages();
  paint();
  paint();
  EXPECT_EQ(builds.size(), 2u) << "a new step builds once";
  ASSERT_TRUE(Choose({"&Ansicht", "No&rmal"}));
  ProcessPendingMessages();
  paint();
  EXPECT_EQ(view->m_hCacheDC, nullptr) << "no reduced copy at 100 percent";
  EXPECT_EQ(builds.size(), 2u);
}

struct LayoutCase {
  const char* name;
  int page_width, page_height;
  int window_width, window_height;
  int client_x, client_y;  // what the bars leave
  int max_x, max_y;
  int line_x, line_y;
  DWORD bars;
};

TEST_F(FaxViewDisplayTest, TheScrollBarsAndStepsFollowThePageAndTheWindowAtAStep) {
  // In the second row the page is one pixel too wide: the height loses 16 pixels to the horizontal
  // bar, yet the range is 301 - 300 - 1 = 0 and no bar style is set. In the third, a tenth of 5 is
  // 0 and is raised to 1.
  const LayoutCase cases[] = {
      {"a small page", 64, 40, 300, 200, 300, 200, 0, 0, 30, 20, 0},
      {"one pixel wider than the window", 301, 40, 300, 200, 300, 184, 0, 0, 30, 18, 0},
      {"a window 5 pixels high", 200, 100, 300, 5, 284, 5, 0, 94, 28, 1, WS_VSCROLL},
      {"taller and wider", 500, 400, 300, 200, 284, 184, 215, 215, 28, 18, WS_HSCROLL | WS_VSCROLL},
  };
  std::vector<int32_t> ids;
  for (const LayoutCase& c : cases)
    ids.push_back(Seed({Compressed(StoredForm(c.page_width, c.page_height, [](int, int) { return false; }))}));
  LoggedIn();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const LayoutCase& c = cases[i];
    SCOPED_TRACE(c.name);
    // No view exists in the first round. In later rounds the window already has the case's size
    // when its document opens.
    if (view) Size(c.window_width, c.window_height);
    PressNew();
    ASSERT_EQ(view->m_FaxId, ids[i]);
    Size(c.window_width, c.window_height);
    // Resizing alone leaves the old layout, so this zoom step is what makes the values below
    // belong to the new size.
    ASSERT_TRUE(Choose({"&Ansicht", "No&rmal"}));
    ProcessPendingMessages();
    ASSERT_EQ(Zoom(), 0);
    EXPECT_EQ(view->m_ClientSize.x, c.client_x);
    EXPECT_EQ(view->m_ClientSize.y, c.client_y);
    EXPECT_EQ(view->m_ScrollMax.x, c.max_x);
    EXPECT_EQ(view->m_ScrollMax.y, c.max_y);
    EXPECT_EQ(view->m_ScrollLine.x, c.line_x);
    EXPECT_EQ(view->m_ScrollLine.y, c.line_y);
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), c.bars);
    // Back to 50 percent for the next page's first layout; the next new
    // document is the next case's.
    ASSERT_TRUE(Menu({"&Ansicht", "Zoom o&ut", "1/&2"}));
    With([&](HostState& h) { h.store.Find(kUser, ids[i])->read_flag = false; });
  }
}

TEST_F(FaxViewDisplayTest, AWindowFivePixelsHighStepsByOneLineAndFourAPage) {
  Open({Compressed(StoredForm(200, 100, [](int, int) { return false; }))});
  Size(300, 5);
  ASSERT_TRUE(Choose({"&Ansicht", "No&rmal"}));
  ProcessPendingMessages();
  // The steps run in order on one view, and y is the position after each. A page step moves 4, the
  // 5 visible rows less one line, and the end is 100 - 5 - 1 = 94, where a further Down stays.
  struct Step {
    const char* how;
    std::function<void()> give;
    int y;
  };
  const Step steps[] = {
      {"Down: a page", [&] { Key(VK_DOWN); }, 4}, {"Down again", [&] { Key(VK_DOWN); }, 8},
      {"Up: a page", [&] { Key(VK_UP); }, 4},     {"End", [&] { Key(VK_END); }, 94},
      {"Down at the end", [&] { Key(VK_DOWN); }, 94}, {"Home", [&] { Key(VK_HOME); }, 0},
  };
  EXPECT_EQ(view->m_ScrollLine.y, 1);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    s.give();
    EXPECT_EQ(view->m_ScrollPos.y, s.y);
    // The view's own position and the scroll bar's are separate values that must move together.
    EXPECT_EQ(view->GetScrollPos(SB_VERT), s.y);
    EXPECT_EQ(doc->m_rcDisplay.top, -s.y) << "the page moves with the position";
  }
}

TEST_F(FaxViewDisplayTest, DraggingTheThumbScrollsOnlyWhenItIsLetGo) {
  Open({StandardPage()});
  Size(400, 300);
  ASSERT_TRUE(Choose({"&Ansicht", "No&rmal"}));
  ProcessPendingMessages();
  ASSERT_EQ(view->m_ScrollPos.y, 0);
  zt::ui::testing::ThumbDrag drag(view->m_hWnd, false);
  drag.MoveBy(60);
  EXPECT_EQ(view->m_ScrollPos.y, 0) << "SB_THUMBTRACK does not scroll";
  drag.Release();
  // How far 60 pixels of thumb travel reach depends on the length of the track, so no exact
  // position is expected here.
  EXPECT_GT(view->m_ScrollPos.y, 0) << "SB_THUMBPOSITION does";
  EXPECT_EQ(view->GetScrollPos(SB_VERT), view->m_ScrollPos.y);
}

TEST_F(FaxViewDisplayTest, AZoomStepKeepsThePagePointAtTheTopLeftCorner) {
  Open({StandardPage()});
  Size(410, 300);
  ASSERT_TRUE(Choose({"&Ansicht", "No&rmal"}));
  ProcessPendingMessages();
  Key(VK_DOWN);
  Key(VK_RIGHT);
  zt::ui::testing::ClickScrollBar(view->m_hWnd, zt::ui::testing::ScrollBarPart::LineDown);
  // A copy, because the next zoom step overwrites the view's position.
  const ScrollValues at100 = view->m_ScrollPos;
  // A position of 0 would stay 0 under any factor and prove nothing, so both directions must have
  // moved first.
  ASSERT_GT(at100.x, 0);
  ASSERT_GT(at100.y, 0);
  ASSERT_TRUE(Choose({"&Ansicht", "Zoom &in", "&2x"}));
  ProcessPendingMessages();
  EXPECT_EQ(view->m_ScrollPos.x, at100.x * 2);
  EXPECT_EQ(view->m_ScrollPos.y, at100.y * 2);
  const ScrollValues at200 = view->m_ScrollPos;
  ASSERT_TRUE(Choose({"&Ansicht", "Zoom o&ut", "1/&2"}));
  ProcessPendingMessages();
  // From 200 to 50 percent the factor is a quarter.
  EXPECT_EQ(view->m_ScrollPos.x, at200.x / 4);
  EXPECT_EQ(view->m_ScrollPos.y, at200.y / 4) << "divided by 4, truncated";
  // The 200 percent position is twice the one at 100, so it leaves a remainder only if that one
  // was odd: 355 becomes 710 and then 177. The window size and the scroll steps above must keep at
  // least one coordinate odd.
  EXPECT_TRUE(at200.x % 4 != 0 || at200.y % 4 != 0) << "the case shows the truncation";
}

}  // namespace
}  // namespace ztclienttest
