// The loader control in a host that has none of the window functions it
// subclasses with (IsWindow, GetWindowLongPtr, SetWindowLongPtr,
// CallWindowProc) and exports nothing: loaded by its path and created
// through CoCreateInstance, it finds the host's list view in the one table
// of windows of the user-interface library that both load.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/messages.h"
#include "tests/admin/loadctl/loader_fixture.h"

namespace zt::loadctl::testing {
namespace {

using zt::ui::testing::PressKey;

using ForeignHostTest = LoaderTest;

TEST_F(ForeignHostTest, TheControlSubclassesTheHostsListViewAndGivesItBackWhenItGoes) {
  zt::ui::Log log;
  OwnedList owned(log, "frmHost", 120);
  ASSERT_TRUE(owned.loader);
  PressKey(*owned.list, zt::ui::VK_DOWN);
  EXPECT_EQ(owned.keys, (std::vector<int>{1, zt::ui::VK_DOWN})) << "the control asks for rows before the key passes";
  EXPECT_EQ(owned.list->Count(), 50);

  owned.loader.Reset();
  owned.keys.clear();
  PressKey(*owned.list, zt::ui::VK_END);
  EXPECT_EQ(owned.keys, std::vector<int>{zt::ui::VK_END}) << "the list view's own procedure again";
  EXPECT_EQ(owned.list->Count(), 50);
}

}  // namespace
}  // namespace zt::loadctl::testing
