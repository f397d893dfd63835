// A frame with the fax client's buttons, categories and two toolbars on the
// top and left docks, driven by clicks and drags: commands along the
// frame's route, buttons set by update handlers on idle, texts through the
// text callback, and the layout given back to a new frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "platform/ui/program.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/toolbar/sample_toolbar_frame.h"
#include "tests/legacy/client/toolbar/toolbar_input.h"

namespace zt::client {
namespace {

using toolbar_testing::AskTooltip;
using toolbar_testing::ButtonPoint;
using toolbar_testing::ClickButton;
using testing::ClickWindow;
using toolbar_testing::DockWidgetOf;
using toolbar_testing::DragToolbar;
using testing::PickComboItem;
using testing::TypeInto;

// Both frames write their commands to log, and the kit's requests for texts land in texts through
// g_texts. The kit has to run before a frame opens and until the last frame is destroyed; SetUp
// and TearDown keep that order around every test.
class ToolbarFrameTest : public testing::DialogsTest {
 protected:
  void SetUp() override {
    testing::DialogsTest::SetUp();
    g_texts = &texts;
    StartToolbarKit();
  }
  void TearDown() override {
    // A frame that was never opened, or that the test destroyed itself, has no window and is
    // skipped. The windows go before the kit they use is ended.
    for (CToolbarFrame* f : {&frame, &second})
      if (f->m_hWnd) f->DestroyWindow();
    ATC_Terminate();
    // texts goes away with the fixture, so the global pointer must not outlast it.
    g_texts = nullptr;
    testing::DialogsTest::TearDown();
  }
  // Layout keys and the resource module must be set before this call, as the tests do. A failed
  // ASSERT here only leaves Open; the calling test runs on.
  void Open(CToolbarFrame& f) {
    ASSERT_TRUE(f.LoadFrame(0, "Zentra"));
    f.CreateStatusBar({ID_SEPARATOR});
    f.MoveWindow(0, 0, 900, 640);
    f.ShowWindow(SW_SHOW);
    ProcessPendingMessages();
  }
  // The logs stand before the frames because members are built in this order and destroyed in
  // reverse: the frames take log when built and must not outlive it.
  Log log, texts;
  CWinApp app{"Zentra"};
  CToolbarFrame frame{log}, second{log};
};

TEST_F(ToolbarFrameTest, TheTwoToolbarsStandOnTheirDocksAndTheIdsThatAreNoButtonsAreIgnored) {
  Open(frame);
  // One line per toolbar: its name, then its command ids from left to right, with a bar for each
  // separator.
  EXPECT_EQ(ATCp_DumpDock(frame.top.Dock()),
            "Standard: 143 30004 30015 31013 | 57635 57632 57637 104 140 31018 | 115 117 116 | 31024 30014 30011 30010 | "
            "30009 57670 | 482 483 481\n");
  EXPECT_EQ(ATCp_DumpDock(frame.left.Dock()),
            "Palette: 126 127 | 132 133 134 | 136 135 137 | 123 120 124 125 121 122 119\n");
  EXPECT_EQ(ATCp_DumpDock(frame.right.Dock()), "");
  // Separators are not counted: the groups of 2, 3, 3 and 7 buttons make 15. Index 2 is therefore
  // 132, the first button after the first separator, and index 15, one past the end, gives 0.
  EXPECT_EQ(ATC_GetItemCount(frame.left.Dock()), 15);
  EXPECT_EQ(ATC_GetItemCmdIDViaIndex(frame.left.Dock(), 2), 132u);
  EXPECT_EQ(ATC_GetItemCmdIDViaIndex(frame.left.Dock(), 15), 0u);
  // The bars lie along their sides as deep as their docks with the border.
  SIZE top{}, left{};
  ASSERT_TRUE(ATCp_GetDockDimensions(frame.top.Dock(), &top));
  ASSERT_TRUE(ATCp_GetDockDimensions(frame.left.Dock(), &left));
  EXPECT_EQ(WidgetOfHandle(frame.top.m_hWnd)->height(), top.cy + CATCWrapper::kBorder);
  EXPECT_EQ(WidgetOfHandle(frame.left.m_hWnd)->width(), left.cx + CATCWrapper::kBorder);
  EXPECT_EQ(WidgetOfHandle(frame.left.m_hWnd)->y(), WidgetOfHandle(frame.top.m_hWnd)->height());
  // 112 is on neither toolbar, as the dumps above show, so there is no button whose style could be
  // set.
  EXPECT_FALSE(ATC_SetButtonStyle(frame.system, 112, ATC_STYLE_CHECK));
  // The picture shows both toolbars with the client's images.
  ASSERT_TRUE(SaveWindowPng(frame.m_hWnd, "toolbar_frame.png"));
  RECT pen{};
  ASSERT_TRUE(ATCp_ButtonRect(frame.left.Dock(), 123, &pen));
  // The button's rectangle is in the pixels of the whole bar, not of the dock widget inside it, so
  // the bar is what gets grabbed.
  const QImage shown = WidgetOfHandle(frame.left.m_hWnd)->grab().toImage();
  int coloured = 0;
  for (int y = pen.top; y < pen.bottom; ++y)
    for (int x = pen.left; x < pen.right; ++x)
      if (QColor(shown.pixel(x, y)) == QColor(255, 255, 0)) ++coloured;
  // A lower bound is enough to tell that the image was drawn; the exact number of pixels would tie
  // the test to the drawing.
  EXPECT_GT(coloured, 10);  // the pen's yellow
}

TEST_F(ToolbarFrameTest, AClickRunsTheCommandAlongTheFramesRouteAndADisabledButtonIgnoresIt) {
  Open(frame);
  ClickButton(frame.top, 143);
  EXPECT_EQ(log, (Log{"command 143"}));
  frame.printable = false;
  // Changing printable does not touch the button by itself; the update handler passes it on when
  // the loop is idle.
  OnIdle();  // the loop's idle moment
  EXPECT_NE(ATCp_DumpDock(frame.top.Dock()).find("30009 [disabled]"), std::string::npos);
  ClickButton(frame.top, 30009);
  // The log still holds only the first command, so the click on the disabled button ran nothing.
  EXPECT_EQ(log, (Log{"command 143"}));
  frame.printable = true;
  ProcessPendingMessages();
  OnIdle();
  ClickButton(frame.top, 30009);
  EXPECT_EQ(log, (Log{"command 143", "command 30009"}));
}

TEST_F(ToolbarFrameTest, UpdateHandlersCheckTheChosenToolAndLeaveAPressedButtonToTheKit) {
  Open(frame);
  // The handlers compare each tool with this id on idle, so 123 shows as checked without a click.
  frame.chosen_tool = 123;
  OnIdle();
  EXPECT_NE(ATCp_DumpDock(frame.left.Dock()).find("123 [checked]"), std::string::npos);
  // Pressed and checked are separate states, and the dump names both in this order.
  ATC_PressButton(frame.system, 126, TRUE);
  ATC_CheckButton(frame.system, 126, TRUE);
  OnIdle();  // the handler would uncheck 126; pressed, it is left alone
  EXPECT_TRUE(ATC_IsButtonPressed(frame.system, 126));
  EXPECT_NE(ATCp_DumpDock(frame.left.Dock()).find("126 [pressed] [checked]"), std::string::npos);
  ATC_EnableButton(frame.system, 126, FALSE);  // a common desk document of another user
  ClickButton(frame.left, 126);
  // No other button was clicked in this test, so an empty log means that the disabled 126 sent no
  // command.
  EXPECT_TRUE(log.empty());
}

TEST_F(ToolbarFrameTest, TooltipsStatusTextsAndCategoryNamesComeThroughTheCallback) {
  Open(frame);
  QWidget* dock = DockWidgetOf(frame.top);
  const QPoint at = ButtonPoint(frame.top, 143);
  QTest::mouseMove(dock, at);
  EXPECT_EQ(frame.GetPaneText(0), "Neues Dokument");
  AskTooltip(frame.top, 143);
  QTest::mousePress(dock, Qt::LeftButton, {}, at);
  QTest::mouseRelease(dock, Qt::LeftButton, {}, at);
  // Each entry is the kind of text and the command id. The whole log is compared, so a text asked
  // for twice, in another order or already while the frame opened would fail the test.
  EXPECT_EQ(texts, (Log{"0 143", "1 143", "2 143"}));
}

TEST_F(ToolbarFrameTest, WithALanguageLibraryAsTheResourceModuleItsTextsShow) {
  HINSTANCE english = LoadLibrary("toolbar_en.dll");
  ASSERT_NE(english, nullptr);
  AfxSetResourceHandle(english);
  Open(frame);
  QTest::mouseMove(DockWidgetOf(frame.top), ButtonPoint(frame.top, 143));
  EXPECT_EQ(frame.GetPaneText(0), "New document");
  char text[64] = {};
  // Kind 1 falls back to a general text when the library has none for the command. Kind 0 has no
  // such fallback and gives 0, and so does 7, which is no known kind.
  EXPECT_GT(GetText(123, 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "No function");  // the library lacks the pen's text
  EXPECT_EQ(GetText(123, 0, text, sizeof text), 0);
  EXPECT_EQ(GetText(123, 7, text, sizeof text), 0);
  // The frame goes before the library that its texts come from; TearDown then finds no window left
  // to destroy.
  frame.DestroyWindow();
  FreeLibrary(english);
}

TEST_F(ToolbarFrameTest, AToolbarDraggedToTheRightDockIsThereInANewFrameAfterItsLayoutIsGivenBack) {
  Open(frame);
  // The point counts from the right bar's own corner; an x of 1 still hits a bar only a few pixels
  // wide.
  DragToolbar(frame.left, "Palette", frame.right, QPoint(1, 200));
  EXPECT_EQ(ATCp_DumpDock(frame.left.Dock()), "");
  EXPECT_EQ(ATCp_DumpDock(frame.right.Dock()), "Palette: 126 127 | 132 133 134 | 136 135 137 | 123 120 124 125 121 122 119\n");
  EXPECT_GT(WidgetOfHandle(frame.right.m_hWnd)->width(), 20);
  const auto saved = frame.SaveLayout();
  // One entry for each toolbar. Every value must stay under 255 characters, because the kit
  // refuses longer ones when they are given back.
  ASSERT_EQ(saved.size(), 2u);
  for (const auto& [key, value] : saved) EXPECT_LT(value.size(), 255u) << key;
  frame.DestroyWindow();
  // The keys have to be in place before Open, since the layout is restored while the frame is
  // being opened.
  second.layout_keys = saved;
  Open(second);
  EXPECT_TRUE(second.restored);
  EXPECT_EQ(ATCp_DumpDock(second.left.Dock()), "");
  EXPECT_EQ(ATCp_DumpDock(second.right.Dock()), "Palette: 126 127 | 132 133 134 | 136 135 137 | 123 120 124 125 121 122 119\n");
  EXPECT_NE(ATCp_DumpDock(second.top.Dock()).find("Standard: 143"), std::string::npos);
  // And back again.
  DragToolbar(second.right, "Palette", second.left, QPoint(1, 200));
  EXPECT_NE(ATCp_DumpDock(second.left.Dock()).find("Palette: 126"), std::string::npos);
}

TEST_F(ToolbarFrameTest, ALayoutStringThatDoesNotParseLeavesTheBuiltInToolbars) {
  // The leading 2 is the right dock. The last field holds hex pairs that stand for buttons by a
  // number other than the command id: 0B, 0C, 00 and 0D come back as 126, 140, a separator and
  // 127.
  const std::string good_right = "2;300,200,90,0;11;1;Palette;0B0C000D";
  // Each row breaks one thing. The truncated one ends in half a hex pair, and the over-long one
  // has 23 + 240 = 263 characters.
  const struct {
    const char* what;
    std::string value;
  } cases[] = {
      {"truncated", "2;300,200,90,0;11;1;Palette;0B0C0"},
      {"cut in a field", "2;300,200,90"},
      {"unknown dock", "7;300,200,90,0;11;1;Palette;0B0C"},
      {"unknown command", "2;300,200,90,0;11;1;Palette;0B7F"},
      {"not hex", "2;300,200,90,0;11;1;Palette;0BZZ"},
      {"over-long value", "2;0,0,0,0;11;1;Palette;" + std::string(240, '0')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CToolbarFrame f{log};
    // The good value comes first, so the empty right dock below shows that one bad value discards
    // the whole layout and not just its own toolbar.
    f.layout_keys = {{"T0", good_right}, {"T1", c.value}};
    Open(f);
    EXPECT_FALSE(f.restored);
    EXPECT_EQ(ATCp_DumpDock(f.right.Dock()), "");
    EXPECT_NE(ATCp_DumpDock(f.left.Dock()).find("Palette: 126 127 |"), std::string::npos);
    f.DestroyWindow();
  }
  CToolbarFrame f{log};
  // The same good value alone is accepted, so the refusals above came from T1.
  f.layout_keys = {{"T0", good_right}};
  Open(f);
  EXPECT_TRUE(f.restored);
  EXPECT_EQ(ATCp_DumpDock(f.right.Dock()), "Palette: 126 140 | 127\n");
  f.DestroyWindow();
}

TEST_F(ToolbarFrameTest, TheKitRefusesAValueLongerThanTheFramesBufferHolds) {
  ATC_InitRestoreLayout();
  // The text before the zeros has 23 characters, and 23 + 232 = 255 is the first length that is
  // refused.
  EXPECT_FALSE(ATC_AddLayoutString("T0", ("2;0,0,0,0;11;1;Palette;" + std::string(232, '0')).c_str()));
  // The value is the one accepted under T0 on the next line, so it is the key that is refused
  // here.
  EXPECT_FALSE(ATC_AddLayoutString("Palette", "2;0,0,0,0;11;1;Palette;0B"));
  EXPECT_TRUE(ATC_AddLayoutString("T0", "2;0,0,0,0;11;1;Palette;0B"));
}

TEST_F(ToolbarFrameTest, TheInsertItemDialogAddsAButtonOfACategoryToAToolbar) {
  Open(frame);
  texts.clear();
  // The answer is registered first because the call that shows the dialog returns only after it is
  // closed. The category is picked before the button, whose list depends on it.
  Boxes().ExpectDialog("Toolbar-Item einfügen", [](HWND dialog) {
    PickComboItem(GetDlgItem(dialog, 1011), 3);  // "Verschiedenes"
    PickComboItem(GetDlgItem(dialog, 1013), 0);  // its one button, help
    PickComboItem(GetDlgItem(dialog, 1015), 1);  // "Palette"
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(ATC_ShowInsertItemDialog(frame.m_hWnd, frame.system));
  // The new button goes to the end of the toolbar. 57670 is on Standard too, so a command may
  // stand on several toolbars.
  EXPECT_EQ(ATCp_DumpDock(frame.left.Dock()),
            "Palette: 126 127 | 132 133 134 | 136 135 137 | 123 120 124 125 121 122 119 57670\n");
  for (const char* category : {"3 3004", "3 3005", "3 3002", "3 3003", "3 3006"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), category), texts.end()) << category;
}

TEST_F(ToolbarFrameTest, TheToolbarsDialogMakesANewToolbarHidesItAndDeletesIt) {
  Open(frame);
  Boxes().ExpectDialog("Toolbars", [this](HWND dialog) {
    TypeInto(GetDlgItem(dialog, 1023), "Eigene");
    ClickWindow(GetDlgItem(dialog, 1024));  // new
    // The new toolbar starts empty on the top dock, and it is there while the dialog is still
    // open.
    EXPECT_NE(ATCp_DumpDock(frame.top.Dock()).find("\nEigene:\n"), std::string::npos);
    ClickWindow(GetDlgItem(dialog, 1024));  // the name is taken now
    // Standard, Palette and one Eigene: the second click added nothing.
    EXPECT_EQ(SendDlgItemMessage(dialog, 1021, CB_GETCOUNT, 0, 0), 3);
    ClickWindow(GetDlgItem(dialog, 1027));  // hide the chosen, the new one
    EXPECT_NE(ATCp_DumpDock(frame.top.Dock()).find("Eigene (hidden):"), std::string::npos);
    ClickWindow(GetDlgItem(dialog, 1026));  // delete it
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(ATC_ShowToolbarsDialog(frame.m_hWnd, frame.system));
  EXPECT_EQ(ATCp_DumpDock(frame.top.Dock()).find("Eigene"), std::string::npos);
  EXPECT_NE(ATCp_DumpDock(frame.top.Dock()).find("Standard: 143"), std::string::npos);
}

TEST_F(ToolbarFrameTest, TheOptionsDialogOpensAndItsChoiceEndsTheTooltips) {
  Open(frame);
  Boxes().ExpectDialog("Toolbar-Optionen", [](HWND dialog) {
    EXPECT_TRUE(IsDlgButtonChecked(dialog, 1001));
    ClickWindow(GetDlgItem(dialog, 1001));
    ClickWindow(GetDlgItem(dialog, IDOK));
  });
  EXPECT_TRUE(ATC_ShowOptionsDialog(frame.m_hWnd));
  // Texts asked for before this point do not count; from here on a tooltip event must not even ask
  // for one.
  texts.clear();
  AskTooltip(frame.top, 143);
  EXPECT_TRUE(texts.empty());
  Boxes().ExpectDialog("Toolbar-Optionen", [](HWND dialog) { ClickWindow(GetDlgItem(dialog, IDCANCEL)); });
  EXPECT_FALSE(ATC_ShowOptionsDialog(frame.m_hWnd));
}

}  // namespace
}  // namespace zt::client
