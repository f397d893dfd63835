// The fax view's mouse editing as a person draws, over real RPC to the test
// server on a desk page opened through the working copy: strokes, shapes and
// the fill at three zoom steps, the rubber band and the selection, the drag
// of a region and of a floating paste, the text box, and pane 0's position.
// Pixels are probed on the page bitmap.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/mouse.h"
#include "platform/ui/testing/input.h"
#include "tests/legacy/client/frame/fax_view_fixture.h"

namespace ztclienttest {
namespace {

using PageInk = std::function<bool(int, int)>;
using Rows = std::vector<std::string>;

constexpr int kPageWidth = 480;
constexpr int kPageHeight = 360;

bool NoInk(int, int) { return false; }

class FaxViewMouseTest : public FaxViewTest {
 protected:
  // A page of the ink in the pot opened from the watch list, the view made
  // large and set to the zoom step.
  void OpenPage(int step, const PageInk& ink = NoInk, short pot = zttest::kPotDesk) {
    const int32_t id =
        Document(pot, {zt::client::testing::Compressed(StoredForm(kPageWidth, kPageHeight, ink))}, "Skizze");
    LoggedIn();
    OpenFromWatchList(pot == zttest::kPotDesk ? 2 : 1, id, "Skizze");
    ASSERT_TRUE(PageShown());
    // The frame is the active window, as the login dialog leaves it.
    SetFocus(FrameWindow());
    ActivateFaxWindow();
    MoveWindow(View().m_hWnd, 0, 0, 900, 900, TRUE);
    ProcessPendingMessages();
    Zoom(step);
  }
  // The zoom step as the keys set it; the view lays itself out anew.
  void Zoom(int step) {
    if (Doc().m_nZoom == step) zt::ui::testing::PressKeyIn(View().m_hWnd, step < kMaxZoom ? VK_OEM_PLUS : VK_OEM_MINUS);
    while (Doc().m_nZoom < step) zt::ui::testing::PressKeyIn(View().m_hWnd, VK_OEM_PLUS);
    while (Doc().m_nZoom > step) zt::ui::testing::PressKeyIn(View().m_hWnd, VK_OEM_MINUS);
    ASSERT_EQ(Doc().m_nZoom, step);
  }
  // The palette's tool, made as the palette command makes it.
  void ChooseTool(UINT id) {
    delete g_pTool;
    g_pTool = MakeTool(id, View().m_ToolSizes);
    g_pTool->m_nXOffset = -View().m_ScrollPos.x;
    g_pTool->m_nYOffset = -View().m_ScrollPos.y;
    g_pTool->m_nPageWidth = Shown().Width;
    g_pTool->m_nPageHeight = Shown().Height;
    View().m_nToolId = id;
    View().ResetDraw();
  }
  // The window point over a page pixel.
  POINT At(int x, int y) {
    const float percent = ZoomPercent(Doc().m_nZoom);
    return POINT{static_cast<int>(static_cast<float>(x) * percent) / 100 - View().m_ScrollPos.x,
                 static_cast<int>(static_cast<float>(y) * percent) / 100 - View().m_ScrollPos.y};
  }
  // A press at the first page point, moves through the others, the release
  // at the last.
  void Drag(const std::vector<POINT>& page_points) {
    const POINT first = At(page_points.front().x, page_points.front().y);
    zt::ui::testing::MouseDrag drag(View().m_hWnd, first.x, first.y);
    for (size_t i = 1; i < page_points.size(); ++i) {
      const POINT p = At(page_points[i].x, page_points[i].y);
      drag.MoveTo(View().m_hWnd, p.x, p.y);
    }
    drag.Release();
    ProcessPendingMessages();
  }
  void Click(int x, int y) { Drag({{x, y}}); }
  // The held page made anew of the ink (kept as loading keeps it: rows
  // turned over, ink 0), unchanged.
  void Paint(const PageInk& ink) {
    BITMAPHANDLE& b = *Doc().pBitmap;
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x) {
        unsigned char& byte = b.Data[static_cast<size_t>(b.Height - 1 - y) * static_cast<size_t>(b.BytesPerLine) +
                                     static_cast<size_t>(x / 8)];
        const auto bit = static_cast<unsigned char>(0x80 >> (x % 8));
        byte = ink(x, y) ? static_cast<unsigned char>(byte & ~bit) : static_cast<unsigned char>(byte | bit);
      }
    View().FreeBitmapCache();
    View().Invalidate(TRUE);
    View().UpdateWindow();
    View().m_bPageChanged = 0;
    View().m_bDocChanged = 0;
  }
  // The page's ink rows: '#' ink, '.' paper.
  Rows PageRows(int left, int top, int width, int height) {
    Rows rows;
    for (int y = top; y < top + height; ++y) {
      std::string row;
      for (int x = left; x < left + width; ++x) row += Ink(x, y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  Rows Window() { return zt::ui::testing::WindowPixels(View().m_hWnd); }
  // The first pixels (x, y) where the window differs from the rows; empty
  // when none does.
  std::string Differences(const Rows& expected) {
    const Rows shown = Window();
    if (shown.size() != expected.size()) return "the window's height changed";
    std::string out;
    int count = 0;
    for (size_t y = 0; y < shown.size() && count < 8; ++y)
      for (size_t x = 0; x < shown[y].size() && x < expected[y].size() && count < 8; ++x)
        if (shown[y][x] != expected[y][x]) {
          out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
          ++count;
        }
    return out;
  }
  // What a test leaves of an edit is not saved at the end.
  void TearDown() override {
    if (app_ && app_->m_pFaxView) {
      View().DestroyTextEdit();
      View().m_bPageChanged = 0;
      View().m_bDocChanged = 0;
      View().m_bPastePending = 0;
    }
    FaxViewTest::TearDown();
  }
  std::string Pane0() { return Frame().GetPaneText(0); }
};

struct Probe {
  int x, y;
  bool ink;
};

// One zoom step a test: the strokes of all steps in one took most of a
// loaded machine's time-out.
class FaxViewStrokesTest : public FaxViewMouseTest, public ::testing::WithParamInterface<int> {};

TEST_P(FaxViewStrokesTest, StrokesAndShapesLandAtThePointersPageCoordinates) {
  const int step = GetParam();
  OpenPage(0);
  const struct {
    const char* what;
    UINT tool;
    std::vector<POINT> path;
    std::vector<Probe> thin;   // width 1
    std::vector<Probe> thick;  // width 5
  } cases[] = {
      {"pen", ID_PEN_TOOL, {{100, 200}, {150, 200}, {150, 240}},
       {{100, 200, true}, {120, 200, true}, {150, 220, true}, {120, 203, false}, {120, 197, false}},
       {{120, 200, true}, {120, 202, true}, {150, 220, true}, {152, 220, true}, {120, 206, false}}},
      {"line", ID_LINE_TOOL, {{100, 200}, {160, 230}, {200, 200}},
       {{100, 200, true}, {150, 200, true}, {198, 200, true}, {150, 203, false}, {130, 215, false}},
       {{150, 198, true}, {150, 202, true}, {150, 206, false}}},
      {"rectangle", ID_RECT_TOOL, {{100, 200}, {150, 240}, {200, 260}},
       {{100, 230, true}, {150, 200, true}, {150, 259, true}, {199, 230, true}, {150, 230, false}},
       {{98, 230, true}, {102, 230, true}, {150, 202, true}, {150, 230, false}}},
      {"rounded rectangle", ID_ROUNDRECT_TOOL, {{100, 200}, {200, 260}},
       {{100, 230, true}, {150, 200, true}, {100, 200, false}, {150, 230, false}},
       {{102, 230, true}, {150, 202, true}, {150, 230, false}}},
      {"ellipse", ID_ELLIPSE_TOOL, {{100, 200}, {200, 260}},
       {{150, 200, true}, {100, 230, true}, {150, 230, false}, {103, 203, false}},
       {{150, 202, true}, {102, 230, true}, {150, 230, false}}},
  };
  for (int width : {1, 5}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " width " + std::to_string(width));
      Zoom(step);
      Paint(NoInk);
      if (c.tool == ID_PEN_TOOL && step < 0) continue;
      for (int& size : View().m_ToolSizes) size = width;
      ChooseTool(c.tool);
      Drag(c.path);
      for (const Probe& p : width == 1 ? c.thin : c.thick) EXPECT_EQ(Ink(p.x, p.y), p.ink) << p.x << ", " << p.y;
      EXPECT_EQ(PageRows(0, 0, 60, 60), PageRows(400, 300, 60, 60)) << "nothing far away";
      EXPECT_TRUE(View().m_bPageChanged);
      EXPECT_TRUE(View().m_bDocChanged);
      EXPECT_EQ(GetCapture(), nullptr);
      EXPECT_FALSE(View().m_bButtonDown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ZoomSteps, FaxViewStrokesTest, ::testing::Values(0, 1, -1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           if (info.param == 0) return std::string("Unzoomed");
                           return (info.param < 0 ? "Out" : "In") + std::to_string(std::abs(info.param));
                         });

TEST_F(FaxViewMouseTest, TheEraserWipesWithThePenWidthAtTheZoomSteps) {
  const PageInk band = [](int, int y) { return y >= 190 && y < 210; };
  OpenPage(0, band);
  for (int step : {0, 1}) {
    SCOPED_TRACE(step);
    Zoom(step);
    ChooseTool(ID_ERASER_TOOL);
    View().m_ToolSizes[0] = 5;
    Drag({{100, 200}, {160, 200}});
    EXPECT_FALSE(Ink(130, 200));
    EXPECT_FALSE(Ink(130, 198));
    EXPECT_TRUE(Ink(130, 194)) << "the stroke is the pen's width, not the eraser's 20";
    EXPECT_TRUE(Ink(90, 200));
    EXPECT_EQ(g_pTool->m_nWidth, 20) << "its own width only sets its band";
  }
}

TEST_F(FaxViewMouseTest, AtANegativeStepThePenAndEraserDrawNothingAndTheFillWorks) {
  const PageInk frame = [](int x, int y) {
    return (x >= 50 && x <= 150 && (y == 50 || y == 120)) || (y >= 50 && y <= 120 && (x == 50 || x == 150));
  };
  OpenPage(-1, frame);
  const Rows before = PageRows(0, 0, 200, 200);
  for (UINT tool : {ID_PEN_TOOL, ID_ERASER_TOOL}) {
    SCOPED_TRACE(tool);
    ChooseTool(tool);
    Drag({{20, 20}, {100, 50}, {160, 160}});
    EXPECT_EQ(PageRows(0, 0, 200, 200), before);
    EXPECT_FALSE(View().m_bPageChanged) << "nothing was drawn";
    EXPECT_EQ(GetCapture(), nullptr);
  }
  View().m_nPenColor = 2;  // red
  for (int step : {-1, 0}) {
    SCOPED_TRACE(step);
    Zoom(step);
    ChooseTool(ID_FILL_TOOL);
    Click(100, 80);
    EXPECT_TRUE(Ink(100, 80)) << "black, whatever the pen's colour";
    EXPECT_TRUE(Ink(51, 51));
    EXPECT_TRUE(Ink(149, 119));
    EXPECT_FALSE(Ink(20, 20)) << "it stops at black";
    EXPECT_FALSE(Ink(160, 80));
    EXPECT_TRUE(View().m_bPageChanged);
    Paint(frame);
  }
}

// The frame of a rubber band is the only change to the window: drawn by
// inverting, never by a repaint.
TEST_F(FaxViewMouseTest, ARubberBandReleasedAsASelectionChangesTheWindowOnlyByItsFrame) {
  OpenPage(0, [](int x, int y) { return InkOf(3, x, y); });
  ChooseTool(ID_SELECT_TOOL);
  const Rows before = Window();
  Drag({{40, 40}, {120, 100}, {200, 160}});
  ASSERT_TRUE(View().m_bSelectionShown);
  Rows expected = before;
  const auto invert = [&](int x, int y) {
    char& c = expected[static_cast<size_t>(y)][static_cast<size_t>(x)];
    c = c == '0' ? '1' : '0';
  };
  for (int x = 40; x < 200; ++x) {
    invert(x, 40);
    invert(x, 159);
  }
  for (int y = 41; y < 159; ++y) {
    invert(40, y);
    invert(199, y);
  }
  EXPECT_EQ(Differences(expected), "");
  EXPECT_EQ((std::vector<int>{g_pTool->xAnchor, g_pTool->yAnchor, g_pTool->xRight, g_pTool->yBottom}),
            (std::vector<int>{40, 40, 200, 160}));

  Click(300, 300);
  EXPECT_FALSE(View().m_bSelectionShown) << "a click outside only drops it";
  EXPECT_EQ(Differences(before), "");
  EXPECT_FALSE(View().m_bButtonDown);
}

TEST_F(FaxViewMouseTest, ASelectionPastThePageBorderIsClippedAndOneOfNoWidthIsNone) {
  OpenPage(0);
  ChooseTool(ID_SELECT_TOOL);
  const Rows before = Window();
  Drag({{420, 320}, {500, 400}, {560, 420}});
  EXPECT_TRUE(View().m_bSelectionShown);
  EXPECT_EQ((std::vector<int>{g_pTool->xAnchor, g_pTool->yAnchor, g_pTool->xRight, g_pTool->yBottom}),
            (std::vector<int>{420, 320, kPageWidth, kPageHeight}));
  Click(10, 10);
  EXPECT_EQ(Differences(before), "") << "the clipped frame went with the drop";

  for (const std::vector<POINT>& path : {std::vector<POINT>{{100, 100}, {100, 180}},
                                         std::vector<POINT>{{100, 100}, {180, 100}},
                                         std::vector<POINT>{{100, 100}}}) {
    Drag(path);
    EXPECT_FALSE(View().m_bSelectionShown);
    EXPECT_EQ(Differences(before), "") << "no frame is left behind";
  }
}

// The block of ink the region tests move.
bool Block(int x, int y) { return x >= 20 && x < 60 && y >= 20 && y < 50 && (x + y) % 3 == 0; }

TEST_F(FaxViewMouseTest, DraggingASelectedRegionCopiesItByThePointersMovement) {
  OpenPage(0, Block);
  for (int step : {0, 1, -1}) {
    SCOPED_TRACE(step);
    Zoom(step);
    Paint(Block);
    ChooseTool(ID_SELECT_TOOL);
    Drag({{10, 10}, {70, 60}});
    ASSERT_TRUE(View().m_bSelectionShown);
    const Rows region = PageRows(10, 10, 60, 50);
    Drag({{30, 30}, {80, 34}, {130, 40}});
    EXPECT_EQ(PageRows(110, 20, 60, 50), region) << "copied by (100, 10)";
    EXPECT_EQ(PageRows(10, 10, 60, 50), region) << "the old place unchanged";
    EXPECT_TRUE(View().m_bPageChanged);
    EXPECT_FALSE(View().m_bSelectionShown) << "the selection ends";
    EXPECT_FALSE(View().m_bMoving);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

// A release where the region was grabbed used to write it offset by the
// distance from the grab point to its far corner.
TEST_F(FaxViewMouseTest, AReleaseWithoutMovementChangesNothing) {
  OpenPage(0, Block);
  ChooseTool(ID_SELECT_TOOL);
  Drag({{10, 10}, {70, 60}});
  const Rows page = PageRows(0, 0, kPageWidth, kPageHeight);
  const Rows window = Window();
  const int undo = View().m_nUndoCount;
  Click(30, 30);
  EXPECT_EQ(PageRows(0, 0, kPageWidth, kPageHeight), page);
  EXPECT_EQ(View().m_nUndoCount, undo);
  EXPECT_FALSE(View().m_bPageChanged);
  EXPECT_FALSE(View().m_bDocChanged);
  EXPECT_FALSE(View().m_bMoving);
  EXPECT_TRUE(View().m_bSelectionShown) << "the selection stays, its frame shown again";
  EXPECT_EQ(Differences(window), "");
  Drag({{30, 30}, {130, 40}});
  EXPECT_EQ(PageRows(110, 20, 60, 50), PageRows(10, 10, 60, 50)) << "and can still be dragged";
}

// A floating piece (as a paste leaves it) is written where it is released.
TEST_F(FaxViewMouseTest, AFloatingPasteDraggedOnceIsWrittenAtTheRelease) {
  OpenPage(0);
  auto* piece = new BITMAPHANDLE{};
  ASSERT_EQ(zt::imaging::L_InitBitmap(piece, 20, 10, 1), zt::imaging::SUCCESS);
  ASSERT_EQ(zt::imaging::L_AllocateBitmap(piece, 1), zt::imaging::SUCCESS);  // all ink, as a paste holds it
  View().m_pPasteBitmap = piece;
  ChooseTool(ID_SELECT_TOOL);
  g_pTool->m_fScale = 100;
  g_pTool->xAnchor = 10;
  g_pTool->yAnchor = 10;
  g_pTool->xRight = 30;
  g_pTool->yBottom = 20;
  View().m_bPastePending = 1;
  View().m_bSelectionShown = 1;
  Drag({{15, 15}, {60, 40}, {115, 65}});
  EXPECT_EQ(PageRows(110, 60, 20, 10), Rows(10, std::string(20, '#')));
  EXPECT_FALSE(Ink(109, 65));
  EXPECT_FALSE(Ink(130, 65));
  EXPECT_FALSE(Ink(15, 15)) << "nothing where it floated before";
  EXPECT_FALSE(View().m_bPastePending);
  EXPECT_FALSE(View().m_bSelectionShown);
  EXPECT_TRUE(View().m_bPageChanged);
}

TEST_F(FaxViewMouseTest, OnAReceivedPageAClickInsideASelectionDropsIt) {
  OpenPage(0, Block, zttest::kPotReceived);
  ChooseTool(ID_SELECT_TOOL);
  const Rows window = Window();
  Drag({{10, 10}, {70, 60}});
  ASSERT_TRUE(View().m_bSelectionShown) << "the selection rectangle draws on every page";
  const Rows page = PageRows(0, 0, kPageWidth, kPageHeight);
  Drag({{30, 30}, {130, 40}});
  EXPECT_FALSE(View().m_bSelectionShown);
  EXPECT_FALSE(View().m_bMoving);
  EXPECT_EQ(PageRows(0, 0, kPageWidth, kPageHeight), page);
  EXPECT_EQ(Differences(window), "");
}

TEST_F(FaxViewMouseTest, Pane0ShowsThePagePixelUnderThePointerAtEveryStep) {
  OpenPage(0);
  // 33.333 percent puts no window pixel over page pixel 100.
  for (int step : {-3, -1, 0, 1, 2, 3}) {
    SCOPED_TRACE(step);
    Zoom(step);
    const POINT p = At(100, 200);
    zt::ui::testing::MoveMouseTo(View().m_hWnd, p.x, p.y);
    EXPECT_EQ(Pane0(), "x: 100 y: 200");
  }
  Doc().pBitmap->Width = 0;
  zt::ui::testing::MoveMouseTo(View().m_hWnd, 5, 5);
  EXPECT_EQ(Pane0(), "");
  Doc().pBitmap->Width = kPageWidth;
}

TEST_F(FaxViewMouseTest, TheTextToolOpensABorderedWhiteBoxOverTheDraggedRectangle) {
  OpenPage(0);
  for (int step : {0, 1, -1}) {
    SCOPED_TRACE(step);
    Zoom(step);
    ChooseTool(ID_TEXT_TOOL);
    Drag({{40, 40}, {100, 70}, {240, 100}});
    ASSERT_NE(View().m_pTextEdit, nullptr);
    const HWND box = View().m_pTextEdit->m_hWnd;
    EXPECT_EQ(GetDlgCtrlID(box), 100);
    RECT r;
    GetWindowRect(box, &r);
    RECT v;
    GetWindowRect(View().m_hWnd, &v);
    const POINT a = At(40, 40), b = At(240, 100);
    EXPECT_EQ((std::vector<LONG>{r.left - v.left, r.top - v.top, r.right - v.left, r.bottom - v.top}),
              (std::vector<LONG>{a.x, a.y, b.x, b.y}));
    const LONG height = app_->m_textLogFont.lfHeight;
    const float f = ZoomPercent(step) * static_cast<float>(height) * 0.01F;
    EXPECT_EQ(View().m_LogFont.lfHeight, static_cast<LONG>(f * 200.0F * (1.0F / 72.0F)));
    LOGFONT shown{};
    ASSERT_TRUE(GetFontDescription(reinterpret_cast<HFONT>(SendMessage(box, WM_GETFONT, 0, 0)), &shown));
    EXPECT_EQ(shown.lfHeight, View().m_LogFont.lfHeight);
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(View().m_bSelectionShown);
    const std::string dump = DumpDialog(View().m_hWnd);
    EXPECT_NE(dump.find("Edit 100 \"\" multiline border background=#ffffff focus"), std::string::npos) << dump;
    Click(400, 300);
    EXPECT_EQ(View().m_pTextEdit, nullptr) << "a click outside commits the empty box";
    EXPECT_FALSE(IsWindowVisible(box));
  }
}

// What a person types into the box enters the page at the next click
// outside it, inside the dragged rectangle.
TEST_F(FaxViewMouseTest, TextTypedIntoTheBoxEntersThePageAtTheNextClickOutside) {
  OpenPage(0);
  ChooseTool(ID_TEXT_TOOL);
  Drag({{40, 40}, {240, 100}});
  ASSERT_NE(View().m_pTextEdit, nullptr);
  zt::ui::testing::TypeInto(View().m_pTextEdit->m_hWnd, "Hallo");
  const auto inked = [&](int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Ink(x, y) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(inked(0, 0, kPageWidth, kPageHeight), 0) << "nothing before the commit";
  Click(400, 300);
  EXPECT_EQ(View().m_pTextEdit, nullptr);
  EXPECT_GT(inked(40, 40, 240, 100), 20) << "the text's ink";
  EXPECT_EQ(inked(0, 0, kPageWidth, kPageHeight), inked(40, 40, 240, 100)) << "all of it in the rectangle";
  EXPECT_TRUE(View().m_bPageChanged);
}

}  // namespace
}  // namespace ztclienttest
