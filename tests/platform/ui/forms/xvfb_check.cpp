// The one check on a real X display: the sample form maps as a window and
// its picture shows something. Run by run_on_xvfb.sh with its own server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/forms/dump.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/forms/sample_form.h"

namespace zt::ui {
namespace {

class XvfbCheck : public testing::FormsTest {};

TEST_F(XvfbCheck, SampleFormMapsOnARealDisplay) {
  ASSERT_EQ(testing::PlatformName(), "xcb") << "run under run_on_xvfb.sh";
  SampleForm form;
  form.Show();
  ASSERT_TRUE(testing::WaitUntilMapped(form, 10000));
  testing::Type(*form.edtHostName, "x");
  EXPECT_EQ(form.edtHostName->Text(), "alphax");
  ScratchDir folder("zt_ui_xvfb");
  ASSERT_TRUE(SavePng(form, folder.PathOf("sample.png")));
  EXPECT_GT(testing::DistinctColours(folder.PathOf("sample.png")), 4);
}

}  // namespace
}  // namespace zt::ui
