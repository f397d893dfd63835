// Regions, mapping modes and the device's capabilities: the update region
// of a paint is exactly a region's pixels, polygon regions fill by their
// rule, shapes and blits come out the same in the three mapping modes with
// unit extents, and the extents scale.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/program.h"
#include "tests/platform/ui/dialog/mdi_frame_test.h"
#include "tests/platform/ui/dialog/page.h"

namespace zt::ui {
namespace {

// Five points of a star drawn in one stroke: its centre pentagon is wound
// twice.
const std::vector<POINT> kStar = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};

// A ray to the right of (20, 20) crosses two edges that both run downwards, so the winding sum is
// 2 and the point is inside, while an even crossing count puts it outside under ALTERNATE. At (20,
// 6), just under the top point, the ray crosses one edge and both rules agree.
TEST(RegionsTest, AStarHoldsItsCentreWithWindingAndNotWithAlternate) {
  HRGN winding = CreatePolygonRgn(kStar.data(), 5, WINDING);
  HRGN alternate = CreatePolygonRgn(kStar.data(), 5, ALTERNATE);
  ASSERT_NE(winding, nullptr);
  ASSERT_NE(alternate, nullptr);
  EXPECT_TRUE(PtInRegion(winding, 20, 20));
  EXPECT_FALSE(PtInRegion(alternate, 20, 20));
  EXPECT_TRUE(PtInRegion(winding, 20, 6)) << "a point of the star is in both";
  EXPECT_TRUE(PtInRegion(alternate, 20, 6));
  EXPECT_FALSE(PtInRegion(winding, 3, 30)) << "outside the star";
  EXPECT_TRUE(DeleteObject(winding));
  EXPECT_TRUE(DeleteObject(static_cast<HGDIOBJ>(alternate)));
}

TEST(RegionsTest, AStaleOrBadRegionFails) {
  // The corners arrive with the larger values first; the region has to sort them, giving left 4
  // and bottom 10.
  HRGN rect = CreateRectRgn(10, 10, 4, 2);
  RECT box;
  EXPECT_EQ(GetRgnBox(rect, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, 4);
  EXPECT_EQ(box.bottom, 10) << "corners taken either way round";
  EXPECT_TRUE(DeleteObject(rect));
  // The handle is stale from here on. A second delete, the box and the hit test must each answer
  // with their failure value.
  EXPECT_FALSE(DeleteObject(rect)) << "deleted once";
  EXPECT_EQ(GetRgnBox(rect, &box), ERROR);
  EXPECT_FALSE(PtInRegion(rect, 5, 5));
  EXPECT_EQ(CreatePolygonRgn(kStar.data(), 2, WINDING), nullptr) << "two points make no area";
  EXPECT_EQ(CreatePolygonRgn(kStar.data(), 5, 9), nullptr) << "no such fill mode";
  // Left and right are both 5, so the ellipse has no width. That is still a valid region with a
  // handle of its own, and its box is reported as NULLREGION rather than ERROR.
  HRGN empty = CreateEllipticRgn(5, 5, 5, 9);
  EXPECT_EQ(GetRgnBox(empty, &box), NULLREGION);
  DeleteObject(empty);
}

// A view that inks everything its paint may reach.
class CInkView : public CView {
 public:
  void OnDraw(CDC* dc) override {
    ++draws;
    // The downcast is unchecked, so this view may be drawn only with a paint context. The
    // structure is copied because the tests read it after the paint is over.
    paint = static_cast<CPaintDC*>(dc)->m_ps;
    // The fill covers the whole client area on purpose: the clipping of the paint context alone
    // cuts it down to the update region, and that clipping is what is measured.
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, kBlack);
  }
  int draws = 0;
  // Holds nothing useful before the first OnDraw, so a test checks that draws went up before it
  // reads this.
  PAINTSTRUCT paint;
};

// Leaves a white, fully validated view behind, so that black pixels found later come from the
// paint a test asks for.
class RegionPaintTest : public testing::MdiFrameTest {
 protected:
  void SetUp() override {
    testing::MdiFrameTest::SetUp();
    ASSERT_NE(ink.OpenDocumentFile(nullptr), nullptr);
    view = dynamic_cast<CInkView*>(frame.MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    frame.RouteCommand(ID_WINDOW_TILE_VERT);  // the one child fills the frame
    // Paints caused by opening and tiling run now; one still pending would ink the client area
    // black after it has been whitened.
    ProcessPendingMessages();
    // The white goes on through a client context, since a paint of the view itself would fill with
    // black.
    CClientDC dc(view);
    RECT all;
    view->GetClientRect(&all);
    dc.FillSolidRect(&all, kWhite);
    // Drops whatever is left of the update region, so the next paint covers just what the test
    // invalidates.
    view->ValidateRect(nullptr);
  }
  CMultiDocTemplate ink{150, [] { return std::make_unique<CDocument>(); },
                        [] { return std::make_unique<CMDIChildWnd>(); },
                        [] { return std::make_unique<CInkView>(); }};
  CInkView* view = nullptr;
};

TEST_F(RegionPaintTest, InvalidatingAnEllipsePaintsExactlyItsPixels) {
  HRGN ellipse = CreateEllipticRgn(10, 8, 41, 29);
  // The set-up has already caused paints, so the test compares with the count so far and not with
  // zero.
  const int before = view->draws;
  ASSERT_TRUE(InvalidateRgn(view->m_hWnd, ellipse, FALSE));
  view->UpdateWindow();
  EXPECT_EQ(view->draws, before + 1);
  EXPECT_EQ(view->paint.rcPaint.left, 10);
  EXPECT_EQ(view->paint.rcPaint.bottom, 29);
  CClientDC dc(view);
  int inked = 0;
  // The scan of 60 by 40 pixels reaches beyond the ellipse's box, which ends at 41 and 29, so ink
  // spilled outside is caught too. The region itself says which pixels should be black.
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool black = dc.GetPixel(x, y) == kBlack;
      EXPECT_EQ(black, PtInRegion(ellipse, x, y) != FALSE) << "pixel " << x << "," << y;
      inked += black;
    }
  // The box holds 31 * 21 = 651 pixels and an ellipse fills about 511 of them. The lower bound
  // rules out a missing paint, the upper one a paint of the whole bounding box.
  EXPECT_GT(inked, 400) << "most of the ellipse's box";
  EXPECT_LT(inked, 31 * 21);
  EXPECT_TRUE(DeleteObject(ellipse));
  EXPECT_FALSE(InvalidateRgn(view->m_hWnd, ellipse, TRUE)) << "a stale region";
}

// The drawing of one case, the same logical calls in every mode.
struct ModeCase {
  const char* name;
  std::function<void(HDC page, HDC source)> draw;
};

// Isotropic mode gets its unit extents explicitly, the window's before the viewport's because the
// mode fits the viewport to the window. Anisotropic mode is left with the extents it starts with,
// which the test expects to be 1:1 as well.
void DrawInMode(Page& page, Page& source, int mode, const ModeCase& c) {
  SetMapMode(page.dc, mode);
  if (mode == MM_ISOTROPIC) {
    SetWindowExtEx(page.dc, 1, 1, nullptr);
    SetViewportExtEx(page.dc, 1, 1, nullptr);
  }
  c.draw(page.dc, source.dc);
}

TEST(MappingTest, UnitExtentsDrawWhatTheTextModeDraws) {
  const std::vector<ModeCase> cases = {
      {"rectangle", [](HDC dc, HDC) { Rectangle(dc, 3, 4, 30, 20); }},
      {"ellipse", [](HDC dc, HDC) { Ellipse(dc, 5, 2, 37, 22); }},
      {"line", [](HDC dc, HDC) { MoveToEx(dc, 1, 1, nullptr), LineTo(dc, 38, 23); }},
      {"polygon", [](HDC dc, HDC) { Polygon(dc, kStar.data(), 5); }},
      {"round rectangle", [](HDC dc, HDC) { RoundRect(dc, 2, 2, 36, 22, 10, 8); }},
      {"pattern", [](HDC dc, HDC) { PatBlt(dc, 4, 4, 20, 10, DSTINVERT); }},
      {"fill", [](HDC dc, HDC) {
         RECT r{6, 3, 19, 17};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
       }},
      {"pixels", [](HDC dc, HDC) { SetPixel(dc, 7, 9, kBlack), SetPixel(dc, 39, 23, kBlack); }},
      {"blit", [](HDC dc, HDC source) { BitBlt(dc, 10, 5, 12, 12, source, 0, 0, SRCCOPY); }},
      {"stretch", [](HDC dc, HDC source) { StretchBlt(dc, 0, 0, 40, 24, source, 0, 0, 12, 12, SRCINVERT); }},
      {"flood", [](HDC dc, HDC) {
         // The outline comes first because the flood runs until it meets black; without it the
         // fill would spread over the page.
         Rectangle(dc, 5, 5, 25, 20);
         SelectObject(dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         FloodFill(dc, 10, 10, kBlack);
       }},
  };
  for (const ModeCase& c : cases) {
    std::vector<std::vector<std::string>> results;
    for (int mode : {MM_TEXT, MM_ISOTROPIC, MM_ANISOTROPIC}) {
      // Fresh pages for each mode keep one mode's drawing and settings out of the next. At 40 by
      // 24, the pixel (39, 23) of the "pixels" case is the last corner.
      Page page(40, 24), source(12, 12);
      // The pattern is lopsided, so a blit that mirrors or shifts it gives different rows.
      source.Draw({"##########..", "#..........#", "#.#######..#", "#...#......#"});
      DrawInMode(page, source, mode, c);
      results.push_back(page.Rows());
    }
    // Three blank pages would also equal one another, so the text-mode result is first compared
    // with an untouched page.
    EXPECT_NE(results[0], Page(40, 24).Rows()) << c.name << " drew something";
    EXPECT_EQ(results[1], results[0]) << c.name << " isotropic 1:1";
    EXPECT_EQ(results[2], results[0]) << c.name << " anisotropic with its default extents";
  }
}

TEST(MappingTest, ExtentsAndOriginsScaleAndMoveTheDrawing) {
  Page doubled(20, 12), plain(20, 12);
  SelectObject(doubled.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SelectObject(plain.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(SetMapMode(doubled.dc, MM_ANISOTROPIC), MM_TEXT);
  SetWindowExtEx(doubled.dc, 1, 1, nullptr);
  SetViewportExtEx(doubled.dc, 2, 2, nullptr);
  // Logical units are multiplied by viewport over window extent, here 2 / 1, so 1, 1, 5, 4 becomes
  // 2, 2, 10, 8 on the device.
  Rectangle(doubled.dc, 1, 1, 5, 4);
  Rectangle(plain.dc, 2, 2, 10, 8);
  EXPECT_EQ(doubled.Rows(), plain.Rows()) << "twice the window extent doubles the rectangle";

  // Isotropic keeps the smaller of the two scales for both axes.
  Page iso(20, 12), same(20, 12);
  SetMapMode(iso.dc, MM_ISOTROPIC);
  // The scales are 30 / 10 = 3 across and 20 / 10 = 2 down, so 2 applies to both. The viewport
  // origin is in device pixels and is added after scaling: 5 * 2 + 3 = 13 and 5 * 2 + 1 = 11.
  SetWindowExtEx(iso.dc, 10, 10, nullptr);
  SetViewportExtEx(iso.dc, 30, 20, nullptr);
  SetViewportOrgEx(iso.dc, 3, 1, nullptr);
  POINT corners[2] = {{0, 0}, {5, 5}};
  ASSERT_TRUE(LPtoDP(iso.dc, corners, 2));
  EXPECT_EQ(corners[0].x, 3);
  EXPECT_EQ(corners[0].y, 1);
  EXPECT_EQ(corners[1].x, 13) << "x scaled by 2, not 3";
  EXPECT_EQ(corners[1].y, 11);
  SIZE extent;
  // Even a refused call reports the extent in force, so cx reads 10.
  EXPECT_TRUE(SetWindowExtEx(iso.dc, 0, 4, &extent) == FALSE) << "a zero extent is refused";
  EXPECT_EQ(extent.cx, 10);
  // Zero is the failure answer, and the mode set before stays in force.
  EXPECT_EQ(SetMapMode(iso.dc, 5), 0) << "no such mode";
  EXPECT_EQ(GetMapMode(iso.dc), MM_ISOTROPIC);
}

// A memory context takes its size and depth from the selected bitmap. An unknown index and a null
// context both answer 0.
TEST(DeviceCapsTest, AMemoryContextAnswersForItsBitmapAndAWindowForTheScreen) {
  Page page(33, 17);
  EXPECT_EQ(GetDeviceCaps(page.dc, HORZRES), 33);
  EXPECT_EQ(GetDeviceCaps(page.dc, VERTRES), 17);
  EXPECT_EQ(GetDeviceCaps(page.dc, BITSPIXEL), 1);
  EXPECT_EQ(GetDeviceCaps(page.dc, PLANES), 1);
  EXPECT_EQ(GetDeviceCaps(page.dc, LOGPIXELSY), 96);
  EXPECT_EQ(GetDeviceCaps(page.dc, 12345), 0);
  EXPECT_EQ(GetDeviceCaps(nullptr, HORZRES), 0);
}

TEST_F(RegionPaintTest, AWindowContextAnswersForTheScreen) {
  CClientDC dc(view);
  // The offscreen screen.
  EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 800);
  EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 800);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
  EXPECT_EQ(dc.GetDeviceCaps(BITSPIXEL), 32);
  EXPECT_EQ(dc.GetDeviceCaps(PLANES), 1);
}

}  // namespace
}  // namespace zt::ui
