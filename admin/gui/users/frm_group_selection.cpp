/*
 * Lets another form pick one group from a list that is read in batches. StartUp restarts the list
 * and preselects the group named in gParameters, GroupsListViewFill appends rows from mGroupsView,
 * which keeps the position between batches, and HandBack overwrites gParameters with the answer.
 */
#include "admin/gui/users/frm_group_selection.h"

#include "admin/gui/listview/list_rows.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/loader_control.h"
#include "platform/ui/forms/err.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::com::ComPtr;

}  // namespace

frmGroupSelection& GroupSelection() {
  // Created at the first call and kept until the program ends, so every caller gets the same form
  // with its state.
  static frmGroupSelection form;
  return form;
}

void frmGroupSelection::Design() {
  Caption("Group Selection");
  Move(0, 0, 7035, 3600);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  lvGroups = DesignList("lvGroups", {60, 120, 6795, 2630});
  DesignButtons({60, 2820, 1215, 375}, {4440, 2820, 2475, 375});
}

void frmGroupSelection::ListColumns() {
  SetColumns({{"GroupName", "GroupView", "GroupName"}, {"GroupComment", "GroupView", "GroupComment"}});
}

void frmGroupSelection::GroupsListViewFill(std::int32_t count) {
  ShowBusyPointer();
  RunTrapped([&] {
    LoaderFill fill(*loader_.Get(), count);
    // No view means a new reading, so the list is started over; with one, the batch continues
    // below the rows shown.
    if (!mGroupsView) Step([&] { StartList(); });
    FillBatch<IGroupsView, IGroup>(
        fill, mGroupsView,
        [] { return Object<IGroupsView>(Object<IGroups>(&Root(), &IAdministrator::get_Groups).Get(), &IGroups::get_CreateView); },
        &IGroupsView::get_GetFirst, &IGroupsView::get_GetNext, [&](IGroup* group) {
          const std::string name = TextProperty(group, &IGroup::get_GroupName);
          AppendRow(*lvGroups, {name, name, {TextProperty(group, &IGroup::get_Comment)}, "", "Group"});
          return true;
        });
  });
  ShowDefaultPointer();
}

void frmGroupSelection::StartUp() {
  RunTrapped([&] { Step([&] { RestartList(); }); });
  SetEditState(kSelectionLoaded);
  // Without a second pair, or with one of another key, nothing is preselected.
  if (gParameters.size() < 2 || gParameters[1].Key != "GroupName") return;
  // Only among the rows read so far; a group further down is not found.
  if (ListItem* row = lvGroups->FindItem(gParameters[1].Value)) {
    lvGroups->SelectedItem(row);
    row->EnsureVisible();
  }
  // The preselected row is chosen as a click would choose it.
  EnableOK();
}

void frmGroupSelection::HandBack() {
  ListItem* row = ChosenRow();
  // Two empty pairs replace the whole request, so none of its values can be read as part of the
  // answer.
  gParameters.assign(2, {});
  gParameters[0] = {"Refresh", mRefresh ? "-1" : "0"};
  // An empty name tells the caller that no group was chosen.
  gParameters[1] = {"GroupName", row ? row->Text() : ""};
}

}  // namespace zt::admin::gui
