// Looking at windows: the PNG of a shown form, and the platform's message-box
// sink answered by the same responder as the forms' boxes.
#include <gtest/gtest.h>

#include "platform/base/message_box.h"
#include "platform/ui/forms/dump.h"
#include "platform/ui/testing/forms_test.h"
#include "tests/platform/base/scratch_folder.h"
#include "tests/platform/ui/forms/sample_form.h"

namespace zt::ui {
namespace {

class LookTest : public testing::FormsTest {};

TEST_F(LookTest, PngOfAShownFormIsNotBlank) {
  ScratchDir folder("zt_ui_png");
  SampleForm form;
  EXPECT_FALSE(SavePng(form, folder.PathOf("unloaded.png")));
  form.Show();
  ASSERT_TRUE(SavePng(form, folder.PathOf("sample.png")));
  EXPECT_GT(testing::DistinctColours(folder.PathOf("sample.png")), 4);
  EXPECT_FALSE(SavePng(form, folder.PathOf("missing/sample.png")));
}

TEST_F(LookTest, PlatformMessageBoxesGoThroughTheResponder) {
  MessageBoxTakeRecords();
  Boxes().ExpectBox("trace: level 1", MB_OKCANCEL | MB_ICONWARNING, IDCANCEL, {}, "Zentra");
  EXPECT_EQ(MessageBoxShow("Zentra", "trace: level 1", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
  const auto records = MessageBoxTakeRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].answer, IDCANCEL);
}

}  // namespace
}  // namespace zt::ui
