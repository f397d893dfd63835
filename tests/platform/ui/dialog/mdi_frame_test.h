// The fixture of the tests of documents and their views: a frame of several
// documents (the sample's menu 130) shown at 800 by 600 as the main window
// of an application object, destroyed at the end.
#ifndef ZT_TESTS_PLATFORM_UI_DIALOG_MDI_FRAME_TEST_H
#define ZT_TESTS_PLATFORM_UI_DIALOG_MDI_FRAME_TEST_H

#include <gtest/gtest.h>

#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/testing/dialog_input.h"

namespace zt::ui::testing {

class MdiFrameTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    app.m_pMainWnd = &frame;
    ASSERT_TRUE(frame.LoadFrame(130, "Zentra"));
    frame.ShowWindow(SW_SHOW);
    frame.MoveWindow(0, 0, 800, 600);
  }
  void TearDown() override {
    frame.DestroyWindow();
    DialogsTest::TearDown();
  }
  CWinApp app{"Zentra"};
  CMDIFrameWnd frame;
};

}  // namespace zt::ui::testing

#endif
