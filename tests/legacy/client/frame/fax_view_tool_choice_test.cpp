// The drawing tool chosen from the "&Palette" menu as a person chooses it,
// the drawing settings dialog and the text tool's font.
#include <string>
#include <typeinfo>
#include <vector>

#include "legacy/client/frame/drawing_tools.h"
#include "legacy/client/frame/paintsetup_dialog.h"
#include "tests/legacy/client/frame/fax_edit_fixture.h"

namespace ztclienttest {
namespace {

const std::string kPalette = "&Palette";

class FaxViewToolChoiceTest : public FaxEditTest {
 protected:
  bool Tool(const std::string& item) { return Command({kPalette, item}); }
  // The settings dialog answered with the four widths typed and OK.
  void ExpectPaintSetup(const std::vector<std::string>& widths, UINT button = IDC_PAINTSETUP_OK) {
    Boxes().ExpectDialog(IDD_PAINTSETUP, [widths, button](HWND dialog) {
      const UINT fields[] = {IDC_PAINTSETUP_PEN, IDC_PAINTSETUP_LINE, IDC_PAINTSETUP_RECTANGLE, IDC_PAINTSETUP_ELLIPSE};
      for (size_t i = 0; i < widths.size(); ++i) {
        SetDlgItemText(dialog, fields[i], "");
        zt::ui::testing::TypeInto(GetDlgItem(dialog, fields[i]), widths[i]);
      }
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, button));
    });
  }
};

// Each palette entry makes its tool with its width and cursor.
TEST_F(FaxViewToolChoiceTest, EachEntryMakesItsToolWithItsWidthAndCursor) {
  const struct {
    std::string item;
    UINT id;
    const std::type_info& kind;
    int width;
    int cursor;  // resource id; 0: the system's cross
  } cases[] = {
      {"Ra&diergummi", 119, typeid(CEraserTool), 20, 2016}, {"&Linie", 120, typeid(CLineTool), 6, 2015},
      {"&Ellipse", 121, typeid(CEllipseTool), 8, 2017},     {"&Farbeimer", 122, typeid(CFillTool), 1, 2001},
      {"&Stift", 123, typeid(CPenTool), 5, 2006},           {"&Rechteck", 124, typeid(CRectTool), 7, 2008},
      {"r&undes Rechteck", 125, typeid(CRoundRectTool), 7, 2008},
      {"&Auswahl", 126, typeid(CSelectTool), 1, 0},         {"&Text", 127, typeid(CSelectTool), 1, 0},
  };
  OpenDesk({Page(3)});
  View().OnZoomStep(0);
  View().m_ToolSizes[kLineSize] = 6;
  View().m_ToolSizes[kRectSize] = 7;
  View().m_ToolSizes[kEllipseSize] = 8;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(Tool(c.item));
    EXPECT_EQ(View().m_nToolId, c.id);
    EXPECT_EQ(Frame().m_nCurrentTool, c.id);
    ASSERT_NE(g_pTool, nullptr);
    EXPECT_TRUE(typeid(*g_pTool) == c.kind);
    EXPECT_EQ(g_pTool->m_nWidth, c.width);
    EXPECT_EQ(g_pTool->xAnchor, -1);
    EXPECT_EQ(g_pTool->m_nPageWidth, 64);
    EXPECT_EQ(g_pTool->m_nPageHeight, 40);
    EXPECT_EQ(zt::ui::CursorId(View().m_hCursor), c.cursor ? c.cursor : IDC_CROSS);
  }
  // 118 has no entry: a tool that draws nothing, with no width.
  Frame().RouteCommand(118);
  EXPECT_TRUE(typeid(*g_pTool) == typeid(CBasetool));
  EXPECT_EQ(g_pTool->m_nWidth, 0);
  // The three commands without an entry set the id alone.
  CBasetool* const kept = g_pTool;
  for (const auto& [command, id] : std::vector<std::pair<UINT, UINT>>{{40035, 126}, {31027, 124}, {31029, 123}}) {
    View().SendMessage(WM_COMMAND, command, 0);
    EXPECT_EQ(View().m_nToolId, id);
  }
  EXPECT_EQ(g_pTool, kept);
}

// The chosen tool chosen again changes nothing: the text box stays open,
// the paste keeps floating.
TEST_F(FaxViewToolChoiceTest, TheChosenToolChosenAgainChangesNothing) {
  OpenDesk({Page(3)});
  ASSERT_TRUE(Tool("&Text"));
  CBasetool* const tool = g_pTool;
  auto* edit = new CWnd;
  ASSERT_TRUE(edit->Create("Edit", "", WS_VISIBLE, RECT{10, 10, 120, 40}, &View(), 100));
  View().m_pTextEdit = edit;
  View().m_bPastePending = 1;
  ASSERT_TRUE(Tool("&Text"));
  EXPECT_EQ(g_pTool, tool);
  EXPECT_EQ(View().m_pTextEdit, edit);
  EXPECT_EQ(View().m_bPastePending, 1);
}

// The pen chosen at full size is dropped at the menu update after a zoom
// below it.
TEST_F(FaxViewToolChoiceTest, ZoomingBelowFullSizeDropsThePen) {
  OpenDesk({Page(3)});
  View().OnZoomStep(0);
  ASSERT_TRUE(Tool("&Stift"));
  EXPECT_EQ(View().m_nToolId, 123u);
  View().OnZoomStep(-1);
  ActivateFaxWindow();
  Frame().DumpMenu();
  EXPECT_EQ(View().m_nToolId, 0u);
  EXPECT_EQ(View().m_hCursor, LoadCursor(nullptr, IDC_ARROW));
}

// The settings dialog edits the widths; the current tool then has its
// kind's width, whatever the dialog ended with; an eraser keeps its own;
// a width that is no whole number from 1 to 99 is refused.
TEST_F(FaxViewToolChoiceTest, TheDrawingSettingsGiveTheCurrentToolItsKindsWidth) {
  OpenDesk({Page(3)});
  ASSERT_TRUE(Tool("&Rechteck"));
  ExpectPaintSetup({"3", "4", "9", "2"});
  ASSERT_TRUE(Tool("&Zeichnen Einstellungen"));
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(View().m_ToolSizes[kPenSize], 3);
  EXPECT_EQ(View().m_ToolSizes[kLineSize], 4);
  EXPECT_EQ(View().m_ToolSizes[kRectSize], 9);
  EXPECT_EQ(View().m_ToolSizes[kEllipseSize], 2);
  EXPECT_EQ(g_pTool->m_nWidth, 9);

  for (const char* bad : {"0", "100", "x", ""}) {
    SCOPED_TRACE(bad);
    Boxes().ExpectDialog(IDD_PAINTSETUP, [bad](HWND dialog) {
      SetDlgItemText(dialog, IDC_PAINTSETUP_LINE, bad);
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_PAINTSETUP_OK));
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_PAINTSETUP_CANCEL));
    });
    Boxes().ExpectBox("Ungültige Eingabe", MB_OK, IDOK);
    ASSERT_TRUE(Tool("&Zeichnen Einstellungen"));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(View().m_ToolSizes[kLineSize], 4);
  }

  View().OnZoomStep(0);
  ASSERT_TRUE(Tool("Ra&diergummi"));
  ExpectPaintSetup({"6", "6", "6", "6"});
  ASSERT_TRUE(Tool("&Zeichnen Einstellungen"));
  EXPECT_EQ(g_pTool->m_nWidth, 20) << "the eraser keeps its width";
}

// The font dialog's font reaches the view and the open text box at the
// size the page will give it: percent x height x 0.01 x 200 / 72.
TEST_F(FaxViewToolChoiceTest, TheFontSetupSizesTheTextBoxFontForThePage) {
  OpenDesk({Page(3)});
  View().OnZoomStep(1);
  auto* edit = new CWnd;
  ASSERT_TRUE(edit->Create("Edit", "", WS_VISIBLE, RECT{10, 10, 120, 40}, &View(), 100));
  View().m_pTextEdit = edit;
  Boxes().ExpectFontDialog(FontChoice{"DejaVu Sans", -18, 400}, true);
  ASSERT_TRUE(Tool("&Schrift Einstellungen"));
  EXPECT_EQ(app_->m_textLogFont.lfHeight, -18);
  EXPECT_EQ(View().m_LogFont.lfHeight, static_cast<LONG>(200.0F * -18.0F * 0.01F * 200.0F * (1.0F / 72.0F)));
  EXPECT_STREQ(View().m_LogFont.lfFaceName, "DejaVu Sans");
  EXPECT_EQ(reinterpret_cast<HFONT>(edit->SendMessage(WM_GETFONT, 0, 0)), View().m_Font);
}

// Each zoom step sizes the text font as the font setup and the text box do,
// for the page's 200 pixels an inch, not at the zoom alone.
TEST_F(FaxViewToolChoiceTest, EveryZoomStepSizesTheTextFontForThePage) {
  OpenDesk({Page(3)});
  const float height = static_cast<float>(app_->m_textLogFont.lfHeight);
  for (int step : {1, 3, -1, -3, 0}) {
    SCOPED_TRACE(step);
    View().OnZoomStep(step);
    const LONG expected = static_cast<LONG>(ZoomPercent(step) * height * 0.01F * 200.0F * (1.0F / 72.0F));
    EXPECT_EQ(View().m_LogFont.lfHeight, expected);
    LOGFONT made{};
    ASSERT_TRUE(GetFontDescription(View().m_Font, &made));
    EXPECT_EQ(made.lfHeight, expected);
  }
}

}  // namespace
}  // namespace ztclienttest
