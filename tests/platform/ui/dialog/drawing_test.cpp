// Drawing: contexts on 1-bit bitmaps and on windows, shapes with their
// pixel rules, the raster operations, blits between 1 bit and colour,
// shrinking in the stretch modes, text, flood fill, and views that paint
// through OnDraw when invalidated, checked pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/dialog/mdi_frame_test.h"
#include "tests/platform/ui/dialog/page.h"

namespace zt::ui {
namespace {

// Small pages are drawn on with GDI calls and compared with rows of text, where '#' is a black
// pixel and '.' a white one; this covers shapes, raster operations, blits, text, fills and handle
// rules. The later tests use a real view inside an MDI frame: CPreviewView draws a fixed picture
// and counts its paints, and DrawingViewTest opens it, tiles it and reads pixels back from its
// window. Those tests depend on when painting happens, either as the message queue runs empty or
// at once through UpdateWindow.
TEST(DrawingTest, ShapesFollowThePixelRulesOfTheirCorners) {
  struct Case {
    const char* name;
    int pen;    // stock pen
    int brush;  // stock brush
    int shape;  // 0 rectangle, 1 line
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"rectangle: outline on the left and top edges and one inside right and bottom",
       BLACK_PEN,
       WHITE_BRUSH,
       0,
       {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}},
      {"rectangle without a pen: the fill one pixel smaller",
       NULL_PEN,
       BLACK_BRUSH,
       0,
       {"......", ".###..", ".###..", ".###..", "......", "......"}},
      {"line: the end point is left for the next one", BLACK_PEN, WHITE_BRUSH, 1,
       {"......", ".####.", "......", "......", "......", "......"}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh page, so neither pixels nor selected objects carry over from the case
    // before.
    Page page(6, 6);
    SelectObject(page.dc, GetStockObject(c.pen));
    SelectObject(page.dc, GetStockObject(c.brush));
    if (c.shape == 0) {
      // The box 1..5 excludes its right and bottom edge, so the pen's outline covers columns and
      // rows 1 to 4. With NULL_PEN the fill loses one more and covers 1 to 3.
      EXPECT_TRUE(Rectangle(page.dc, 1, 1, 5, 5));
    } else {
      MoveToEx(page.dc, 1, 1, nullptr);
      // LineTo paints x = 1 to 4 and leaves out the end point 5, so joined lines do not paint
      // their shared point twice, which would matter in an inverting mode.
      EXPECT_TRUE(LineTo(page.dc, 5, 1));
    }
    EXPECT_EQ(page.Rows(), c.expected) << c.name;
  }
  // The ellipse inscribed in its box, right and bottom excluded.
  Page page(8, 8);
  SelectObject(page.dc, GetStockObject(NULL_PEN));
  SelectObject(page.dc, GetStockObject(BLACK_BRUSH));
  EXPECT_TRUE(Ellipse(page.dc, 0, 0, 7, 7));
  const std::vector<std::string> rows = page.Rows();
  // The box is 7 wide; its excluded edge and the missing pen each take one pixel, which leaves 6
  // black columns in the middle row.
  EXPECT_EQ(rows[3], "######..") << "across the middle";
  EXPECT_EQ(rows[0][0], '.') << "not the corner";
  EXPECT_EQ(rows[6], "........");
}

TEST(DrawingTest, AnInvertingFrameDrawnTwiceLeavesThePageAsItWas) {
  Page page(8, 6);
  const std::vector<std::string> before{"........", "..####..", "..####..", "........", "#......#", "........"};
  page.Draw(before);
  SelectObject(page.dc, GetStockObject(WHITE_PEN));
  SelectObject(page.dc, GetStockObject(HOLLOW_BRUSH));
  // SetROP2 returns the mode that was set before, which on a new context is R2_COPYPEN.
  EXPECT_EQ(SetROP2(page.dc, R2_NOT), R2_COPYPEN);
  // Row 4 starts with black pixels under both side edges, so this pass has to turn them white
  // while it turns the white edge pixels black.
  Rectangle(page.dc, 0, 0, 8, 6);
  EXPECT_EQ(page.Rows(), (std::vector<std::string>{"########", "#.####.#", "#.####.#", "#......#", "........",
                                                  "########"}))
      << "the pen inverts what it covers; the hollow brush leaves the inside; the white pen's colour plays no part";
  Rectangle(page.dc, 0, 0, 8, 6);
  EXPECT_EQ(page.Rows(), before);
}

TEST(DrawingTest, BlitsCombineSourceAndDestinationByTheirTruthTable) {
  struct Case {
    const char* name;
    DWORD rop;
    // The result for (source, destination) = (black, black), (black, white),
    // (white, black), (white, white).
    const char* expected;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, "##.."},     {"NOTSRCCOPY", NOTSRCCOPY, "..##"}, {"SRCINVERT", SRCINVERT, "#..#"},
      {"SRCAND", SRCAND, "###."},       {"SRCPAINT", SRCPAINT, "#..."},     {"DSTINVERT", DSTINVERT, ".#.#"},
      {"BLACKNESS", BLACKNESS, "####"}, {"WHITENESS", WHITENESS, "...."},   {"SRCERASE", SRCERASE, "##.#"},
  };
  for (const Case& c : cases) {
    Page source(4, 1), dest(4, 1);
    // Read by column, the two rows run through the four pairs in the order the expected strings
    // use. Black is 0 and white is 1, so SRCINVERT gives 0, 1, 1, 0, which is "#..#".
    source.Draw({"##.."});
    dest.Draw({"#.#."});
    EXPECT_TRUE(BitBlt(dest.dc, 0, 0, 4, 1, source.dc, 0, 0, c.rop)) << c.name;
    EXPECT_EQ(dest.Rows()[0], c.expected) << c.name;
  }
}

TEST(DrawingTest, PatternOperationsUseTheBrushAndNeedNoSource) {
  Page page(4, 1);
  page.Draw({"#.#."});
  SelectObject(page.dc, GetStockObject(BLACK_BRUSH));
  // Only columns 0 and 1 are painted with the black brush: "#.#." becomes "###.".
  EXPECT_TRUE(PatBlt(page.dc, 0, 0, 2, 1, PATCOPY));
  EXPECT_EQ(page.Rows()[0], "###.");
  // Columns 1 to 3 hold "##." and are inverted to "..#"; column 0 lies outside the blit and stays
  // black.
  EXPECT_TRUE(PatBlt(page.dc, 1, 0, 3, 1, DSTINVERT));
  EXPECT_EQ(page.Rows()[0], "#..#");
  EXPECT_FALSE(PatBlt(page.dc, 0, 0, 4, 1, SRCCOPY)) << "an operation on a source is no pattern blit";
  EXPECT_FALSE(BitBlt(page.dc, 0, 0, 4, 1, nullptr, 0, 0, SRCCOPY)) << "no source to copy";
}

TEST(DrawingTest, ShrinkingKeepsBlackOrWhiteByTheStretchMode) {
  struct Case {
    int mode;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {BLACKONWHITE, {"#.", ".."}},
      {WHITEONBLACK, {"..", ".."}},
  };
  for (const Case& c : cases) {
    Page source(4, 4), dest(2, 2);
    // The one black pixel falls into the top left 2x2 block. BLACKONWHITE combines a block with
    // AND, so one black pixel makes it black; WHITEONBLACK uses OR, so the three white ones win.
    source.Draw({"....", ".#..", "....", "...."});
    // The call returns the previous mode. Each case has a new destination, so that is the default
    // BLACKONWHITE both times.
    EXPECT_EQ(SetStretchBltMode(dest.dc, c.mode), BLACKONWHITE);
    EXPECT_TRUE(StretchBlt(dest.dc, 0, 0, 2, 2, source.dc, 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(dest.Rows(), c.expected) << "mode " << c.mode;
  }
  // A thin white line on black, as a page's device bitmap holds ink: the
  // mode that ORs keeps it at half size.
  Page ink(4, 4), half(2, 2);
  // Each left block holds a black and a white column and comes out white under OR; each right
  // block is all black and stays black, which gives ".#".
  ink.Draw({"#.##", "#.##", "#.##", "#.##"});
  SetStretchBltMode(half.dc, WHITEONBLACK);
  StretchBlt(half.dc, 0, 0, 2, 2, ink.dc, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(half.Rows(), (std::vector<std::string>{".#", ".#"}));
}

TEST(DrawingTest, ANegativeWidthMirrorsAndEnlargingRepeatsPixels) {
  Page source(3, 1), mirrored(3, 1), wide(6, 1);
  source.Draw({"##."});
  // The destination starts at x = 3 and runs 3 pixels to the left, so it covers columns 2 down to
  // 0 and "##." lands as ".##".
  EXPECT_TRUE(StretchBlt(mirrored.dc, 3, 0, -3, 1, source.dc, 0, 0, 3, 1, SRCCOPY));
  EXPECT_EQ(mirrored.Rows()[0], ".##");
  EXPECT_TRUE(StretchBlt(wide.dc, 0, 0, 6, 1, source.dc, 0, 0, 3, 1, SRCCOPY));
  EXPECT_EQ(wide.Rows()[0], "####..");
}

TEST(DrawingTest, TextDrawsInkWithinItsExtentOnTheBackgroundWhenOpaque) {
  Page page(120, 30);
  SIZE extent;
  ASSERT_TRUE(GetTextExtentPoint32(page.dc, "Fax", 3, &extent));
  EXPECT_GT(extent.cx, 5);
  EXPECT_GT(extent.cy, 5);
  EXPECT_TRUE(TextOut(page.dc, 10, 5, "Fax", 3));
  int inside = 0, outside = 0;
  const std::vector<std::string> rows = page.Rows();
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 120; ++x) {
      if (rows[static_cast<size_t>(y)][static_cast<size_t>(x)] != '#') continue;
      const bool within = x >= 10 && x < 10 + extent.cx && y >= 5 && y < 5 + extent.cy;
      // The conditional yields the counter itself and not a copy, so the increment reaches
      // whichever one was chosen.
      ++(within ? inside : outside);
    }
  EXPECT_GT(inside, 10);
  EXPECT_EQ(outside, 0);
  // A black background shows around the letters in opaque mode only.
  Page opaque(60, 30), clear(60, 30);
  // White on black is the reverse of the usual colours, so a painted background can be told from
  // the untouched white page. Only the second page is switched to TRANSPARENT, since opaque is the
  // default.
  for (Page* p : {&opaque, &clear}) {
    SetBkColor(p->dc, kBlack);
    SetTextColor(p->dc, kWhite);
  }
  SetBkMode(clear.dc, TRANSPARENT);
  TextOut(opaque.dc, 0, 0, "x", 1);
  TextOut(clear.dc, 0, 0, "x", 1);
  // The corner of the cell lies outside the strokes of a small "x", so this pixel shows the
  // background alone.
  EXPECT_EQ(GetPixel(opaque.dc, 0, 0), kBlack);
  EXPECT_EQ(GetPixel(clear.dc, 0, 0), kWhite);
}

TEST(DrawingTest, FloodFillStopsAtTheBorderColour) {
  Page page(7, 5);
  page.Draw({".......", ".#####.", ".#...#.", ".#####.", "......."});
  SelectObject(page.dc, GetStockObject(BLACK_BRUSH));
  // The fill spreads from (3, 2) through everything that is not black, and the closed black ring
  // keeps it from the outer white pixels.
  EXPECT_TRUE(FloodFill(page.dc, 3, 2, kBlack));
  EXPECT_EQ(page.Rows(), (std::vector<std::string>{".......", ".#####.", ".#####.", ".#####.", "......."}));
  EXPECT_FALSE(FloodFill(page.dc, 1, 1, kBlack)) << "a start on the border fills nothing";
}

TEST(DrawingTest, SelectingGivesBackWhatWasSelectedAndStaleHandlesFail) {
  Page page(4, 4);
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
  HPEN before = SelectObject(page.dc, pen);
  EXPECT_EQ(before, GetStockObject(BLACK_PEN));
  // Selecting the old pen hands the red one back and frees it from the context, so the delete that
  // follows can succeed.
  EXPECT_EQ(SelectObject(page.dc, before), pen);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(SelectObject(page.dc, pen), nullptr) << "a deleted pen";
  // The page's bitmap is still selected into page.dc, and a selected bitmap cannot be deleted.
  EXPECT_FALSE(DeleteObject(page.bitmap)) << "a bitmap a context still draws on";
  Page other(2, 2);
  EXPECT_EQ(SelectObject(other.dc, page.bitmap), nullptr) << "a bitmap sits in one context";
  // The page is 4 pixels wide, so x = 4 is the first column outside it.
  EXPECT_EQ(GetPixel(page.dc, 4, 0), CLR_INVALID);
  EXPECT_EQ(SetROP2(page.dc, 0), 0);
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects stay";
  // The stock brush can still be selected after the successful delete. It also stays selected, and
  // the huge rectangle below is filled with it.
  EXPECT_NE(SelectObject(page.dc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), nullptr);
  // Coordinates from anywhere draw what falls on the page, and a blit
  // beyond what any context holds is refused.
  EXPECT_TRUE(Rectangle(page.dc, -2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647));
  EXPECT_EQ(GetPixel(page.dc, 1, 1), kBlack) << "the black brush inside";
  EXPECT_FALSE(StretchBlt(page.dc, 0, 0, 1 << 30, 4, page.dc, 0, 0, 4, 4, SRCCOPY));
  // The handle is kept after DeleteDC on purpose: each call below has to notice that it no longer
  // names a context and return its own failure value.
  HDC gone = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(gone));
  EXPECT_FALSE(Rectangle(gone, 0, 0, 2, 2));
  EXPECT_FALSE(DeleteDC(gone));
  EXPECT_EQ(SetTextColor(gone, kWhite), 0u) << "a deleted context takes no colour";
  EXPECT_EQ(GetBkColor(gone), CLR_INVALID);
  EXPECT_EQ(SetBkMode(page.dc, 7), 0) << "no such mode";
}

TEST(DrawingTest, TheFrameworksContextRestoresWhatItSelected) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 1, nullptr));
  // The wrapper returns the object selected before, which must be put back before the local
  // bitmap, pen and brush go away.
  CBitmap* old_bitmap = dc.SelectObject(&bitmap);
  ASSERT_NE(old_bitmap, nullptr);
  CPen pen(PS_SOLID, 1, kWhite);
  CBrush brush(kWhite);
  CPen* old_pen = dc.SelectObject(&pen);
  CBrush* old_brush = dc.SelectObject(&brush);
  dc.Rectangle(2, 2, 6, 6);
  EXPECT_EQ(dc.GetPixel(2, 2), kWhite);
  EXPECT_EQ(dc.GetPixel(1, 1), kBlack) << "a new bitmap is black";
  // The wrapper gives back the address of the very CPen that was selected, not a temporary made
  // from its handle.
  EXPECT_EQ(dc.SelectObject(old_pen), &pen);
  EXPECT_EQ(dc.SelectObject(old_brush), &brush);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  // Restoring the old bitmap takes the new one out of the context; only then can its DeleteObject
  // succeed.
  EXPECT_EQ(dc.SelectObject(old_bitmap), &bitmap);
  EXPECT_TRUE(old_bitmap->DeleteObject()) << "the first bitmap of a context is a stock one";
  EXPECT_TRUE(bitmap.DeleteObject());
}

// A view that draws a frame, a text and a 1-bit page preview.
class CPreviewView : public CView {
 public:
  // The picture has known colours at known places, which the tests read back: a blue frame on the
  // client edge, red text from (10, 10) and a green and white preview at (20, 40). Nothing is
  // drawn elsewhere, so pixels such as (5, 5) and (60, 60) show only the background.
  void OnDraw(CDC* dc) override {
    ++draws;
    RECT client;
    GetClientRect(&client);
    // The cast requires that OnDraw is entered from a paint, where the context is a CPaintDC;
    // rcPaint is then the rectangle being repainted.
    last_paint = static_cast<CPaintDC*>(dc)->m_ps.rcPaint;
    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* old_pen = dc->SelectObject(&pen);
    CGdiObject* old_brush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(0, 0, client.right, client.bottom);
    dc->SelectObject(old_pen);
    // SelectStockObject returns the general CGdiObject pointer, so it has to be cast back to a
    // brush to select the old one again.
    dc->SelectObject(dynamic_cast<CBrush*>(old_brush));
    dc->SetTextColor(RGB(255, 0, 0));
    dc->TextOut(10, 10, "Seite 1");
    // The page preview: a 1-bit bitmap, its 0 bits in the text colour.
    CDC page;
    page.CreateCompatibleDC(dc);
    CBitmap bits;
    // A row is 8 pixels wide but padded to 16 bits, so every second byte is filler. 0x0F gives
    // four 0 bits and then four 1 bits; 0xFF gives a row of 1 bits.
    const unsigned char rows[8] = {0x0F, 0x00, 0xFF, 0x00, 0x0F, 0x00, 0xFF, 0x00};  // rows of 16 bits
    bits.CreateBitmap(8, 4, 1, 1, rows);
    CBitmap* old = page.SelectObject(&bits);
    // The blit from 1 bit to colour takes its colours from the destination, so the text colour
    // must be set before it.
    dc->SetTextColor(RGB(0, 128, 0));
    dc->BitBlt(20, 40, 8, 4, &page, 0, 0, SRCCOPY);
    // The bitmap is declared after the context and destroyed before it, so it must be deselected
    // while both still exist.
    page.SelectObject(old);
  }
  // Returning TRUE without drawing tells the framework that the background is dealt with, so the
  // old pixels stay under what OnDraw adds.
  BOOL OnEraseBkgnd(HDC dc) override {
    if (!erase_itself) return CView::OnEraseBkgnd(dc);
    ++erases;
    return TRUE;
  }
  int draws = 0;
  RECT last_paint;
  bool erase_itself = false;
  int erases = 0;
};

// Opens one CPreviewView through a document template and brings it to a settled state, so each
// test starts with a view that has been laid out and painted.
class DrawingViewTest : public testing::MdiFrameTest {
 protected:
  void SetUp() override {
    testing::MdiFrameTest::SetUp();
    ASSERT_NE(preview.OpenDocumentFile(nullptr), nullptr);
    // The cast gives null if the active view is of another class, and the assertion then ends the
    // setup.
    view = dynamic_cast<CPreviewView*>(frame.MDIGetActive()->GetActiveView());
    ASSERT_NE(view, nullptr);
    frame.RouteCommand(ID_WINDOW_TILE_VERT);  // the one child fills the frame
    // Runs the layout and paint messages that opening and tiling left waiting; without this the
    // first paint would fall into the tests' own counts.
    ProcessPendingMessages();
  }
  // Reads through a client context, so x and y count from the view's client corner and the value
  // is what is on the window now. Reading causes no paint.
  COLORREF PixelOfView(int x, int y) {
    CClientDC dc(view);
    return dc.GetPixel(x, y);
  }
  CMultiDocTemplate preview{150, [] { return std::make_unique<CDocument>(); },
                            [] { return std::make_unique<CMDIChildWnd>(); },
                            [] { return std::make_unique<CPreviewView>(); }};
  CPreviewView* view = nullptr;
};

TEST_F(DrawingViewTest, AShownViewPaintsOnceIdleAndItsDrawingIsOnTheWindow) {
  // Showing and tiling may each cause a paint, so only a lower bound is checked.
  EXPECT_GE(view->draws, 1) << "painted once shown and idle";
  RECT client;
  view->GetClientRect(&client);
  ASSERT_GT(client.right, 40);
  EXPECT_EQ(PixelOfView(0, 0), RGB(0, 0, 255)) << "the frame's corner";
  EXPECT_EQ(PixelOfView(client.right - 1, client.bottom / 2), RGB(0, 0, 255));
  EXPECT_EQ(PixelOfView(client.right / 2, client.bottom - 5), kWhite) << "the view's class erased to white";
  EXPECT_EQ(PixelOfView(20, 40), RGB(0, 128, 0)) << "a 0 bit of the preview in the text colour";
  // Column 24 is the blit's left edge, 20, plus the four 0 bits of 0x0F, so it is the first 1 bit.
  EXPECT_EQ(PixelOfView(24, 40), kWhite) << "a 1 bit in the background colour";
  EXPECT_EQ(PixelOfView(20, 41), kWhite);
  int red = 0;
  for (int y = 10; y < 30; ++y)
    for (int x = 10; x < 80; ++x) red += PixelOfView(x, y) == RGB(255, 0, 0);
  EXPECT_GT(red, 10) << "the text in red";
}

TEST_F(DrawingViewTest, InvalidatingRepaintsOnlyTheRegionOnceAndUpdateWindowPaintsAtOnce) {
  // The setup has already painted an unknown number of times, so later counts are taken relative
  // to this one.
  const int before = view->draws;
  RECT part{100, 50, 140, 90};
  view->InvalidateRect(&part, TRUE);
  view->InvalidateRect(&part, TRUE);
  EXPECT_EQ(view->draws, before) << "nothing before the queue is idle";
  ProcessPendingMessages();
  EXPECT_EQ(view->draws, before + 1) << "two invalidations, one paint";
  EXPECT_EQ(view->last_paint.left, 100);
  EXPECT_EQ(view->last_paint.bottom, 90);
  view->InvalidateRect(&part, FALSE);
  view->UpdateWindow();
  EXPECT_EQ(view->draws, before + 2) << "UpdateWindow paints at once";
  // The update region was used up by the paint before, so neither this call nor an idle queue may
  // paint again.
  view->UpdateWindow();
  ProcessPendingMessages();
  EXPECT_EQ(view->draws, before + 2) << "nothing left to paint";
}

TEST_F(DrawingViewTest, APaintDrawsOnlyWithinTheUpdateRegion) {
  {
    CClientDC dc(view);
    RECT all;
    view->GetClientRect(&all);
    // Fills the window directly, outside any paint. The black then marks the pixels that a later
    // paint did not touch.
    dc.FillSolidRect(&all, kBlack);
  }
  EXPECT_EQ(PixelOfView(5, 5), kBlack);
  RECT part{0, 0, 30, 30};
  view->InvalidateRect(&part, TRUE);
  view->UpdateWindow();
  // OnDraw puts nothing at (5, 5), so white here can come only from the erase.
  EXPECT_EQ(PixelOfView(5, 5), kWhite) << "erased and painted inside";
  EXPECT_EQ(PixelOfView(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelOfView(40, 40), kBlack) << "outside the region nothing changed";
}

TEST_F(DrawingViewTest, AViewThatErasesItselfKeepsItsBackground) {
  {
    CClientDC dc(view);
    RECT all;
    view->GetClientRect(&all);
    dc.FillSolidRect(&all, kBlack);
  }
  view->erase_itself = true;
  view->Invalidate(TRUE);
  view->UpdateWindow();
  EXPECT_EQ(view->erases, 1);
  EXPECT_EQ(PixelOfView(60, 60), kBlack) << "no class background over it";
  EXPECT_EQ(PixelOfView(0, 0), RGB(0, 0, 255)) << "the drawing still on top";
  // With FALSE the view is painted again but no erase is requested, so the counter must stay at 1.
  view->Invalidate(FALSE);
  view->UpdateWindow();
  EXPECT_EQ(view->erases, 1) << "no erase asked";
}

TEST_F(DrawingViewTest, ScrollingMovesThePixelsAndLeavesTheUncoveredStripToPaint) {
  {
    CClientDC dc(view);
    dc.SetPixel(60, 60, kBlack);
  }
  RECT client;
  view->GetClientRect(&client);
  EXPECT_TRUE(ScrollWindow(view->m_hWnd, 5, 0, nullptr, nullptr));
  EXPECT_EQ(PixelOfView(65, 60), kBlack);
  RECT waiting;
  // The queue is not run after the scroll, since a paint would empty the update region. FALSE asks
  // for the rectangle without erasing.
  ASSERT_TRUE(GetUpdateRect(view->m_hWnd, &waiting, FALSE));
  EXPECT_EQ(waiting.left, 0);
  // Moving the content 5 pixels to the right uncovers columns 0 to 4 over the full height; 5 is
  // the exclusive edge.
  EXPECT_EQ(waiting.right, 5);
  EXPECT_EQ(waiting.bottom, client.bottom);
}

TEST_F(DrawingViewTest, AWindowWithoutASurfaceDrawsWhereNothingShows) {
  HWND dialog = CreateDialog(nullptr, 100, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  HDC dc = GetDC(dialog);
  ASSERT_NE(dc, nullptr);
  // Drawing reports success although no pixel can be read back, so code that paints need not treat
  // such a window differently.
  EXPECT_TRUE(Rectangle(dc, 0, 0, 10, 10));
  SIZE extent;
  EXPECT_TRUE(GetTextExtentPoint32(dc, "OK", 2, &extent)) << "text can be measured there";
  EXPECT_EQ(ReleaseDC(dialog, dc), 1);
  EXPECT_EQ(ReleaseDC(dialog, dc), 0) << "released once";
  DestroyWindow(dialog);
}

TEST_F(DrawingViewTest, TheFramesPictureShowsTheViewsDrawing) {
  ScratchDir folder("zt_drawing_view");
  ASSERT_TRUE(SaveWindowPng(frame.m_hWnd, folder.PathOf("frame.png")));
  // The view brings white, blue, red and green, so more than four asks for at least one further
  // colour in the picture.
  EXPECT_GT(testing::DistinctColours(folder.PathOf("frame.png")), 4);
}

}  // namespace
}  // namespace zt::ui
