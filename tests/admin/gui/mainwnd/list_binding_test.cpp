// The list beside the tree and its loader control: bound at load, so that
// the control asks the window for rows as the user moves to the end of the
// list; without the control the window still opens with its tree.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"

namespace zt::admin::gui::testing {
namespace {

class ListBindingTest : public MainWindowTest {
 protected:
  static LONG ItemsToLoad(frmMain& w) {
    LONG count = -1;
    EXPECT_EQ(w.dlvListView->get_ItemsToLoad(&count), S_OK);
    return count;
  }
};

TEST_F(ListBindingTest, TheLoaderControlAsksTheWindowForRowsOfItsList) {
  frmMain& w = Open();
  ASSERT_TRUE(w.dlvListView);
  EXPECT_EQ(w.lvListView->Icons, w.imlTreeIcons) << "rows show the node kinds' pictures";
  EXPECT_EQ(w.lvListView->SmallIcons, w.imlTreeIcons);
  // The list's own key handling (its rows) comes later; here it only
  // counts the control's requests.
  std::vector<LONG> asked;
  w.lvListView->KeyDown = [&](int& code, int) {
    if (code == 1) asked.push_back(ItemsToLoad(w));
  };
  ASSERT_EQ(w.dlvListView->LoadData(), S_OK);
  EXPECT_EQ(asked, std::vector<LONG>{50}) << "a batch of 50 rows";
  w.lvListView->Add(-1, "a", "a");
  w.lvListView->Add(-1, "b", "b");
  w.lvListView->Item(1).Selected(true);
  zt::ui::testing::PressKey(*w.lvListView, zt::ui::VK_END);
  EXPECT_EQ(asked, (std::vector<LONG>{50, 0})) << "End asks for every remaining row";
}

TEST_F(ListBindingTest, WithoutTheLoaderControlTheFailureIsToldAndTheTreeStays) {
  ASSERT_EQ(CallLoaderExport("DllUnregisterServer"), S_OK);
  Boxes().ExpectBox("The object ZTDynamicLoad.DynamicLoad cannot be created (1AD).", zt::ui::vbCritical,
                    zt::ui::vbOK);
  frmMain& w = Open();
  RegisterLoaderControl();
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_FALSE(w.dlvListView);
  EXPECT_TRUE(Has("Servers")) << "the tree was built before";
  EXPECT_EQ(w.ShownKey(), "Administrator") << "the first activation still runs";
}

}  // namespace
}  // namespace zt::admin::gui::testing
