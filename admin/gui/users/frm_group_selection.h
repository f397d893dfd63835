// The group selection: one group of the installation, or no group, for
// another form. The find dialog searches its list under "FGROUPSELECTION"
// and asks GroupsListViewFill for further rows.
#ifndef ZT_ADMIN_GUI_USERS_FRM_GROUP_SELECTION_H
#define ZT_ADMIN_GUI_USERS_FRM_GROUP_SELECTION_H

#include <cstdint>

#include "admin/gui/users/selection_form.h"
#include "admin/model/interfaces/group_interfaces.h"

namespace zt::admin::gui {

inline constexpr const char* kFindGroupSelection = "FGROUPSELECTION";

class frmGroupSelection : public SelectionForm {
 public:
  frmGroupSelection() : SelectionForm("frmGroupSelection", kFindGroupSelection) {}

  zt::ui::ListView* lvGroups = nullptr;
  IDynamicLoad* dlvGroups() const { return Loader(); }

  // Appends the next batch of at most `count` groups (0: all that remain);
  // errors are reported.
  void GroupsListViewFill(std::int32_t count);

 protected:
  void Design() override;
  void ListColumns() override;
  void FillList(std::int32_t count) override { GroupsListViewFill(count); }
  void StartUp() override;
  void HandBack() override;
  void ReleaseView() override { mGroupsView.Reset(); }

 private:
  zt::com::ComPtr<IGroupsView> mGroupsView;
};

// The program's one group selection.
frmGroupSelection& GroupSelection();

}  // namespace zt::admin::gui

#endif
