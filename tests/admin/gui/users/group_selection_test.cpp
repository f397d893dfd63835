// The group selection as a person uses it from a form with a group field:
// the none row, the preselected group, Enter and double click, OK and
// Cancel, F3 and the Find button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/gui/users/selections_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbExclamation;

// Drives the group selection through its rows, keys and buttons and checks the reply on two paths.
// ChooseGroup presses the caller form's button, and the tests then read what the caller took over
// from Caller().group. ShowForRequest shows the selection for a request laid in gParameters, and
// the tests read the raw reply there. Groups are seeded before the selection opens, and both
// helpers unload it if the script leaves it open.
class GroupSelectionTest : public SelectionsTest {};

TEST_F(GroupSelectionTest, WithoutGroupsOnlyTheNoneRowIsThereAndNothingMoreIsAsked) {
  ChooseGroup([&](frmGroupSelection& s) {
    EXPECT_EQ(RowsOf(*s.lvGroups), std::vector<std::string>{"|(None)||"});
    // EndItemsOf starts from 1, so -1 can only have come from the loader.
    EXPECT_EQ(EndItemsOf(s.dlvGroups()), -1);
    ClickListRow(*s.lvGroups, "(None)");
    Click(*s.cmdOK);
  });
  EXPECT_EQ(Caller().group, "");
}

TEST_F(GroupSelectionTest, OKOnTheNoneRowHandsBackItsLabelAndClearsTheCallersGroup) {
  SeedGroups(3);
  // The reply comes back in the same two slots: the first turns into Refresh=-1 on OK, the second
  // carries the chosen row's text, here the label itself.
  gParameters = {{}, {"GroupName", GroupName(1)}};
  ShowForRequest<frmGroupSelection>(GroupSelection(), [&](frmGroupSelection& s) {
    ClickListRow(*s.lvGroups, "(None)");
    Click(*s.cmdOK);
  });
  ASSERT_EQ(gParameters.size(), 2u);
  EXPECT_EQ(gParameters[0].Key + "=" + gParameters[0].Value, "Refresh=-1");
  EXPECT_EQ(gParameters[1].Key + "=" + gParameters[1].Value, "GroupName=(None)");
  gParameters.clear();

  // The caller starts with a group, so the empty text at the end shows that it was cleared and not
  // just never set.
  Caller().group = GroupName(1);
  ChooseGroup([&](frmGroupSelection& s) {
    ClickListRow(*s.lvGroups, "(None)");
    Click(*s.cmdOK);
  });
  EXPECT_EQ(Caller().group, "");
}

TEST_F(GroupSelectionTest, APreselectedGroupAmongTheRowsReadIsChosenAndShown) {
  SeedGroups(120);
  struct Case {
    int group;
    std::string chosen;
  };
  // The first batch is 50 groups, which with the none row makes 51 rows. It ends at g0049, so
  // g0045 is found and g0100 is not.
  for (const Case& c : {Case{45, GroupName(45)}, Case{100, ""}}) {
    SCOPED_TRACE(c.group);
    Caller().group = GroupName(c.group);
    ChooseGroup([&](frmGroupSelection& s) {
      EXPECT_EQ(s.lvGroups->Count(), 51);
      EXPECT_EQ(Chosen(*s.lvGroups), c.chosen);
      EXPECT_EQ(s.cmdOK->Enabled(), !c.chosen.empty()) << "OK takes the preselected row";
      if (!c.chosen.empty()) {
        zt::ui::ListItem& row = *s.lvGroups->SelectedItem();
        bool shown = false;
        // Probes down the list in steps of 30 until a point hits the chosen row; a row outside the
        // visible part is never hit.
        for (int y = 0; y < s.lvGroups->Height() && !shown; y += 30) shown = s.lvGroups->HitTest(600, y) == &row;
        EXPECT_TRUE(shown) << "scrolled into view";
      }
      Click(*s.cmdCancel);
    });
    EXPECT_EQ(Caller().group, GroupName(c.group)) << "Cancel changes nothing";
  }
}

TEST_F(GroupSelectionTest, EnterAndDoubleClickTakeOnlyAChosenRow) {
  SeedGroups(3);
  struct Case {
    const char* name;
    bool row_chosen;
    bool double_click;
  };
  for (const Case& c : {Case{"Enter on no row", false, false}, Case{"double click on no row", false, true},
                        Case{"Enter on a row", true, false}, Case{"double click on a row", true, true}}) {
    SCOPED_TRACE(c.name);
    // The same caller form serves all four cases, so its group is blanked before each.
    Caller().group = "";
    ChooseGroup([&](frmGroupSelection& s) {
      if (c.row_chosen) ClickListRow(*s.lvGroups, GroupName(2));
      if (c.double_click) {
        // A double click beside the rows: no row is there to take.
        if (c.row_chosen) ClickListRow(*s.lvGroups, GroupName(2), 1, true);
        else zt::ui::testing::DoubleClickAt(*s.lvGroups, 600, s.lvGroups->Height() - 60);
      } else {
        PressKey(*s.lvGroups, zt::ui::VK_RETURN);
      }
      // Checked inside the script, because ChooseGroup would afterwards unload a selection still
      // open.
      EXPECT_EQ(s.Loaded(), !c.row_chosen);
    });
    EXPECT_EQ(Caller().group, c.row_chosen ? GroupName(2) : "");
  }
}

TEST_F(GroupSelectionTest, CancelHandsBackUnconfirmedWhateverIsChosen) {
  SeedGroups(3);
  gParameters = {{}, {}};
  ShowForRequest<frmGroupSelection>(GroupSelection(), [&](frmGroupSelection& s) {
    ClickListRow(*s.lvGroups, GroupName(0));
    Click(*s.cmdCancel);
  });
  ASSERT_EQ(gParameters.size(), 2u);
  // Cancel answers 0 where OK answers -1, yet the chosen name is still handed back. A caller must
  // therefore test the first value before it uses the second.
  EXPECT_EQ(gParameters[0].Value, "0");
  EXPECT_EQ(gParameters[1].Value, GroupName(0));
}

TEST_F(GroupSelectionTest, F3BeforeAnySearchAsksForTheText) {
  SeedGroups(3);
  ChooseGroup([&](frmGroupSelection& s) {
    Boxes().ExpectBox("Type the text to find.", vbExclamation, zt::ui::vbOK);
    PressKey(*s.lvGroups, zt::ui::VK_F3);
    Click(*s.cmdCancel);
  });
}

TEST_F(GroupSelectionTest, FindLoadsBatchesUntilTheMatchAndEnablesOK) {
  // Only the comment of g0119 holds the text, so the search has to look beyond the names.
  for (int i = 0; i < 200; ++i) SeedGroup(GroupName(i), i == 119 ? "the wanted one" : "comment");
  ChooseGroup([&](frmGroupSelection& s) {
    FindWithButton(*s.cmdFind, "wanted", kFindGroupSelection);
    EXPECT_EQ(Chosen(*s.lvGroups), GroupName(119));
    // g0119 lies in the third batch, g0100 to g0149: 3 * 50 groups and the none row make 151, and
    // the fourth batch stays unread.
    EXPECT_EQ(s.lvGroups->Count(), 151);
    EXPECT_TRUE(s.cmdOK->Enabled());
    Click(*s.cmdOK);
  });
  EXPECT_EQ(Caller().group, GroupName(119));
}

TEST_F(GroupSelectionTest, AGroupNamedLikeTheNoneRowIsListedButReadsAsNone) {
  SeedGroup("(None)", "odd name");
  ChooseGroup([&](frmGroupSelection& s) {
    EXPECT_EQ(RowsOf(*s.lvGroups), (std::vector<std::string>{"|(None)||", "(None)|(None)|odd name|"}));
    EXPECT_EQ(EndItemsOf(s.dlvGroups()), -1);
    ClickListRow(*s.lvGroups, "(None)");
    // Both rows show the same text; index 2 proves that the group's row was taken, not the none
    // row at index 1.
    EXPECT_EQ(s.lvGroups->SelectedItem()->Index(), 2);
    Click(*s.cmdOK);
  });
  EXPECT_EQ(Caller().group, "");
}

}  // namespace
}  // namespace zt::admin::gui::testing
