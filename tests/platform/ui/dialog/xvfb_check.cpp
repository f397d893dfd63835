// The dialog dialect on a real X display: a sample dialog and a sample frame
// map as windows, take typed keys and their pictures show something. Run by
// run_on_xvfb.sh.
#include <gtest/gtest.h>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/dc.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/frame.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::ui {
namespace {

// Accepts the initial focus on WM_INITDIALOG and leaves every other message to the dialog's
// default handling.
INT_PTR CALLBACK_PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class DialogXvfbCheck : public testing::DialogsTest {};

TEST_F(DialogXvfbCheck, SampleDialogMapsOnARealDisplay) {
  // Fails at once on any other Qt platform, such as an offscreen one, where a mapped window would
  // prove nothing about an X display.
  ASSERT_EQ(testing::PlatformName(), "xcb") << "run under run_on_xvfb.sh";
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_PlainProc);
  ASSERT_NE(dialog, nullptr);
  // Typing and the picture both come after the window is mapped.
  ASSERT_TRUE(testing::WaitUntilWindowMapped(dialog, 10000));
  testing::TypeInto(GetDlgItem(dialog, 1001), "Meier");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, 1001)), "Meier");
  ScratchDir folder("zt_dialog_xvfb");
  ASSERT_TRUE(SaveWindowPng(dialog, folder.PathOf("dialog.png")));
  // An empty picture would have a single colour; more than four means that frames, text or
  // controls were drawn.
  EXPECT_GT(testing::DistinctColours(folder.PathOf("dialog.png")), 4);
}

TEST_F(DialogXvfbCheck, SampleFrameMapsWithItsMenusAndStatusBar) {
  ASSERT_EQ(testing::PlatformName(), "xcb") << "run under run_on_xvfb.sh";
  CFrameWnd frame;
  ASSERT_TRUE(frame.LoadFrame(120, "Zentra"));
  frame.CreateStatusBar({ID_SEPARATOR, ID_INDICATOR_CAPS});
  frame.ShowWindow(SW_SHOW);
  ASSERT_TRUE(testing::WaitUntilWindowMapped(frame.m_hWnd, 10000));
  frame.SetMessageText("Bereit");
  EXPECT_NE(frame.DumpMenu().find("&Datei:"), std::string::npos);
  ScratchDir folder("zt_frame_xvfb");
  ASSERT_TRUE(SaveWindowPng(frame.m_hWnd, folder.PathOf("frame.png")));
  EXPECT_GT(testing::DistinctColours(folder.PathOf("frame.png")), 4);
  // Ends the window explicitly while the frame object still exists.
  frame.DestroyWindow();
}

// A view that draws a black frame and a red block.
class CBlockView : public CView {
 public:
  // Draws the outline first and the block over it. The block's right and bottom edges are
  // exclusive, so it covers pixels 10 to 39 each way: (20, 20) is red, while (0, 0) lies on the
  // black outline.
  void OnDraw(CDC* dc) override {
    RECT client;
    GetClientRect(&client);
    dc->Rectangle(0, 0, client.right, client.bottom);
    RECT block{10, 10, 40, 40};
    dc->FillSolidRect(&block, RGB(255, 0, 0));
  }
};

TEST_F(DialogXvfbCheck, AViewDrawsOnARealDisplay) {
  ASSERT_EQ(testing::PlatformName(), "xcb") << "run under run_on_xvfb.sh";
  CWinApp app("Zentra");
  CMDIFrameWnd frame;
  // Makes the frame the application's main window before it is loaded and a document opens.
  app.m_pMainWnd = &frame;
  ASSERT_TRUE(frame.LoadFrame(130, "Zentra"));
  frame.MoveWindow(0, 0, 500, 400);
  frame.ShowWindow(SW_SHOW);
  ASSERT_TRUE(testing::WaitUntilWindowMapped(frame.m_hWnd, 10000));
  CMultiDocTemplate blocks{150, [] { return std::make_unique<CDocument>(); },
                           [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<CBlockView>(); }};
  ASSERT_NE(blocks.OpenDocumentFile(nullptr), nullptr);
  // Tiling sizes the child window within the frame before the view is drawn and measured.
  frame.RouteCommand(ID_WINDOW_TILE_VERT);
  CView* view = frame.MDIGetActive()->GetActiveView();
  // Invalidate only marks the view as needing paint; UpdateWindow has it drawn at once, so that
  // the pixels read below are there.
  view->Invalidate();
  view->UpdateWindow();
  {
    // The block around it gives the device context back before the picture is taken and the frame
    // destroyed.
    CClientDC dc(view);
    EXPECT_EQ(dc.GetPixel(20, 20), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
  }
  ScratchDir folder("zt_view_xvfb");
  ASSERT_TRUE(SaveWindowPng(frame.m_hWnd, folder.PathOf("view.png")));
  EXPECT_GT(testing::DistinctColours(folder.PathOf("view.png")), 4);
  frame.DestroyWindow();
}

}  // namespace
}  // namespace zt::ui
