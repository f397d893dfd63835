// The group details: a group's name, comment and members. The members are
// edited in two lists, the group's on the left and a user server's users on
// the right, each read in batches through its own loader control; the
// stored membership changes only when the form saves.
#ifndef ZT_ADMIN_GUI_USERS_FRM_GROUP_DETAILS_H
#define ZT_ADMIN_GUI_USERS_FRM_GROUP_DETAILS_H

#include <cstdint>
#include <string>

#include "admin/gui/shell/details_form.h"
#include "admin/loadctl/dynload_interface.h"
#include "admin/model/interfaces/group_interfaces.h"
#include "admin/model/interfaces/member_interfaces.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/forms/list_view.h"

namespace zt::admin::gui {

inline constexpr int kGroupNameChars = 10;
inline constexpr int kGroupCommentChars = 30;

class frmGroupDetails : public DetailsForm {
 public:
  frmGroupDetails();

  zt::ui::Frame* fraGroup = nullptr;
  zt::ui::Label* lblGroupName = nullptr;
  zt::ui::TextBox* edtGroupName = nullptr;
  zt::ui::Frame* fraGeneralData = nullptr;
  zt::ui::Label* lblComment = nullptr;
  zt::ui::TextBox* edtComment = nullptr;
  zt::ui::Label* lblMembers = nullptr;
  zt::ui::ListView* lvGrpMembers = nullptr;
  zt::ui::Label* lblServer = nullptr;
  zt::ui::ComboBox* cboServer = nullptr;
  zt::ui::ListView* lvSrvUsers = nullptr;
  zt::ui::PictureBox* Picture1 = nullptr;
  zt::ui::CommandButton* cmdMoveToGrp = nullptr;
  zt::ui::CommandButton* cmdRemoveFromGrp = nullptr;
  zt::ui::ImageList* imlIcons = nullptr;
  zt::com::ComPtr<IDynamicLoad> dlvGrpMembers;
  zt::com::ComPtr<IDynamicLoad> dlvSrvUsers;

  // A user's row key in both lists: host & "Users" & user.
  static std::string MemberKey(const std::string& host_name, const std::string& user_name);
  static bool HasSelectedItem(const zt::ui::ListView& list);

  // The next batch of the group's members, of the server's users (count 0:
  // all that remain); errors are reported.
  void MembersListViewFill(std::int32_t count);
  void SrvUsersListViewFill(const std::string& host_name, std::int32_t count);
  // "<<" and ">>": every selected row copied in, removed.
  void MoveToGroup();
  void RemoveFromGroup();

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_Unload(int& Cancel) override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  void ApplyCapabilities() override;
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void ObjectFound() override;
  bool BeforeWrite(int mode) override;
  void AddObject() override;

 private:
  void DesignMemberLists();
  void MemberListColumns();
  void SrvUserListColumns();
  void AddMemberRow(const zt::ui::ListItem& server_row);
  // The stored membership made the member list's: the removed removed, the
  // added added, each a step of its own.
  void RewriteMembers();
  // The loader's request of the list: key code 1, with ItemsToLoad rows;
  // for all rows the last one becomes the selected row.
  void LoadRequest(zt::ui::ListView& list, IDynamicLoad& loader, const std::function<void(std::int32_t)>& fill);
  std::string ChosenHost() const;

  zt::com::ComPtr<IGroup> mGroup;
  zt::com::ComPtr<IMembersView> mMembersView;
  zt::com::ComPtr<IUsersView> mUsersView;
};

}  // namespace zt::admin::gui

#endif
