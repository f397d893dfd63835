// The floating paste as a person makes it, on a desk page opened through
// the working copy over real RPC: a picture another program put on the
// system clipboard floats at the window's top-left corner in a selection
// frame, a colour one reduced to 1 bit, until it is merged into the page;
// with a text box open the clipboard commands are the box's.
#include <string>
#include <vector>

#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/frame/fax_view_edit_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::SetSystemClipboardImage;
using zt::ui::testing::SetSystemClipboardText;
using zt::ui::testing::SystemClipboardText;

// Red, blue and black are ink once reduced; green and white are paper.
const std::vector<std::string> kColour = {"rr1gg0b1", "1r1g0bb1", "00011111"};
const std::vector<std::string> kInkOfColour = {"00111001", "10110001", "00011111"};
const std::vector<std::string> kBlackWhite = {"01010101", "11110000", "00001111"};

// Lines a pixel wide: every second column of 40 x 20 pixels ink.
std::vector<std::string> ThinStrokes() {
  std::vector<std::string> lines(20, std::string(40, '0'));
  for (std::string& row : lines)
    for (size_t x = 1; x < row.size(); x += 2) row[x] = '1';
  return lines;
}

using FaxViewPasteTest = FaxViewEditTest;

// Ctrl+V floats the picture at the page point the window's top-left corner
// shows, at every zoom step, the selection tool's button pressed; a colour
// picture is reduced to 1 bit, a 1-bit one is not; the merge writes it there.
TEST_F(FaxViewPasteTest, APictureFloatsAtTheTopLeftCornerAndMergesThere) {
  const struct {
    const char* how;
    std::vector<std::string> zoom;
    const std::vector<std::string>* picture;
    const std::vector<std::string>* ink;
    int reduced;
  } cases[] = {{"100%", {"&Ansicht", "No&rmal"}, &kColour, &kInkOfColour, 3},
               {"200%", {"&Ansicht", "Zoom &in", "&2x"}, &kBlackWhite, &kBlackWhite, 0},
               {"50%", {"&Ansicht", "Zoom o&ut", "1/&2"}, &kColour, &kInkOfColour, 3}};
  OpenDeskPage(1200, 1600);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(Command(c.zoom));
    Key({VK_DOWN, 0});
    Key({VK_RIGHT, 0});
    const int h = View().m_ScrollPos.x, v = View().m_ScrollPos.y;
    ASSERT_GT(h, 0);
    ASSERT_GT(v, 0);
    const int p = static_cast<int>(ZoomPercent(Doc().m_nZoom));
    SetSystemClipboardImage(*c.picture);
    const std::vector<std::string> before = WholePage();
    const int levels = View().m_nUndoCount;
    Key({'V', 2});
    ASSERT_EQ(View().m_bPastePending, 1);
    EXPECT_EQ(View().m_bSelectionShown, 1);
    EXPECT_EQ(View().m_nToolId, ID_SELECT_TOOL);
    EXPECT_TRUE(ATC_IsButtonPressed(Frame().m_hToolSystem, ID_SELECT_TOOL));
    EXPECT_EQ(View().m_pPasteBitmap->BitsPerPixel, 1);
    EXPECT_EQ(View().m_pPasteBitmap->ColorRes, c.reduced);
    EXPECT_EQ(View().m_nUndoCount, std::min(levels + 1, 3));
    EXPECT_EQ(g_pTool->xAnchor, h * 100 / p);
    EXPECT_EQ(g_pTool->yAnchor, v * 100 / p);
    EXPECT_EQ(g_pTool->xRight, (h + 7 * p / 100) * 100 / p);
    EXPECT_EQ(g_pTool->yBottom, (v + 2 * p / 100) * 100 / p);
    EXPECT_EQ(DifferenceFrom(before), "") << "floating, not yet in the page";

    const int x = g_pTool->xAnchor, y = g_pTool->yAnchor;
    ASSERT_TRUE(View().CommitPaste());
    EXPECT_EQ(View().m_bPastePending, 0);
    EXPECT_EQ(View().m_pPasteBitmap, nullptr);
    std::vector<std::string> after = before;
    for (size_t r = 0; r < c.ink->size(); ++r) after[y + r].replace(static_cast<size_t>(x), 8, (*c.ink)[r]);
    EXPECT_EQ(DifferenceFrom(after), "");
  }
}

// Below full size the floating picture's preview keeps its thin strokes:
// lines a pixel wide, every second column ink, show as solid ink at 50 %,
// as the page's own thin strokes do.
TEST_F(FaxViewPasteTest, AReducedPreviewKeepsThinStrokes) {
  OpenDeskPage(1200, 1600);
  ASSERT_TRUE(Command({"&Ansicht", "Zoom o&ut", "1/&2"}));
  SetSystemClipboardImage(ThinStrokes());
  Key({'V', 2});
  ASSERT_EQ(View().m_bPastePending, 1);
  const std::vector<std::string> shown = zt::ui::testing::WindowPixels(View().m_hWnd);
  ASSERT_GE(shown.size(), 10u);
  // Inside the selection frame, which takes the preview's edge.
  for (size_t y = 2; y < 8; ++y) EXPECT_EQ(shown[y].substr(2, 16), std::string(16, '0')) << "row " << y;
}

// Dragged below full size, the floating picture's preview keeps its thin
// strokes too: at 50 % it shows as solid ink where the pointer took it.
TEST_F(FaxViewPasteTest, ADraggedReducedPreviewKeepsThinStrokes) {
  OpenDeskPage(1200, 1600);
  ASSERT_TRUE(Command({"&Ansicht", "Zoom o&ut", "1/&2"}));
  SetSystemClipboardImage(ThinStrokes());
  Key({'V', 2});
  ASSERT_EQ(View().m_bPastePending, 1);
  // Taken inside its frame (window 0..19 x 0..9) and moved by 40 pixels.
  zt::ui::testing::MouseDrag drag(View().m_hWnd, 8, 5);
  drag.MoveTo(View().m_hWnd, 48, 45);
  ASSERT_EQ(View().m_bMoving, 1);
  const std::vector<std::string> shown = zt::ui::testing::WindowPixels(View().m_hWnd);
  ASSERT_GE(shown.size(), 50u);
  for (size_t y = 41; y < 48; ++y) EXPECT_EQ(shown[y].substr(41, 17), std::string(17, '0')) << "row " << y;
  drag.Release();
  ProcessPendingMessages();
  EXPECT_EQ(View().m_bPastePending, 0) << "written at the release";
}

// A second paste while one floats drops the first unmerged; a transparent
// merge keeps the page's ink under the piece's paper, once; a clipboard
// without a picture shows its message and leaves the floating paste.
TEST_F(FaxViewPasteTest, OnlyTheLastPasteMergesAndTheTransparentMergeIsOnce) {
  OpenDeskPage(200, 100);
  ASSERT_TRUE(Command({"&Ansicht", "No&rmal"}));
  const std::vector<std::string> before = WholePage();
  SetSystemClipboardImage({"00000000", "00000000"});
  ASSERT_TRUE(Command(kPaste));
  SetSystemClipboardImage(kBlackWhite);
  ASSERT_TRUE(Command(kPaste));
  SetSystemClipboardText("kein Bild");
  Boxes().ExpectBox("Kann Clipboard-Format nicht lesen!", MB_OK, IDOK);
  // Disabled without a picture on the clipboard; sent as its keys would.
  EXPECT_FALSE(Command(kPaste));
  View().SendMessage(WM_COMMAND, 57637, 0);
  EXPECT_EQ(Boxes().Pending(), 0u);
  ASSERT_EQ(View().m_bPastePending, 1) << "the paste still floats";
  View().m_bPasteTransparent = 1;
  ASSERT_TRUE(View().CommitPaste());
  std::vector<std::string> after = before;
  for (size_t r = 0; r < kBlackWhite.size(); ++r)
    for (size_t i = 0; i < 8; ++i)
      if (kBlackWhite[r][i] == '0') after[r][i] = '0';
  EXPECT_EQ(DifferenceFrom(after), "") << "the second paste over the page's ink, the first not at all";
  EXPECT_EQ(View().m_bPasteTransparent, 0);

  SetSystemClipboardImage(kBlackWhite);
  ASSERT_TRUE(Command(kPaste));
  ASSERT_TRUE(View().CommitPaste());
  for (size_t r = 0; r < kBlackWhite.size(); ++r) after[r].replace(0, 8, kBlackWhite[r]);
  EXPECT_EQ(DifferenceFrom(after), "") << "the next merge is opaque again";
}

// With a text box open the clipboard commands are the box's; a paste made
// by the view then drops the box's text without committing it.
TEST_F(FaxViewPasteTest, WithATextBoxOpenTheCommandsAreTheBoxsAndAPasteDropsIt) {
  OpenDeskPage();
  const std::vector<std::string> before = WholePage();
  CWnd* box = OpenBox(RECT{10, 10, 100, 60}, 90, 50, "Gruss");
  zt::ui::testing::PressKeyIn(box->m_hWnd, VK_HOME, 1);
  ASSERT_TRUE(Command(kCopy));
  EXPECT_EQ(SystemClipboardText(), "Gruss");
  ASSERT_TRUE(Command(kCut));
  EXPECT_EQ(box->GetWindowText(), "");
  ASSERT_TRUE(Command(kPaste));
  ASSERT_TRUE(Command(kPaste));
  EXPECT_EQ(box->GetWindowText(), "GrussGruss");
  EXPECT_EQ(View().m_bPastePending, 0);

  View().m_pPasteBitmap = new BITMAPHANDLE{};
  ASSERT_TRUE(CreateEmptyBitmap(View().m_pPasteBitmap, 8, 2));
  ASSERT_TRUE(View().DoPaste(NOTSRCCOPY));
  EXPECT_EQ(View().m_pTextEdit, nullptr) << "the box goes";
  EXPECT_EQ(DifferenceFrom(before), "") << "without its text";
}

}  // namespace
}  // namespace ztclienttest
