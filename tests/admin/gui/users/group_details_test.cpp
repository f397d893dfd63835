// The group details as a person uses them: the member lists with their
// batches, "<<" and ">>", another server, and the save that rewrites the
// stored membership by its differences, whole also when not every member
// was scrolled to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "admin/gui/users/frm_group_details.h"
#include "platform/ui/forms/app.h"
#include "tests/admin/gui/users/selections_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::vbExclamation;
using zt::ui::vbNo;
using zt::ui::vbYes;

// Drives the group dialog as a modal form and compares the rows of its two lists, its reply and
// the membership stored on the server. A test seeds users and a group and calls Open or OpenGroup
// with a script; the script ends with OK or Cancel, which lets the modal Show return. The reply is
// "-1" after a save and " 0" otherwise. The log of server calls shows how a save was made, by
// which additions and deletions, and StoredMembers shows whether the result is whole.
constexpr const char* kGroup = "sales";
constexpr const char* kEmptyComment = "Field 'Description' cannot be empty.";

class GroupDetailsTest : public SelectionsTest {
 protected:
  // The form goes first, while the state that the base class takes down is still there.
  void TearDown() override {
    form_.reset();
    SelectionsTest::TearDown();
  }
  // The group of `members` members of the first server (users 0 up), and
  // `users` users on it in all.
  static void SeedGroupOf(int members, int users) {
    // `members` must not exceed `users`, since the members are the first of the users seeded: (3,
    // 10) stores users 0 to 9 and makes 0, 1 and 2 members.
    SeedUsers(zttest::kHost, users);
    SeedGroup(kGroup, "the sales team");
    for (int i = 0; i < members; ++i) SeedMember(kGroup, zttest::kHost, UserName(i));
  }
  // A user in the form in which StoredMembers returns it: host, slash, name.
  static std::string Member(int i) { return std::string(zttest::kHost) + "/" + UserName(i); }
  // The row key of a user. It is the same in the member list and in the server's list, so one
  // helper serves both.
  static std::string Key(int i) { return std::string(zttest::kHost) + "Users" + UserName(i); }

  // The form opened for the request; the script runs once the start-up has
  // run and must leave it open or closed as it likes. The reply, or "open".
  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmGroupDetails&)>& script) {
    // Made on the first call and then kept, so that several opens in one test go through the same
    // form object.
    if (!form_) form_ = std::make_unique<frmGroupDetails>();
    gParameters = request;
    // Registered before Show, which does not return until the form is closed or hidden; the
    // handler runs inside that call.
    Boxes().ExpectModal("frmGroupDetails", [&](Form& form) {
      zt::ui::AdvanceClock(1);
      // The start-up may have closed the form already; the script then has nothing to work on and
      // is skipped.
      if (form.Loaded()) script(dynamic_cast<frmGroupDetails&>(form));
      // A form left open would keep Show from returning. It is hidden here, so the test fails
      // instead of hanging.
      if (form.Loaded()) {
        ADD_FAILURE() << "the script left the form open";
        closed_by_test_ = true;
        form.Hide();
      }
    });
    // Reset for each open, so that a form left open earlier does not decide this reply. The
    // handler sets it later, during Show.
    closed_by_test_ = false;
    form_->Show(zt::ui::vbModal, &Caller());
    if (closed_by_test_) return "open";
    const std::string reply = gParameters.size() == 1 ? gParameters[0].Value : "<none>";
    gParameters.clear();
    return reply;
  }
  std::string OpenGroup(const std::function<void(frmGroupDetails&)>& script) {
    return Open({{"GroupName", kGroup}}, script);
  }
  // Rows chosen as a person does: a click on the first, Ctrl+click on the
  // others.
  static void ChooseRows(ListView& list, const std::vector<std::string>& keys) {
    // The first click, without Ctrl, replaces an earlier selection and the others add to it, so
    // exactly the rows in `keys` end up chosen.
    for (size_t i = 0; i < keys.size(); ++i) ClickListRow(list, keys[i], 1, false, i == 0 ? 0 : zt::ui::vbCtrlMask);
  }

  std::unique_ptr<frmGroupDetails> form_;
  // Set when the handler had to hide the form itself, in which case gParameters is not read as a
  // reply.
  bool closed_by_test_ = false;
};

TEST_F(GroupDetailsTest, OpensWithTheFirstBatchOfMembersAndOfTheFirstServersUsers) {
  // With the remote user the group has 61 members. A batch is 50, so opening shows 50 and End has
  // to bring the other 11.
  SeedGroupOf(60, 70);
  UserSeeds::SeedUser(zttest::kSecondHost, "remote", "on the second");
  SeedMember(kGroup, zttest::kSecondHost, "remote");
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              EXPECT_EQ(f.mEditState, EditStateLoaded);
              EXPECT_EQ(f.edtGroupName->Text(), kGroup);
              EXPECT_EQ(f.edtComment->Text(), "the sales team");
              EXPECT_EQ(f.lvGrpMembers->Count(), 50);
              // RowsOf joins the key and the columns with "|". A member row names the user with
              // its host, as members may come from several servers; a row of the server's list
              // gives the bare name.
              EXPECT_EQ(RowsOf(*f.lvGrpMembers)[0],
                        Key(0) + "|" + UserName(0) + "@" + zttest::kHost + "|comment 0|" + UserName(0) + "|" + zttest::kHost);
              // 0 while more members wait to be read; after End has read the rest the same call
              // gives -1.
              EXPECT_EQ(EndItemsOf(f.dlvGrpMembers.Get()), 0);
              EXPECT_EQ(f.cboServer->Text(), ServerDisplayText("", zttest::kHost));
              EXPECT_EQ(f.lvSrvUsers->Count(), 50);
              EXPECT_EQ(RowsOf(*f.lvSrvUsers)[1], Key(1) + "|" + UserName(1) + "|comment 1|" + zttest::kHost);
              EXPECT_TRUE(f.lvGrpMembers->MultiSelect());
              // No row is selected after opening, so neither move button has anything to act on.
              EXPECT_FALSE(f.cmdMoveToGrp->Enabled());
              EXPECT_FALSE(f.cmdRemoveFromGrp->Enabled());
              // End reads the rest and lands on the last member.
              PressKey(*f.lvGrpMembers, zt::ui::VK_END);
              EXPECT_EQ(f.lvGrpMembers->Count(), 61);
              EXPECT_EQ(Chosen(*f.lvGrpMembers), std::string("remote@") + zttest::kSecondHost);
              EXPECT_EQ(EndItemsOf(f.dlvGrpMembers.Get()), -1);
              EXPECT_EQ(f.mEditState, EditStateLoaded) << "reading is no change";
              Click(*f.cmdOK);
            }),
            " 0");
}

TEST_F(GroupDetailsTest, ACommentChangedAloneKeepsMembersNotYetScrolledTo) {
  // The form reads 50 of the 120 members, so 70 are unknown to its list when the save runs.
  SeedGroupOf(120, 120);
  // Empties the log after the seeding, so that the checks below see the form's own calls.
  ClearLog();
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              EXPECT_EQ(f.lvGrpMembers->Count(), 50);
              zt::ui::testing::Type(*f.edtComment, " and more");
              EXPECT_EQ(f.mEditState, EditStateModified);
              Click(*f.cmdOK);
            }),
            "-1");
  EXPECT_EQ(StoredMembers(kGroup).size(), 120u);
  // No member is deleted or put. A save that took the 50 rows for the whole membership would have
  // dropped the other 70.
  EXPECT_EQ(Logged("vovor del_groupl"), std::vector<std::string>{});
  EXPECT_EQ(Logged("vovor put_groupl"), std::vector<std::string>{});
}

TEST_F(GroupDetailsTest, RemovingOneAndAddingTwoLeavesExactlyThatMembership) {
  SeedGroupOf(3, 10);
  ClearLog();
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              // From members 0, 1 and 2 the script takes out 1 and moves in 5 and 7. That leaves
              // 0, 2, 5, 7: four rows, with user 5 at index 2.
              ClickListRow(*f.lvGrpMembers, Key(1));
              EXPECT_TRUE(f.cmdRemoveFromGrp->Enabled());
              Click(*f.cmdRemoveFromGrp);
              ChooseRows(*f.lvSrvUsers, {Key(5), Key(7)});
              EXPECT_TRUE(f.cmdMoveToGrp->Enabled());
              Click(*f.cmdMoveToGrp);
              EXPECT_FALSE(f.cmdMoveToGrp->Enabled());
              EXPECT_FALSE(frmGroupDetails::HasSelectedItem(*f.lvSrvUsers)) << "the moved rows are deselected";
              EXPECT_EQ(f.lvSrvUsers->Count(), 10) << "the server list keeps its rows";
              EXPECT_EQ(f.lvGrpMembers->Count(), 4);
              // A row moved in is the row the server would give.
              EXPECT_EQ(RowsOf(*f.lvGrpMembers)[2],
                        Key(5) + "|" + UserName(5) + "@" + zttest::kHost + "|comment 5|" + UserName(5) + "|" + zttest::kHost);
              Click(*f.cmdOK);
            }),
            "-1");
  std::vector<std::string> stored = StoredMembers(kGroup);
  // Sorted, because the order in which the server stores the members is not part of the check.
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{Member(0), Member(2), Member(5), Member(7)}));
  // The difference is written, not the whole list: one delete for user 1 and two puts for users 5
  // and 7. Users 0 and 2 are left alone.
  EXPECT_EQ(Logged("vovor del_groupl").size(), 1u);
  EXPECT_EQ(Logged("vovor put_groupl").size(), 2u);
}

TEST_F(GroupDetailsTest, ARewriteThatFailsPartWayIsToldAndASecondOKCompletesIt) {
  SeedGroupOf(1, 10);
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              ChooseRows(*f.lvSrvUsers, {Key(3), Key(4), Key(5)});
              Click(*f.cmdMoveToGrp);
              // After(1) lets one call through and fails the next. Of users 3, 4 and 5 one is
              // stored before the error, which with member 0 makes the 2 stored members checked
              // below.
              server().SetFault("vovor", 35, zttest::Fault::SystemError().After(1));
              // Answered with Cancel, so the save is given up and the form stays open; Retry would
              // meet the fault again.
              Boxes().ExpectBox("The RPC call failed.\r\no_put_groupl_1: RPC: Remote system error (81002733).",
                                zt::ui::vbRetryCancel + zt::ui::vbCritical, zt::ui::vbCancel);
              Click(*f.cmdOK);
              EXPECT_TRUE(f.Loaded());
              EXPECT_EQ(f.mEditState, EditStateModified) << "the form keeps its edits";
              EXPECT_EQ(StoredMembers(kGroup).size(), 2u);
              server().ClearFaults();
              // The second OK stores what is still missing. The member stored by the first attempt
              // ends up in the group once, not twice.
              Click(*f.cmdOK);
            }),
            "-1");
  std::vector<std::string> stored = StoredMembers(kGroup);
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, (std::vector<std::string>{Member(0), Member(3), Member(4), Member(5)}));
}

TEST_F(GroupDetailsTest, MovingAMemberInAgainAddsNoRowButCountsAsAChange) {
  SeedGroupOf(2, 4);
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              // User 1 is a member already and its row has the same key, so the count stays at 2.
              // The form is still marked as modified, and Cancel asks.
              ClickListRow(*f.lvSrvUsers, Key(1));
              Click(*f.cmdMoveToGrp);
              EXPECT_EQ(f.lvGrpMembers->Count(), 2);
              EXPECT_EQ(f.mEditState, EditStateModified);
              // The question on closing, answered No.
              Boxes().ExpectBox("Do you want to save your changes?", zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo);
              Click(*f.cmdCancel);
            }),
            " 0");
}

TEST_F(GroupDetailsTest, RemovingTheLastMemberDisablesRemove) {
  SeedGroupOf(2, 2);
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              ChooseRows(*f.lvGrpMembers, {Key(0), Key(1)});
              Click(*f.cmdRemoveFromGrp);
              EXPECT_EQ(f.lvGrpMembers->Count(), 0);
              // The selection went with the removed rows, so there is nothing left to remove.
              EXPECT_FALSE(f.cmdRemoveFromGrp->Enabled());
              Click(*f.cmdOK);
            }),
            "-1");
  // An emptied list is saved as such: both members are deleted on the server, and the empty list
  // is not taken for one that was not read.
  EXPECT_EQ(StoredMembers(kGroup), std::vector<std::string>{});
}

TEST_F(GroupDetailsTest, AnotherServerRestartsTheServerListAndTheMembersStay) {
  SeedGroupOf(2, 60);
  UserSeeds::SeedUser(zttest::kSecondHost, "remote", "on the second");
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              // User 40 lies within the first batch of 50, so its row can be clicked without
              // scrolling.
              ClickListRow(*f.lvSrvUsers, Key(40));
              Click(*f.cmdMoveToGrp);
              PressKey(*f.cboServer, zt::ui::VK_DOWN);
              EXPECT_EQ(RowsOf(*f.lvSrvUsers), std::vector<std::string>{std::string(zttest::kSecondHost) +
                                                                         "Usersremote|remote|on the second|" +
                                                                         zttest::kSecondHost});
              // The one user of the second server is its whole list, so no more rows are asked
              // for.
              EXPECT_EQ(EndItemsOf(f.dlvSrvUsers.Get()), -1);
              // The member list belongs to the group and not to the chosen server: the two seeded
              // members and user 40 from the first host are still there.
              EXPECT_EQ(f.lvGrpMembers->Count(), 3);
              // A server gone meanwhile: its list stays as it was, and asks for no more.
              DropServer(zttest::kOfflineHost);
              gServersViewValid = true;
              PressKey(*f.cboServer, zt::ui::VK_DOWN);
              EXPECT_EQ(f.cboServer->Text(), ServerDisplayText("", zttest::kOfflineHost));
              EXPECT_EQ(f.lvSrvUsers->Count(), 1);
              EXPECT_EQ(EndItemsOf(f.dlvSrvUsers.Get()), -1);
              // User 40 was moved in and not saved, so Cancel asks; No discards the move.
              Boxes().ExpectBox("Do you want to save your changes?", zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo);
              Click(*f.cmdCancel);
            }),
            " 0");
}

TEST_F(GroupDetailsTest, ANewGroupsNameIsConfirmedRefusedWhenTakenOrEmpty) {
  SeedGroupOf(1, 3);
  // One name typed for a new group: the box that Enter has to raise (nullptr: none), the button
  // that answers it and the state the form is in afterwards.
  struct Case {
    const char* name;
    std::string typed;
    const char* box;
    int answer;
    EditState state;
  };
  for (const Case& c : {Case{"free", "new", nullptr, 0, EditStateNew},
                        Case{"taken, Yes", kGroup, "The group exists already. Do you want to see it?", vbYes, EditStateLoaded},
                        Case{"taken, No", kGroup, "The group exists already. Do you want to see it?", vbNo, EditStateNewKey},
                        Case{"empty", "", "Field 'Group name' cannot be empty.", zt::ui::vbOK, EditStateNewKey}}) {
    SCOPED_TRACE(c.name);
    Open({{"New", ""}}, [&](frmGroupDetails& f) {
      // The cases share one form object, so this also checks that nothing of the case before is
      // left over.
      EXPECT_EQ(f.mEditState, EditStateNewKey);
      EXPECT_EQ(f.lvGrpMembers->Count(), 0);
      zt::ui::testing::Type(*f.edtGroupName, c.typed);
      // The answer decides the style: vbOK belongs to the refusal of an empty name, Yes and No to
      // the question about a group that exists.
      if (c.box) Boxes().ExpectBox(c.box, c.answer == zt::ui::vbOK ? vbExclamation : zt::ui::vbYesNo + zt::ui::vbQuestion, c.answer);
      PressKey(*f.edtGroupName, zt::ui::VK_RETURN);
      EXPECT_EQ(f.mEditState, c.state);
      // Yes loads the existing group with its one member; the other three cases leave the list
      // empty.
      EXPECT_EQ(f.lvGrpMembers->Count(), c.state == EditStateLoaded ? 1 : 0);
      // Just the accepted new name counts as something to save. In the other states Cancel closes
      // without a question, so none is expected.
      if (c.state == EditStateNew)
        Boxes().ExpectBox("Do you want to save your changes?", zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo);
      Click(*f.cmdCancel);
      EXPECT_FALSE(f.Loaded());
    });
  }
  // A free name, a member moved in and a comment: stored with its member.
  EXPECT_EQ(Open({{"New", ""}}, [&](frmGroupDetails& f) {
              zt::ui::testing::Type(*f.edtGroupName, "fresh");
              PressKey(*f.edtGroupName, zt::ui::VK_RETURN);
              ClickListRow(*f.lvSrvUsers, Key(2));
              Click(*f.cmdMoveToGrp);
              // Scrolling the new group's list reads nothing that could drop the row.
              PressKey(*f.lvGrpMembers, zt::ui::VK_END);
              EXPECT_EQ(f.lvGrpMembers->Count(), 1);
              Boxes().ExpectBox(kEmptyComment, vbExclamation, zt::ui::vbOK);
              // The first OK is refused for the missing comment and puts the focus on that field.
              // The name and the moved row are kept, so the second OK saves them.
              Click(*f.cmdOK);
              EXPECT_EQ(f.ActiveControl(), f.edtComment);
              zt::ui::testing::Type(*f.edtComment, "fresh people");
              Click(*f.cmdOK);
            }),
            "-1");
  EXPECT_EQ(StoredMembers("fresh"), std::vector<std::string>{Member(2)});
}

TEST_F(GroupDetailsTest, AnEmptyCommentIsRefusedAndNothingIsStored) {
  SeedGroupOf(1, 3);
  ClearLog();
  EXPECT_EQ(OpenGroup([&](frmGroupDetails& f) {
              f.edtComment->SelStart(0);
              // The length is given in bytes, which equals the number of characters for the seeded
              // comment.
              f.edtComment->SelLength(static_cast<int>(f.edtComment->Text().size()));
              PressKey(*f.edtComment, zt::ui::VK_DELETE);
              EXPECT_EQ(f.edtComment->Text(), "");
              Boxes().ExpectBox(kEmptyComment, vbExclamation, zt::ui::vbOK);
              Click(*f.cmdOK);
              EXPECT_TRUE(f.Loaded());
              // The emptied comment still counts as a change, so Cancel asks; No drops it and the
              // reply is " 0".
              Boxes().ExpectBox("Do you want to save your changes?", zt::ui::vbYesNoCancel + zt::ui::vbQuestion, vbNo);
              Click(*f.cmdCancel);
            }),
            " 0");
  // The group was written neither by the refused OK nor on closing.
  EXPECT_EQ(Logged("vovor put_group"), std::vector<std::string>{});
}

}  // namespace
}  // namespace zt::admin::gui::testing
