// The drawing tools on their own: the page-to-window and window-to-page
// rules with their truncations, the geometry members, the tools made for
// each palette id, the window areas each tool repaints (a window that
// records its paints), and what the shapes and the fill paint on a page.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "legacy/client/frame/drawing_tools.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/program.h"

namespace zt::client {
namespace {

using namespace zt::ui;

// A tool with its two points, width, scale and offsets set.
template <typename Tool>
std::unique_ptr<CBasetool> Made(int width, float scale, POINT a, POINT b, int x_offset = 0, int y_offset = 0) {
  // Fields are set directly and the points are stored unsorted, so a case can describe a shape
  // dragged backwards. The tool is returned as its base type, so the tests reach its behaviour
  // through virtual calls.
  auto tool = std::make_unique<Tool>();
  tool->m_nWidth = width;
  tool->m_fScale = scale;
  tool->xAnchor = a.x;
  tool->yAnchor = a.y;
  tool->xRight = b.x;
  tool->yBottom = b.y;
  tool->m_nXOffset = x_offset;
  tool->m_nYOffset = y_offset;
  return tool;
}

TEST(DrawingToolsTest, PageAndWindowPixelsTruncateAsTheRulesSay) {
  // To the window: page * scale is truncated, divided by 100 with truncation, and the offset is
  // added. To the page: the offset is taken off first, then * 100 / scale is truncated. In the
  // last case 3 * 400 / 100 - 20 = -8, and back (0 + 20) * 100 / 400 = 5.
  const struct {
    float scale;
    int offset;
    int page;
    int window;    // WindowX(page)
    int window_in;
    int page_out;  // PageX(window_in)
  } cases[] = {
      {100.0F, 0, 123, 123, 123, 123},
      {33.333F, 0, 100, 33, 33, 99},   // 3333.3 truncated, then / 100; 3300 / 33.333 = 99.0009
      {50.0F, -7, 101, 43, 43, 100},   // 5050 / 100 = 50; (43 + 7) * 100 / 50
      {200.0F, 0, -3, -6, -5, -2},     // toward zero on both sides
      {25.0F, 10, 7, 11, 9, -4},       // 175 / 100 = 1; (9 - 10) * 100 / 25
      {400.0F, -20, 3, -8, 0, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.scale) + " " + std::to_string(c.page));
    CBasetool t;
    t.m_fScale = c.scale;
    // Both axes get the same offset, so one expected value serves X and Y alike.
    t.m_nXOffset = c.offset;
    t.m_nYOffset = c.offset;
    EXPECT_EQ(t.WindowX(c.page), c.window);
    EXPECT_EQ(t.WindowY(c.page), c.window);
    EXPECT_EQ(t.PageX(c.window_in), c.page_out);
    EXPECT_EQ(t.PageY(c.window_in), c.page_out);
  }
  CBasetool unscaled;
  EXPECT_EQ(unscaled.PageX(50), 0) << "no scale yet: no division by zero";
}

TEST(DrawingToolsTest, TheGeometryMembersNormalizeEitherOrderOfThePoints) {
  // The anchor is the lower right point here. The page size is 110 - 10 = 100 by 70 - 20 = 50, and
  // at 50 percent 50 by 25 in the window. The window's left edge is 10 / 2 - 5 = 0 and its top is
  // 20 / 2 - 7 = 3.
  auto t = Made<CBasetool>(1, 50.0F, {110, 70}, {10, 20}, -5, -7);
  EXPECT_EQ(t->GetPageWidth(), 100);
  EXPECT_EQ(t->GetPageHeight(), 50);
  EXPECT_EQ(t->GetWindowWidth(), 50);
  EXPECT_EQ(t->GetWindowHeight(), 25);
  EXPECT_EQ((std::vector<int>{t->MinX(), t->MinY(), t->MaxX(), t->MaxY()}), (std::vector<int>{10, 20, 110, 70}));
  const RECT page = t->GetPageRect();
  EXPECT_EQ((std::vector<LONG>{page.left, page.top, page.right, page.bottom}), (std::vector<LONG>{10, 20, 110, 70}));
  const RECT window = t->GetWindowRect();
  EXPECT_EQ((std::vector<LONG>{window.left, window.top, window.right, window.bottom}),
            (std::vector<LONG>{0, 3, 50, 28}));
  // The argument is subtracted: -5 - 15 = -20, and -7 - (-3) = -4.
  t->SubXOffset(15);
  t->SubYOffset(-3);
  EXPECT_EQ(t->m_nXOffset, -20);
  EXPECT_EQ(t->m_nYOffset, -4);
}

TEST(DrawingToolsTest, EachPaletteIdMakesItsToolWithItsWidth) {
  const int sizes[4] = {3, 4, 6, 8};  // pen, line, rectangle, ellipse
  // A dynamic_cast also accepts derived classes, so where a tool might pass for a more general one
  // the predicate excludes the derived class or compares the exact type. Only pen, line, the
  // rectangles and the ellipse take their width from sizes; the eraser has a fixed 20 and the
  // others 1.
  const struct {
    UINT id;
    std::function<bool(CBasetool*)> is;
    int width;
  } cases[] = {
      {ID_ERASER_TOOL, [](CBasetool* t) { return dynamic_cast<CEraserTool*>(t) != nullptr; }, 20},
      {ID_LINE_TOOL, [](CBasetool* t) { return dynamic_cast<CLineTool*>(t) && !dynamic_cast<CPenTool*>(t); }, 4},
      {ID_ELLIPSE_TOOL, [](CBasetool* t) { return dynamic_cast<CEllipseTool*>(t) != nullptr; }, 8},
      {ID_FILL_TOOL, [](CBasetool* t) { return dynamic_cast<CFillTool*>(t) != nullptr; }, 1},
      {ID_PEN_TOOL, [](CBasetool* t) { return dynamic_cast<CPenTool*>(t) && !dynamic_cast<CEraserTool*>(t); }, 3},
      {ID_RECT_TOOL, [](CBasetool* t) { return typeid(*t) == typeid(CRectTool); }, 6},
      {ID_ROUNDRECT_TOOL, [](CBasetool* t) { return dynamic_cast<CRoundRectTool*>(t) != nullptr; }, 6},
      {ID_SELECT_TOOL, [](CBasetool* t) { return dynamic_cast<CSelectTool*>(t) != nullptr; }, 1},
      {ID_TEXT_TOOL, [](CBasetool* t) { return dynamic_cast<CSelectTool*>(t) != nullptr; }, 1},
      {118, [](CBasetool* t) { return typeid(*t) == typeid(CBasetool); }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    // MakeTool hands over a plain pointer that the caller owns, so it is wrapped at once.
    std::unique_ptr<CBasetool> t(MakeTool(c.id, sizes));
    EXPECT_TRUE(c.is(t.get()));
    EXPECT_EQ(t->m_nWidth, c.width);
    // A new tool has no points yet, marked by -1 in all four coordinates, and no scale. The caller
    // has to set both before the geometry means anything.
    EXPECT_EQ((std::vector<int>{t->xAnchor, t->yAnchor, t->xRight, t->yBottom}), (std::vector<int>{-1, -1, -1, -1}));
    EXPECT_EQ(t->m_fScale, 0.0F);
    EXPECT_EQ(t->m_nXOffset, 0);
    EXPECT_EQ(t->m_nPageWidth, 0);
  }
  std::unique_ptr<CBasetool> round(MakeTool(ID_ROUNDRECT_TOOL, sizes));
  EXPECT_EQ(static_cast<CRoundRectTool*>(round.get())->m_nCornerWidth, 10);
  EXPECT_EQ(static_cast<CRoundRectTool*>(round.get())->m_nCornerHeight, 10);
}

// What a window was asked to paint: each paint's rectangle and erase flag.
struct Painted {
  RECT rect;
  BOOL erase;
};
// The window procedure is a free function with no access to the test object, so the record is
// shared by the whole program. Each case must clear it before it counts paints.
std::vector<Painted>& Paints() {
  static std::vector<Painted> paints;
  return paints;
}

LRESULT RecordingView(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint supplies the rectangle and erase flag, and also validates the window's update
    // region. Without it the window would keep asking to be painted.
    BeginPaint(hwnd, &ps);
    Paints().push_back({ps.rcPaint, ps.fErase});
    EndPaint(hwnd, &ps);
    return 0;
  }
  return DefWindowProc(hwnd, msg, wparam, lparam);
}

class ToolInvalidateTest : public zt::ui::testing::DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    RegisterClass(WNDCLASS{"ToolTestHolder", &DefWindowProc, nullptr});
    RegisterClass(WNDCLASS{"ToolTestView", &RecordingView, nullptr});
    // The view under test is a child of the holder, so destroying the holder in TearDown takes the
    // view with it.
    holder = CreateWindow("ToolTestHolder", "", WS_VISIBLE, 0, 0, 400, 300, nullptr, 0);
    view = CreateWindow("ToolTestView", "", WS_VISIBLE, 0, 0, 300, 200, holder, 1);
    ASSERT_NE(view, nullptr);
    // Shown, sized and painted once before the cases mark anything.
    for (int i = 0; i < 2; ++i) {
      ProcessPendingMessages();
      UpdateWindow(view);
    }
    // Drops the paints caused by showing the windows, so that the cases start from an empty
    // record.
    Paints().clear();
  }
  void TearDown() override {
    DestroyWindow(holder);
    DialogsTest::TearDown();
  }
  HWND holder = nullptr;
  HWND view = nullptr;
};

// RECT has no comparison of its own; a vector can be compared and is printed readably when a check
// fails.
std::vector<LONG> Corners(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

TEST_F(ToolInvalidateTest, EachToolRepaintsItsBandBoxOrArea) {
  // The line tools widen the box of their window points by h = trunc(width * scale / 100 * 0.5 +
  // 1), at least 2, or 3 for the pen. For the backwards line h = trunc(5 * 2 * 0.5 + 1) = 6 around
  // (20, 20)-(80, 60), giving 14, 14, 86, 66. For the eraser h = trunc(20 * 0.5 + 1) = 11.
  const struct {
    const char* what;
    std::function<std::unique_ptr<CBasetool>()> tool;
    bool at_once;  // repainted before Invalidate returns
    // Left, top, right and bottom in window pixels. An empty list stands for the whole client
    // area, which is what the fill repaints.
    std::vector<LONG> painted;
    BOOL erase;
  } cases[] = {
      // A click-line at (10, 10): h = trunc(1 * 100 * 0.01 * 0.5 + 1) = 1, raised to 2.
      {"click line", [] { return Made<CLineTool>(1, 100.0F, {10, 10}, {10, 10}); }, true, {8, 8, 12, 12}, FALSE},
      {"line at 25 percent", [] { return Made<CLineTool>(1, 25.0F, {40, 40}, {40, 40}); }, true, {8, 8, 12, 12}, FALSE},
      {"pen at 25 percent", [] { return Made<CPenTool>(1, 25.0F, {40, 40}, {40, 40}); }, true, {7, 7, 13, 13}, FALSE},
      {"eraser's own width", [] { return Made<CEraserTool>(20, 100.0F, {50, 50}, {50, 50}); }, true,
       {39, 39, 61, 61}, FALSE},
      {"line drawn backwards", [] { return Made<CLineTool>(5, 200.0F, {40, 30}, {10, 10}); }, true,
       {14, 14, 86, 66}, FALSE},
      {"line with offsets", [] { return Made<CLineTool>(1, 100.0F, {60, 60}, {80, 70}, -20, -30); }, true,
       {38, 28, 62, 42}, FALSE},
      // h = trunc((1 + 1) * 1 * 0.5) = 1, raised to 2.
      {"rectangle", [] { return Made<CRectTool>(1, 100.0F, {30, 20}, {10, 10}); }, false, {8, 8, 32, 22}, FALSE},
      // h = trunc(6 * 2 * 0.5) = 6 around (20, 20)-(60, 40).
      {"rectangle at 200 percent", [] { return Made<CRectTool>(5, 200.0F, {10, 10}, {30, 20}); }, false,
       {14, 14, 66, 46}, FALSE},
      {"rounded rectangle", [] { return Made<CRoundRectTool>(5, 200.0F, {10, 10}, {30, 20}); }, false,
       {14, 14, 66, 46}, FALSE},
      // h = trunc(5 * 0.5 + 1) = 3 around (20, 20)-(60, 40), with erase.
      {"ellipse", [] { return Made<CEllipseTool>(5, 100.0F, {20, 20}, {60, 40}); }, true, {17, 17, 63, 43}, TRUE},
      {"ellipse backwards", [] { return Made<CEllipseTool>(5, 100.0F, {60, 40}, {20, 20}); }, true,
       {17, 17, 63, 43}, TRUE},
      {"fill", [] { return Made<CFillTool>(1, 100.0F, {5, 5}, {5, 5}); }, false, {}, FALSE},
      {"selection", [] { return Made<CSelectTool>(1, 50.0F, {110, 70}, {10, 20}, -5, -7); }, false,
       {0, 3, 50, 28}, FALSE},
      {"dragged piece as stored", [] { return Made<CMovetool>(1, 100.0F, {20, 30}, {60, 50}); }, false,
       {20, 30, 60, 50}, FALSE},
  };
  RECT client;
  GetClientRect(view, &client);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Paints().clear();
    c.tool()->Invalidate(view);
    // These tools only add to the update region. UpdateWindow then sends the paint at once, so the
    // rectangle recorded is exactly the one the tool marked.
    if (!c.at_once) {
      EXPECT_TRUE(Paints().empty()) << "marked only";
      UpdateWindow(view);
    }
    // Exactly one paint: a tool that marked its area twice or painted it in pieces would fail
    // here, even if the areas added up.
    ASSERT_EQ(Paints().size(), 1u);
    EXPECT_EQ(Corners(Paints()[0].rect), c.painted.empty() ? Corners(client) : c.painted);
    EXPECT_EQ(Paints()[0].erase, c.erase);
  }
  CBasetool plain;
  plain.Invalidate(view);
  // With nothing marked, UpdateWindow sends no paint, so the count stays at the one from the last
  // case.
  UpdateWindow(view);
  EXPECT_EQ(Paints().size(), 1u) << "the base tool marks nothing";
}

// A small white 1-bit page, its pixels read as '#' (black) and '.'.
class PageSurface {
 public:
  PageSurface(int width, int height) : dc_(CreateCompatibleDC(nullptr)) {
    // A new memory DC holds a 1-bit bitmap, and a bitmap made compatible with it is 1-bit as well.
    // That is why it is created before anything else is selected.
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    // The DC's original bitmap is kept, because the page cannot be deleted while it is still
    // selected.
    previous_ = SelectObject(dc_, bitmap_);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
  }
  ~PageSurface() {
    // The order matters: first take the page out of the DC, then delete it, then the DC.
    SelectObject(dc_, previous_);
    DeleteObject(static_cast<HGDIOBJ>(bitmap_));
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  bool Black(int x, int y) const { return GetPixel(dc_, x, y) == RGB(0, 0, 0); }

 private:
  HDC dc_;
  HBITMAP bitmap_ = nullptr;
  HBITMAP previous_ = nullptr;
};

// The shapes paint in page pixels with the caller's pen; the frames in
// window pixels. The rounded corners are 10 x 10 in both, unzoomed.
TEST(DrawingToolsPaintTest, ShapesPaintAtThePagePointsAndTheFramesAtTheWindowPoints) {
  PageSurface page(200, 200);
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HPEN before = SelectObject(page.dc(), pen);
  // A hollow brush keeps the inside of each shape unpainted, so that only the outline is tested.
  SelectObject(page.dc(), static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));

  // PaintBitmap must ignore the scale: at 400 percent the shape still lies at (10, 10)-(50, 40) on
  // the page.
  auto round = Made<CRoundRectTool>(1, 400.0F, {10, 10}, {50, 40});
  round->PaintBitmap(page.dc());
  EXPECT_FALSE(page.Black(10, 10)) << "the corner is rounded";
  // A corner ellipse 10 pixels wide takes up 5 pixels of the edge, so the straight part has begun
  // well before x = 20.
  EXPECT_TRUE(page.Black(20, 10)) << "past the 10-pixel corner the edge runs straight";
  EXPECT_TRUE(page.Black(10, 25));
  EXPECT_FALSE(page.Black(30, 25)) << "hollow";

  // At 400 percent the frame of (10, 10)-(40, 40) spans 40-160 in the window.
  PageSurface window(200, 200);
  SelectObject(window.dc(), pen);
  SelectObject(window.dc(), static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
  auto frame = Made<CRoundRectTool>(1, 400.0F, {10, 10}, {40, 40});
  frame->Draw(window.dc());
  EXPECT_FALSE(window.Black(40, 40));
  // With corners of 10 pixels the top edge is straight from about x = 45. Corners zoomed to 40
  // would only let it start at about 60 and leave this pixel white.
  EXPECT_TRUE(window.Black(48, 40)) << "corners of 10 window pixels, not 40";
  EXPECT_TRUE(window.Black(100, 40));

  PageSurface lines(100, 60);
  SelectObject(lines.dc(), pen);
  Made<CLineTool>(1, 100.0F, {5, 30}, {60, 30})->PaintBitmap(lines.dc());
  Made<CPenTool>(1, 100.0F, {20, 5}, {20, 50})->PaintBitmap(lines.dc());
  EXPECT_TRUE(lines.Black(5, 30));
  // A GDI line leaves out its end point, so the last pixel checked is 59 for a line to 60, and 49
  // for the pen stroke to 50.
  EXPECT_TRUE(lines.Black(59, 30));
  EXPECT_TRUE(lines.Black(20, 5)) << "the pen paints upright, as the page shows";
  EXPECT_TRUE(lines.Black(20, 49));
  EXPECT_FALSE(lines.Black(20, 52));
  // The pen is still selected in all three DCs and has to leave each of them before it can be
  // deleted. The one put back is the pen that a new DC starts with.
  SelectObject(lines.dc(), before);
  SelectObject(page.dc(), before);
  SelectObject(window.dc(), before);
  DeleteObject(pen);
}

// The bucket fills black up to black, whatever pen is selected.
TEST(DrawingToolsPaintTest, TheFillIsBlackAndStopsAtBlack) {
  // Red and white pens would show up if the fill took its colour, or the colour it stops at, from
  // the selected pen.
  for (COLORREF pen_colour : {RGB(255, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)}) {
    SCOPED_TRACE(pen_colour);
    PageSurface page(60, 40);
    HPEN border = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN before = SelectObject(page.dc(), border);
    SelectObject(page.dc(), static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH)));
    // Rectangle leaves out its right and bottom coordinates, so the border lies on 10 and 39
    // across and on 10 and 29 down. The inside therefore runs from (11, 11) to (38, 28), the two
    // corners checked below.
    Rectangle(page.dc(), 10, 10, 40, 30);
    HPEN pen = CreatePen(PS_SOLID, 1, pen_colour);
    SelectObject(page.dc(), pen);
    Made<CFillTool>(1, 100.0F, {20, 20}, {20, 20})->PaintBitmap(page.dc());
    EXPECT_TRUE(page.Black(20, 20));
    EXPECT_TRUE(page.Black(11, 11));
    EXPECT_TRUE(page.Black(38, 28));
    EXPECT_FALSE(page.Black(5, 5)) << "outside the black border";
    EXPECT_FALSE(page.Black(45, 35));
    // Putting the first pen back releases the coloured one; the border pen already left the DC
    // when the coloured one was selected. Only then can both be deleted.
    SelectObject(page.dc(), before);
    DeleteObject(pen);
    DeleteObject(border);
  }
}

}  // namespace
}  // namespace zt::client
