// The recipient group editor as a person uses it, over real RPC: the name
// checks of a new group, its creation, the description stored only by OK,
// members and rights stored at once, the entry list loaded block by block,
// and what cancel takes away again on the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/client/shared/tgroup_properties.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickTabItem;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::DoubleClickListRow;
using zt::ui::testing::PickComboItem;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;
using zttest::Fault;

constexpr const char* kRightsCaption = "Empfängergruppe Rechte";

// SetUp logs in at once, so groups are added to a running session. The block tests below need a
// server setting before the login and therefore replace this SetUp.
class TgroupDialogTest : public TgroupTest {
 protected:
  void SetUp() override {
    TgroupTest::SetUp();
    LoggedIn();
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  static void Click(HWND dialog, int id) { ClickWindow(Item(dialog, id)); }
  // A new group's name typed and OK (which reads "Anlegen") clicked.
  static void CreateAs(HWND dialog, const std::string& name) {
    // The name goes in key by key, through the field's own filter. Any box the creation brings has
    // to be expected before the call.
    TypeInto(Item(dialog, IDC_TGROUP_NAME), name);
    Click(dialog, IDC_TGROUP_OK);
  }
  o_tgroup Existing(const char* id) {
    // The record a caller of the editor would hold for a group that AddGroup has stored for our
    // user. Everything not set here stays zero, so the description is empty and nobody but the
    // owner has rights; a test that stores other rights has to change permissions to match.
    o_tgroup group{};
    std::snprintf(group.group, sizeof group.group, "%s", id);
    std::snprintf(group.owner_user, sizeof group.owner_user, "%s", kUser);
    std::snprintf(group.host, sizeof group.host, "%s", zttest::kHost);
    group.permissions[0] = 0x3f;
    return group;
  }
};

TEST_F(TgroupDialogTest, ANewGroupsNameIsRefusedWhenEmptyPastedWithABlankOrTaken) {
  AddGroup("vorhanden", kUser, 0x3f, 0);
  struct Case {
    const char* name;
    const char* pasted;
    const char* message;
    // Malformed names are refused without a call, and a well-formed one costs a single kGetGroup.
    bool asks_server;
  } cases[] = {{"empty", "", "Ungültige Eingabe", false},
               {"a blank pasted in", "ab cd", "Ungültige Eingabe", false},
               {"an existing group", "vorhanden", "Eintrag existiert bereits!", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t mark = CallMark();
    const int result = RunEditor(nullptr, [&](HWND dialog) {
      EXPECT_EQ(ItemText(dialog, IDC_TGROUP_OK), "Anlegen");
      EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TGROUP_ENTRIES)));
      // Puts the text in as a whole, as a paste does, since a typed blank would be dropped before
      // OK could refuse it.
      SetWindowText(Item(dialog, IDC_TGROUP_NAME), c.pasted);
      Boxes().ExpectBox(c.message, MB_OK, IDOK);
      Click(dialog, IDC_TGROUP_OK);
      EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
      EXPECT_EQ(ItemText(dialog, IDC_TGROUP_OK), "Anlegen");
      Click(dialog, IDC_TGROUP_CANCEL);
    });
    EXPECT_EQ(result, IDC_TGROUP_CANCEL);
    EXPECT_EQ(CallsSince(mark, {kPutGroup, kDeleteGroup}), std::vector<uint32_t>{}) << "nothing stored";
    EXPECT_EQ(CallsSince(mark, {kGetGroup}).size(), c.asks_server ? 1u : 0u);
  }
  EXPECT_TRUE(GroupExists("vorhanden"));
}

TEST_F(TgroupDialogTest, ABlankTypedIntoTheNameNeverArrives) {
  RunEditor(nullptr, [&](HWND dialog) {
    TypeInto(Item(dialog, IDC_TGROUP_NAME), "ab c,d#1");
    // The blank and the comma are dropped key by key, while # and the digit pass.
    EXPECT_EQ(ItemText(dialog, IDC_TGROUP_NAME), "abcd#1");
    Click(dialog, IDC_TGROUP_CANCEL);
  });
}

TEST_F(TgroupDialogTest, ACreatedGroupGetsMembersAndRightsAtOnceAndItsDescriptionOnlyByOk) {
  const size_t mark = CallMark();
  const int result = RunEditor(nullptr, [&](HWND dialog) {
    CreateAs(dialog, "team");
    ASSERT_TRUE(GroupExists("team"));
    const ts_o_tgroup created = Group("team");
    EXPECT_EQ(zttest::Text(created.owner_user), kUser);
    EXPECT_EQ(zttest::Text(created.host), zttest::kHost);
    EXPECT_EQ(std::string(created.permissions, 3), std::string("\x3f\0\0", 3));
    EXPECT_EQ(ItemText(dialog, IDC_TGROUP_OK), "Sichern");
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TGROUP_NAME)));
    // The group is already on the server at this point, so cancel can no longer promise to undo
    // it.
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TGROUP_CANCEL)));
    for (int id : {IDC_TGROUP_COMMENT, IDC_TGROUP_ENTRIES, IDC_TGROUP_MEMBERS, IDC_TGROUP_RIGHTS, IDC_TGROUP_ADD,
                   IDC_TGROUP_REMOVE, IDC_TGROUP_TBOOK})
      EXPECT_TRUE(IsWindowEnabled(Item(dialog, id))) << id;

    TypeInto(Item(dialog, IDC_TGROUP_COMMENT), "Vertrieb Nord");
    // Row 1 is the second entry, e02. A double click adds the entry just as choosing it and
    // clicking the add button would.
    DoubleClickListRow(Item(dialog, IDC_TGROUP_ENTRIES), 1);
    EXPECT_EQ(Members("team"), std::vector<std::string>{"common|e02"}) << "stored at once";
    EXPECT_EQ(TreeRows(Item(dialog, IDC_TGROUP_MEMBERS)), std::vector<std::string>{"common|e02"});

    Boxes().ExpectDialog(kRightsCaption, [](HWND sheet) {
      ClickWindow(Descendant(sheet, IDC_COMMON_FIRST_BOX));  // everyone may read
      ClickWindow(GetDlgItem(sheet, IDOK));
    });
    Click(dialog, IDC_TGROUP_RIGHTS);
    EXPECT_EQ(Group("team").permissions[2], 1) << "stored at once";
    EXPECT_EQ(zttest::Text(Group("team").name), "") << "the description waits for OK";
    Click(dialog, IDC_TGROUP_OK);
  });
  EXPECT_EQ(result, IDC_TGROUP_OK);
  EXPECT_EQ(zttest::Text(Group("team").name), "Vertrieb Nord");
  // The order shows when each part is stored: the group at its creation, the member at the double
  // click, the rights when their sheet is confirmed, and the description with OK.
  EXPECT_EQ(CallsSince(mark, {kPutGroup, kPutMember, kDeleteGroup}),
            (std::vector<uint32_t>{kPutGroup, kPutMember, kPutGroup, kPutGroup}));
  EXPECT_EQ(Get("TgroupTele0").empty(), false) << "OK writes the entry list's widths";
}

TEST_F(TgroupDialogTest, AddingAMemberTwiceDoesNothingAndRemovingAsksFirst) {
  AddGroup("team", kUser, 0x3f, 0, {{"common", "e01"}, {"common", "e03"}});
  const o_tgroup team = Existing("team");
  RunEditor(&team, [&](HWND dialog) {
    HWND members = Item(dialog, IDC_TGROUP_MEMBERS);
    EXPECT_EQ(TreeRows(members), (std::vector<std::string>{"common|e01", "common|e03"}));
    const size_t mark = CallMark();
    // Row 0 is e01, which the group already has, so the add button sends nothing and cancel stays
    // open.
    ClickListRow(Item(dialog, IDC_TGROUP_ENTRIES), 0);
    Click(dialog, IDC_TGROUP_ADD);
    EXPECT_EQ(CallsSince(mark, {kPutMember}), std::vector<uint32_t>{}) << "a member already";
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, IDC_TGROUP_CANCEL)));

    ClickListRow(members, 1);
    Boxes().ExpectBox("Wirklich löschen?\nRückgängig nicht möglich!", MB_YESNO, IDNO);
    Click(dialog, IDC_TGROUP_REMOVE);
    EXPECT_EQ(Members("team").size(), 2u) << "No keeps the member";
    Boxes().ExpectBox("Wirklich löschen?\nRückgängig nicht möglich!", MB_YESNO, IDYES);
    // A double click in the member list removes just as the button does and asks the same
    // question. Row 1 is e03.
    DoubleClickListRow(members, 1);
    EXPECT_EQ(Members("team"), std::vector<std::string>{"common|e01"});
    EXPECT_EQ(TreeRows(members), std::vector<std::string>{"common|e01"});
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, IDC_TGROUP_CANCEL)));
    // Cancel is disabled after the removal, so Escape closes the editor.
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(Members("team"), std::vector<std::string>{"common|e01"}) << "cancel keeps what was stored";
}

TEST_F(TgroupDialogTest, RemovingWithoutAChosenMemberSaysSo) {
  AddGroup("team", kUser, 0x3f, 0);
  const o_tgroup team = Existing("team");
  RunEditor(&team, [&](HWND dialog) {
    Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
    Click(dialog, IDC_TGROUP_REMOVE);
    Click(dialog, IDC_TGROUP_CANCEL);
  });
}

// The telebook block size (PHONEBOOKB) the server gives the session.
template <int kBlockSize>
class TgroupBlocksTest : public TgroupDialogTest {
 protected:
  // Starts from TgroupTest::SetUp, because the one of TgroupDialogTest would log in before the
  // block size is set, and the session gets that value from the server when it begins.
  void SetUp() override {
    TgroupTest::SetUp();
    With([](zttest::HostState& h) { h.config["PHONEBOOKB"] = std::to_string(kBlockSize); });
    LoggedIn();
  }
};
using TgroupEntryBlocksTest = TgroupBlocksTest<4>;
using TgroupMemberBlocksTest = TgroupBlocksTest<30>;

TEST_F(TgroupMemberBlocksTest, TheMemberListHoldsEveryBlockOfTheServersMembers) {
  std::vector<std::pair<std::string, std::string>> many;
  // Counting from 101 gives all names the same length, so that their sorted order is also their
  // numeric one, from m101 to m175.
  for (int i = 1; i <= 75; ++i) many.push_back({"common", "m" + std::to_string(100 + i)});
  AddGroup("gross", kUser, 0x3f, 0, many);
  const o_tgroup gross = Existing("gross");
  const size_t mark = CallMark();
  RunEditor(&gross, [&](HWND dialog) {
    const std::vector<std::string> rows = TreeRows(Item(dialog, IDC_TGROUP_MEMBERS));
    ASSERT_EQ(rows.size(), 75u);
    EXPECT_EQ(rows.front(), "common|m101");
    EXPECT_EQ(rows.back(), "common|m175");
    Click(dialog, IDC_TGROUP_CANCEL);
  });
  // 75 members in blocks of 30 take at least three requests, 30, 30 and 15. A further one to find
  // the end would be allowed too.
  EXPECT_GE(CallsSince(mark, {93}).size(), 3u) << "three blocks";
}

TEST_F(TgroupEntryBlocksTest, ATelebookOfOneBlockAsksOnceMoreAndEndsOnTheRepeatedEntry) {
  AddEntries("common", 1, 4);  // e01..e04: exactly one block
  AddGroup("team", kUser, 0x3f, 0);
  const o_tgroup team = Existing("team");
  RunEditor(&team, [&](HWND dialog) {
    HWND entries = Item(dialog, IDC_TGROUP_ENTRIES);
    const std::vector<std::string> rows = TreeRows(entries);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "e01|Kunde e01|TSI|040 1|Extern|Fax");
    EXPECT_EQ(rows[1], "e02|Kunde e02|TSI|040 2|Intern|Fax");
    EXPECT_EQ(rows[2], "e03|Kunde e03|TSI|040 3|Extern|Telex");
    // Counted after the first block is loaded, so that the difference shows the requests made by
    // the clicks alone.
    const int before = Calls(kEntryBlock);
    ClickListRow(entries, 3);
    EXPECT_EQ(Calls(kEntryBlock), before + 1) << "the last row asks for the next block";
    EXPECT_EQ(TreeRows(entries).size(), 4u) << "the repeated entry adds no row";
    // Leaves the last row and returns to it, which would ask again if the end had not been
    // remembered.
    ClickListRow(entries, 2);
    ClickListRow(entries, 3);
    EXPECT_EQ(Calls(kEntryBlock), before + 1) << "the end is known";
    Click(dialog, IDC_TGROUP_CANCEL);
  });
}

TEST_F(TgroupEntryBlocksTest, BlocksFollowTheLastRowAndAnEmptyTelebookStopsUntilAnotherIsChosen) {
  AddEntries("common", 7, 4);  // e01..e10
  AddGroup("team", kUser, 0x3f, 0);
  const o_tgroup team = Existing("team");
  RunEditor(&team, [&](HWND dialog) {
    HWND entries = Item(dialog, IDC_TGROUP_ENTRIES);
    HWND books = Item(dialog, IDC_TGROUP_TBOOK);
    // With blocks of 4, each one after the first repeats the last entry shown and adds three: 4
    // rows, then e04 to e07 make 7, then e07 to e10 make 10. A click on row 9 brings e10 alone and
    // changes nothing. The -1 stands for no click.
    struct Step {
      int click_row;
      size_t rows;
    } steps[] = {{-1, 4}, {3, 7}, {6, 10}, {9, 10}};
    for (const Step& step : steps) {
      if (step.click_row >= 0) ClickListRow(entries, step.click_row);
      EXPECT_EQ(TreeRows(entries).size(), step.rows) << step.click_row;
    }
    EXPECT_EQ(TreeRows(entries).back().substr(0, 3), "e10");

    // The telebooks in the server's order: common, leer.
    const int before = Calls(kEntryBlock);
    PickComboItem(books, 1);
    EXPECT_EQ(TreeRows(entries).size(), 0u);
    EXPECT_EQ(Calls(kEntryBlock), before + 1);
    zt::ui::SendMessage(entries, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Calls(kEntryBlock), before + 1) << "an empty telebook loads no more";
    PickComboItem(books, 0);
    EXPECT_EQ(TreeRows(entries).size(), 4u) << "another telebook loads again";
    PickComboItem(books, 1);
    // Three requests since the mark: the empty telebook, the first one again, and the empty one
    // again. Each choice starts afresh, with no memory of an end found earlier.
    EXPECT_EQ(Calls(kEntryBlock), before + 3) << "and the empty one once more";
    Click(dialog, IDC_TGROUP_CANCEL);
  });
}

TEST_F(TgroupEntryBlocksTest, AFailedBlockSaysSoAndChoosingATelebookLoadsAgain) {
  AddGroup("team", kUser, 0x3f, 0);
  const o_tgroup team = Existing("team");
  // Set before the editor opens, so that it hits the first entry block; the box is expected this
  // early for the same reason.
  server().SetFault("alpha", kEntryBlock, Fault::SystemError().Times(1));
  Boxes().ExpectBox(kError, MB_OK, IDOK);
  RunEditor(&team, [&](HWND dialog) {
    HWND entries = Item(dialog, IDC_TGROUP_ENTRIES);
    EXPECT_EQ(TreeRows(entries).size(), 0u);
    // Choosing the telebook that is already chosen is enough to load it again.
    PickComboItem(Item(dialog, IDC_TGROUP_TBOOK), 0);
    EXPECT_EQ(TreeRows(entries).size(), 3u);
    Click(dialog, IDC_TGROUP_CANCEL);
  });
}

// Cancel of a new group: what reaches the server.
TEST_F(TgroupDialogTest, CancelOfANewGroupDeletesOnlyAGroupWhoseCreationIsUncertainAndThatIsOurs) {
  struct Case {
    const char* name;
    const char* typed;        // empty: no creation tried
    const char* other_owner;  // a group of that name someone else owns
    bool lost_reply;
    // The group is in the store from the start, but the existence check is answered as if it were
    // not. The editor therefore goes on to create it and later, with the reply lost, finds a group
    // it can see but does not own.
    bool made_meanwhile;  // the other user's group, visible, came after the check
    bool deleted;
  } cases[] = {
      {"no creation tried", "", nullptr, false, false, false},
      {"a refused store (another user's hidden group)", "fremd", "meier", false, false, false},
      {"a lost reply, the group ours", "team", nullptr, true, false, true},
      {"a lost reply over another user's hidden group", "fremd", "meier", true, false, false},
      {"a lost reply over a group another user made meanwhile", "fremd", "meier", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server().ClearFaults();
    With([](zttest::HostState& h) { h.store.tgroups.clear(); });
    // Everyone may delete the other user's group; see it only when it was
    // made between the existence check (which then found nothing) and the
    // store.
    if (c.other_owner) AddGroup(c.typed, c.other_owner, 0x3f, c.made_meanwhile ? 0x11 : 0x10);
    if (c.made_meanwhile) server().SetFault("alpha", kGetGroup, Fault::Refuse(0).Times(1));
    if (c.lost_reply) server().SetFault("alpha", kPutGroup, Fault::LostReply().Times(1));
    const size_t mark = CallMark();
    RunEditor(nullptr, [&](HWND dialog) {
      if (*c.typed) {
        // Unlike in the telebook window, a refused store and a lost reply bring the same message
        // here, so only what cancel sends tells the cases apart.
        Boxes().ExpectBox(kError, MB_OK, IDOK);
        CreateAs(dialog, c.typed);
        EXPECT_EQ(ItemText(dialog, IDC_TGROUP_OK), "Anlegen");
      }
      Click(dialog, IDC_TGROUP_CANCEL);
    });
    EXPECT_EQ(CallsSince(mark, {kDeleteGroup}).size(), c.deleted ? 1u : 0u);
    if (*c.typed) {
      // A group is left when nothing deleted it and something had put it there, either the other
      // owner or a store whose reply was lost. For "team" the lost store did create it, but cancel
      // deletes it, so the result is false.
      EXPECT_EQ(GroupExists(c.typed), !c.deleted && (c.other_owner || c.lost_reply));
    }
    if (c.other_owner) {
      EXPECT_EQ(zttest::Text(Group(c.typed).owner_user), c.other_owner);
    }
  }
}

TEST_F(TgroupDialogTest, CancelAfterALostReplyAndASecondTryStillTakesTheGroupAway) {
  // The first store reaches the server and creates the group, but the editor does not learn of it.
  server().SetFault("alpha", kPutGroup, Fault::LostReply().Times(1));
  RunEditor(nullptr, [&](HWND dialog) {
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    CreateAs(dialog, "team");
    Boxes().ExpectBox("Eintrag existiert bereits!", MB_OK, IDOK);
    // The name is still in its field, so OK alone tries again and now finds the group of the first
    // try. This clear answer must not wipe out the doubt left by the lost reply, or the Escape
    // below would leave the group on the server.
    Click(dialog, IDC_TGROUP_OK);
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_FALSE(GroupExists("team"));
}

TEST_F(TgroupDialogTest, RightsRefusedByTheServerKeepTheGroupAsItWas) {
  AddGroup("team", kUser, 0x1f, 0);  // no right to change rights
  o_tgroup team = Existing("team");
  // Existing gives the full 0x3f, so the editor's record is brought down to the rights that are
  // stored.
  team.permissions[0] = 0x1f;
  RunEditor(&team, [&](HWND dialog) {
    Boxes().ExpectDialog(kRightsCaption, [](HWND sheet) {
      ClickWindow(Descendant(sheet, IDC_COMMON_FIRST_BOX));
      ClickWindow(GetDlgItem(sheet, IDOK));
    });
    Boxes().ExpectBox(kError, MB_OK, IDOK);
    Click(dialog, IDC_TGROUP_RIGHTS);
    // The refused rights were not stored, so there is nothing yet that would close cancel.
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, IDC_TGROUP_CANCEL)));
    // OK stores the group as it was before the refused rights.
    Click(dialog, IDC_TGROUP_OK);
  });
  EXPECT_EQ(Group("team").permissions[2], 0);
}

}  // namespace
}  // namespace ztclienttest
