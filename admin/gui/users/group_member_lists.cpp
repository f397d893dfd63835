// The group details' two lists: the group's members and a user server's
// users, their batches, "<<" and ">>", and the rewrite of the stored
// membership from the member list.
#include <map>
#include <utility>

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/loader_control.h"
#include "admin/gui/shell/column_widths.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/users/frm_group_details.h"
#include "admin/gui/users/selection_reading.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

constexpr int kLoaderRequest = 1;

// Takes pairs of a header's label name and a column width's name, so the number of entries must be
// even: six entries make three columns.
void AddColumns(ListView& list, std::initializer_list<const char*> headers_and_widths) {
  list.ClearColumns();
  for (auto it = headers_and_widths.begin(); it != headers_and_widths.end(); it += 2)
    list.AddColumn(-1, {}, Label(*it), ColumnWidthOf("UserView", *(it + 1)));
}

}  // namespace

// Joins host and user, so "SRV1" and "ANNA" give "SRV1UsersANNA". The host keeps users of the same
// name on two servers apart. Both lists and RewriteMembers must build their keys here, as members
// are matched by comparing these keys.
std::string frmGroupDetails::MemberKey(const std::string& host_name, const std::string& user_name) {
  return host_name + "Users" + user_name;
}

bool frmGroupDetails::HasSelectedItem(const ListView& list) {
  for (int i = 1; i <= list.Count(); ++i)
    if (list.Item(i).Selected()) return true;
  return false;
}

void frmGroupDetails::DesignMemberLists() {
  lblMembers = Add<zt::ui::Label>("lblMembers", {180, 750, 1800, 210}, fraGeneralData);
  lblMembers->Caption("Members:");
  lvGrpMembers = Add<ListView>("lvGrpMembers", {180, 960, 3255, 2630}, fraGeneralData);
  lblServer = Add<zt::ui::Label>("lblServer", {4080, 750, 1800, 210}, fraGeneralData);
  lblServer->Caption("Server:");
  cboServer = Add<ComboBox>("cboServer", {4080, 960, 3255, 315}, fraGeneralData);
  cboServer->Style(vbComboDropdownList);
  // Another server's users; not a change of the group.
  cboServer->Click = [this] {
    if (mFilling) return;
    // Dropping the view makes the fill below clear the list and start with the new server's first
    // user; otherwise it would continue in the previous server's view.
    mUsersView.Reset();
    SrvUsersListViewFill(ChosenHost(), kItemsLoadCount);
  };
  lvSrvUsers = Add<ListView>("lvSrvUsers", {4080, 1305, 3255, 2280}, fraGeneralData);
  Picture1 = Add<PictureBox>("Picture1", {3540, 1740, 435, 885}, fraGeneralData);
  Picture1->BorderStyle(0);
  cmdMoveToGrp = Add<CommandButton>("cmdMoveToGrp", {0, 0, 435, 360}, Picture1);
  cmdMoveToGrp->Caption("<<");
  cmdMoveToGrp->Click = [this] { MoveToGroup(); };
  cmdRemoveFromGrp = Add<CommandButton>("cmdRemoveFromGrp", {0, 480, 435, 360}, Picture1);
  cmdRemoveFromGrp->Caption(">>");
  cmdRemoveFromGrp->Click = [this] { RemoveFromGroup(); };

  // One list with the loader, button, move and fill that belong to it, so that both lists get the
  // same handlers. The loader is held as a pointer to the member because BindLoaderControl binds
  // it later, in the column routines; the handler reads it when the key arrives.
  struct Side {
    ListView* list;
    ComPtr<IDynamicLoad>* loader;
    CommandButton* button;
    void (frmGroupDetails::*act)();
    std::function<void(std::int32_t)> fill;
  };
  for (const Side& side :
       {Side{lvGrpMembers, &dlvGrpMembers, cmdRemoveFromGrp, &frmGroupDetails::RemoveFromGroup,
             [this](std::int32_t count) { MembersListViewFill(count); }},
        Side{lvSrvUsers, &dlvSrvUsers, cmdMoveToGrp, &frmGroupDetails::MoveToGroup,
             [this](std::int32_t count) { SrvUsersListViewFill(ChosenHost(), count); }}}) {
    ListView* list = side.list;
    list->MultiSelect(true);
    list->HideSelection(false);
    list->FullRowSelect(true);
    // Captures side by value, since the loop's array is gone by the time the handler runs.
    list->KeyDown = [this, side](int& KeyCode, int) {
      if (KeyCode == kLoaderRequest) LoadRequest(*side.list, *side.loader->Get(), side.fill);
    };
    list->ItemClick = [side](ListItem&) { side.button->Enabled(true); };
    // A click can also leave no row selected, so the button follows the whole selection here,
    // while ItemClick just enables it.
    list->Click = [side] { side.button->Enabled(HasSelectedItem(*side.list)); };
    list->DblClick = [this, side] { (this->*side.act)(); };
  }
}

void frmGroupDetails::MemberListColumns() {
  // The third column repeats the bare user name because the first shows it joined with the host.
  // RewriteMembers reads the name from there, as sub-item 2.
  AddColumns(*lvGrpMembers, {"UserName", "MemberName", "UserComment", "UserComment", "UserName", "MemberName"});
  BindLoaderControl(dlvGrpMembers, *lvGrpMembers);
  lvGrpMembers->Icons = imlIcons;
  lvGrpMembers->SmallIcons = imlIcons;
  lvGrpMembers->View(lvwReport);
}

void frmGroupDetails::SrvUserListColumns() {
  AddColumns(*lvSrvUsers, {"UserName", "MemberName", "UserComment", "UserComment"});
  BindLoaderControl(dlvSrvUsers, *lvSrvUsers);
  lvSrvUsers->Icons = imlIcons;
  lvSrvUsers->SmallIcons = imlIcons;
  lvSrvUsers->View(lvwReport);
}

std::string frmGroupDetails::ChosenHost() const { return GetBracketText(cboServer->Text()); }

void frmGroupDetails::LoadRequest(ListView& list, IDynamicLoad& loader,
                                  const std::function<void(std::int32_t)>& fill) {
  LONG items = 0;
  // If the loader can't tell how many rows it wants, nothing is filled; going on with the initial
  // 0 would load all the rest.
  if (!RunTrapped([&] { Step([&] { CheckHresult(loader.get_ItemsToLoad(&items)); }); })) return;
  fill(items);
  // A request for 0 items means all that remain, after which the last row becomes the selected
  // one.
  if (items == 0 && list.Count() > 0) list.SelectedItem(&list.Item(list.Count()));
}

void frmGroupDetails::MembersListViewFill(std::int32_t count) {
  ShowBusyPointer();
  RunTrapped([&] {
    LoaderFill fill(*dlvGrpMembers.Get(), count);
    if (!mMembersView) {
      // A group not stored has no members to read; the rows moved in stay.
      if (!mGroup || StepValue<bool>([&] { return ObjectIsNew(); })) return fill.SetEnd(kNoMoreItems);
      // Reached only without a view, that is for the first batch; later batches append to the rows
      // shown.
      Step([&] { lvGrpMembers->Clear(); });
    }
    FillBatch<IMembersView, IUser>(
        fill, mMembersView,
        [&] { return Object<IMembersView>(Object<IMembers>(mGroup.Get(), &IGroup::get_Members).Get(), &IMembers::get_CreateView); },
        &IMembersView::get_GetFirst, &IMembersView::get_GetNext, [&](IUser* user) {
          const std::string name = TextProperty(user, &IUser::get_UserName);
          const std::string host = HostNameOf(Object<IServer>(user, &IUser::get_Server).Get());
          AppendRow(*lvGrpMembers, {MemberKey(host, name), UserAtHost(user), {TextProperty(user, &IUser::get_Comment), name},
                                    host, "User"});
          return true;
        });
  });
  ShowDefaultPointer();
}

void frmGroupDetails::SrvUsersListViewFill(const std::string& host_name, std::int32_t count) {
  ShowBusyPointer();
  RunTrapped([&] {
    LoaderFill fill(*dlvSrvUsers.Get(), count);
    ComPtr<IServer> server;
    if (!host_name.empty()) Step([&] { server = StoredServer(host_name); });
    // Nothing to read: the rows shown stay, and nobody asks for more.
    if (!server) return fill.SetEnd(kNoMoreItems);
    // Read once for the batch and from the server object, as the member list does, so that a user
    // gets the same key in both lists.
    const std::string host = StepValue<std::string>([&] { return HostNameOf(server.Get()); });
    // Clearing waits until the server is found, so a failed lookup leaves the old rows in place.
    if (!mUsersView) Step([&] { lvSrvUsers->Clear(); });
    FillBatch<IUsersView, IUser>(
        fill, mUsersView,
        [&] { return Object<IUsersView>(Object<IUsers>(server.Get(), &IServer::get_Users).Get(), &IUsers::get_CreateView); },
        &IUsersView::get_GetFirst, &IUsersView::get_GetNext, [&](IUser* user) {
          const std::string name = TextProperty(user, &IUser::get_UserName);
          AppendRow(*lvSrvUsers, {MemberKey(host, name), name, {TextProperty(user, &IUser::get_Comment)}, host, "User"});
          return true;
        });
  });
  ShowDefaultPointer();
}

void frmGroupDetails::AddMemberRow(const ListItem& server_row) {
  // A member already: the list keeps one row of it.
  for (int i = 1; i <= lvGrpMembers->Count(); ++i)
    if (lvGrpMembers->Item(i).Key() == server_row.Key()) return;
  // Must lay the row out as MembersListViewFill does: user "ANNA" with tag "SRV1" becomes the text
  // "ANNA@SRV1", with the comment as sub-item 1 and the bare name as sub-item 2.
  AppendRow(*lvGrpMembers, {server_row.Key(), server_row.Text() + "@" + server_row.Tag,
                            {server_row.SubItems(1), server_row.Text()}, server_row.Tag, "User"});
}

void frmGroupDetails::MoveToGroup() {
  // Kept outside the trapped block so that rows moved before an error still mark the group as
  // modified.
  bool moved = false;
  RunTrapped([&] {
    for (int i = 1; i <= lvSrvUsers->Count(); ++i) {
      ListItem& row = lvSrvUsers->Item(i);
      if (!row.Selected()) continue;
      Step([&] { AddMemberRow(row); });
      // The row stays in the server's list and just loses its selection, even if the user was a
      // member already; that case counts as moved too.
      row.Selected(false);
      moved = true;
    }
  });
  if (!moved) return;
  cmdMoveToGrp->Enabled(false);
  MarkModified(*lvSrvUsers);
}

void frmGroupDetails::RemoveFromGroup() {
  bool removed = false;
  // Runs from the end because a removal shifts the rows after it: with row 3 of 5 removed, rows 4
  // and 5 move up, but both have been visited.
  for (int i = lvGrpMembers->Count(); i >= 1; --i) {
    if (!lvGrpMembers->Item(i).Selected()) continue;
    lvGrpMembers->Remove(i);
    removed = true;
  }
  if (!removed) return;
  if (lvGrpMembers->Count() == 0) {
    cmdRemoveFromGrp->Enabled(false);
  } else if (ListItem* current = lvGrpMembers->SelectedItem()) {
    // Selects the list's current row, if it has one, so that the button, still enabled, has a row
    // to act on.
    current->Selected(true);
  }
  MarkModified(*lvGrpMembers);
}

// Brings the stored membership in line with the list by writing only the differences: with A and B
// stored and B and C listed, A is removed, C is added and B is left alone. A stored member without
// a row is removed, so the list must hold all batches before this runs.
void frmGroupDetails::RewriteMembers() {
  ComPtr<IMembers> members = StepValue<ComPtr<IMembers>>([&] { return Object<IMembers>(mGroup.Get(), &IGroup::get_Members); });
  // The stored members by their row keys, read whole from a fresh view.
  std::map<std::string, ComPtr<IUser>> stored;
  Step([&] {
    // Emptied inside the step, so that a repeated run of it would not keep entries from a
    // broken-off read.
    stored.clear();
    // A view of its own leaves the reading position of mMembersView, which the list's batches
    // depend on, untouched.
    ComPtr<IMembersView> view = Object<IMembersView>(members.Get(), &IMembers::get_CreateView);
    for (ComPtr<IUser> user = Object<IUser>(view.Get(), &IMembersView::get_GetFirst); user;
         user = Object<IUser>(view.Get(), &IMembersView::get_GetNext))
      stored[MemberKey(HostNameOf(Object<IServer>(user.Get(), &IUser::get_Server).Get()),
                       TextProperty(user.Get(), &IUser::get_UserName))] = user;
  });
  // The membership wanted: each row's host (its tag) and user (sub-item 2).
  std::map<std::string, std::pair<std::string, std::string>> wanted;
  for (int i = 1; i <= lvGrpMembers->Count(); ++i) {
    const ListItem& row = lvGrpMembers->Item(i);
    wanted[row.Key()] = {row.Tag, row.SubItems(2)};
  }
  // Removals start only after the view has been read to its end, so they don't change the
  // membership while it is being walked.
  for (const auto& [key, user] : stored)
    if (!wanted.count(key)) Step([&] { CheckHresult(members->Remove(user.Get())); });
  for (const auto& [key, member] : wanted) {
    if (stored.count(key)) continue;
    // The row holds just text, so the user object that Add needs is looked up by host and name.
    Step([&] { CheckHresult(members->Add(UserOfHost(member.first, member.second).Get())); });
  }
}

}  // namespace zt::admin::gui
