// The dialog dialect on a real X display: a sample dialog maps as a window,
// takes typed keys and its picture shows something. Run by run_on_xvfb.sh.
#include <gtest/gtest.h>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/base/scratch_folder.h"

namespace zt::ui {
namespace {

INT_PTR CALLBACK_PlainProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

class DialogXvfbCheck : public testing::DialogsTest {};

TEST_F(DialogXvfbCheck, SampleDialogMapsOnARealDisplay) {
  ASSERT_EQ(testing::PlatformName(), "xcb") << "run under run_on_xvfb.sh";
  HWND dialog = CreateDialog(nullptr, 100, nullptr, &CALLBACK_PlainProc);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(testing::WaitUntilWindowMapped(dialog, 10000));
  testing::TypeInto(GetDlgItem(dialog, 1001), "Meier");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, 1001)), "Meier");
  ScratchDir folder("zt_dialog_xvfb");
  ASSERT_TRUE(SaveWindowPng(dialog, folder.PathOf("dialog.png")));
  EXPECT_GT(testing::DistinctColours(folder.PathOf("dialog.png")), 4);
}

}  // namespace
}  // namespace zt::ui
