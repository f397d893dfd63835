/*
 * Edits a group's comment and members, as overrides of DetailsForm. FetchObject puts the group
 * into mGroup and ObjectFound has the loader read the first members; ClearFields fills the server
 * choice and the list of that server's users. The two views keep the reading positions between
 * batches and are reset where a list has to start over. A save passes through BeforeWrite, which
 * completes the member list, before AddObject stores the group and calls RewriteMembers.
 */
#include "admin/gui/users/frm_group_details.h"

#include "admin/gui/images/pictures.h"
#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/loader_control.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/users/user_servers_combo.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr DetailsKeys kGroupKeys{"GroupName", "GroupNotExist", "GroupExist", kFilterNoBrackets};

}  // namespace

frmGroupDetails::frmGroupDetails() : DetailsForm("frmGroupDetails", kGroupKeys) {}

void frmGroupDetails::Design() {
  Caption("Group Details");
  Move(0, 0, 7770, 5400);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  imlIcons = Add<ImageList>("imlIcons", {});
  AddPictures(*imlIcons, {"User"});
  fraGroup = Add<Frame>("fraGroup", {120, 60, 7515, 735});
  fraGroup->Caption("Group");
  lblGroupName = Add<zt::ui::Label>("lblGroupName", {180, 315, 1320, 285}, fraGroup);
  lblGroupName->Caption("Group Name:");
  edtGroupName = AddKeyField("edtGroupName", {1560, 270, 1560, 315}, *lblGroupName, fraGroup);
  fraGeneralData = Add<Frame>("fraGeneralData", {120, 855, 7515, 3780});
  fraGeneralData->Caption("General Data");
  SetFieldContainer(*fraGeneralData);
  lblComment = Add<zt::ui::Label>("lblComment", {180, 345, 1320, 285}, fraGeneralData);
  lblComment->Caption("Comment:");
  edtComment = Add<TextBox>("edtComment", {1560, 300, 4200, 315}, fraGeneralData);
  // The filter gets the same constant as InitFieldLimits gives the control, so both stop at 30
  // characters.
  edtComment->KeyPress = [this](int& KeyAscii) { FilterKeyPress(*edtComment, kFilterAny, kGroupCommentChars, KeyAscii); };
  Track(*edtComment);
  DesignMemberLists();
  AddFormButtons({120, 4710, 7515, 555});
}

void frmGroupDetails::Form_Load() {
  DetailsForm::Form_Load();
  // Each list's columns are a step of their own, so a repeat after an error concerns that list
  // alone.
  RunTrapped([&] {
    Step([&] { MemberListColumns(); });
    Step([&] { SrvUserListColumns(); });
  });
}

void frmGroupDetails::Form_Unload(int& Cancel) {
  DetailsForm::Form_Unload(Cancel);
  // The lists go with the form; so do the views they were read from.
  mMembersView.Reset();
  mUsersView.Reset();
}

void frmGroupDetails::InitFieldLimits() {
  edtGroupName->MaxLength(kGroupNameChars);
  edtComment->MaxLength(kGroupCommentChars);
}

bool frmGroupDetails::ClearFields() {
  edtComment->Text("");
  SERVERComboFill(*cboServer);
  // Index 0 exists only in a filled list; with no server the choice stays unset.
  if (cboServer->ListCount() > 0) cboServer->ListIndex(0);
  // With the view gone the fill starts at the first user of the chosen server instead of
  // continuing after the last row read.
  mUsersView.Reset();
  SrvUsersListViewFill(ChosenHost(), kItemsLoadCount);
  return true;
}

bool frmGroupDetails::DataRead() {
  edtGroupName->Text(Trim(TextProperty(mGroup.Get(), &IGroup::get_GroupName)));
  edtComment->Text(Trim(TextProperty(mGroup.Get(), &IGroup::get_Comment)));
  return true;
}

bool frmGroupDetails::DataWrite() {
  OwnedBstr comment(BstrFromUtf8(Trim(edtComment->Text())));
  CheckHresult(mGroup->put_Comment(comment.b));
  return true;
}

bool frmGroupDetails::ValidateFields() {
  // The comment is mandatory: FieldIsEmpty gets the message for an empty one, and its true result
  // becomes a failed validation.
  return !FieldIsEmpty(*edtComment, EmptyFieldMessage(*lblComment));
}

void frmGroupDetails::CTRLSetFocus() { SetFocusAndSelect(*edtComment); }

void frmGroupDetails::ApplyCapabilities() {
  // Each button works on the selection of one list and is disabled while that list has none,
  // whatever is selected in the other.
  cmdRemoveFromGrp->Enabled(HasSelectedItem(*lvGrpMembers));
  cmdMoveToGrp->Enabled(HasSelectedItem(*lvSrvUsers));
}

bool frmGroupDetails::FetchObject(const std::string& key) {
  ComPtr<IGroups> groups = Object<IGroups>(&Root(), &IAdministrator::get_Groups);
  OwnedBstr name(BstrFromUtf8(key));
  // A failing lookup then leaves no group at all, not the one of the previous key.
  mGroup.Reset();
  CheckHresult(groups->get_Item(name.b, mGroup.Put()));
  return static_cast<bool>(mGroup);
}

bool frmGroupDetails::ObjectIsNew() { return Value<LONG>(mGroup.Get(), &IGroup::get_IsNew) != 0; }

void frmGroupDetails::ReleaseObject() { mGroup.Reset(); }

void frmGroupDetails::ObjectFound() {
  // The member list starts over with the group's first batch.
  mMembersView.Reset();
  CheckHresult(dlvGrpMembers->LoadData());
}

bool frmGroupDetails::BeforeWrite(int mode) {
  (void)mode;
  // The rewrite takes the member list as the membership: the members not
  // yet scrolled to are read first, or the save would drop them.
  if (!mMembersView) return true;
  LONG end = 0;
  CheckHresult(dlvGrpMembers->get_EndItems(&end));
  if (end == 0) MembersListViewFill(0);
  // Asked a second time because MembersListViewFill reports its errors and returns nothing. If the
  // end is still not reached, the reading broke off, and the result is false so that a partial
  // list is not taken for the membership.
  CheckHresult(dlvGrpMembers->get_EndItems(&end));
  return end != 0;
}

void frmGroupDetails::AddObject() {
  ComPtr<IGroups> groups = Object<IGroups>(&Root(), &IAdministrator::get_Groups);
  // Stored first: a group's members can be changed only once it exists.
  Step([&] { CheckHresult(groups->Add(mGroup.Get())); });
  RewriteMembers();
  // The group is added again once its members are rewritten. As a step of its own, a repeat of it
  // runs neither the first Add nor the rewrite again.
  Step([&] { CheckHresult(groups->Add(mGroup.Get())); });
}

}  // namespace zt::admin::gui
