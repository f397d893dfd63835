// The user selection: one user of one user server, or no user, for a user
// field of another form. The find dialog searches its list under
// "FUSERSELECTION" and asks UsersListViewFill for further rows.
#ifndef ZT_ADMIN_GUI_USERS_FRM_USER_SELECTION_H
#define ZT_ADMIN_GUI_USERS_FRM_USER_SELECTION_H

#include <cstdint>
#include <string>

#include "admin/gui/users/selection_form.h"
#include "admin/model/interfaces/user_interfaces.h"

namespace zt::admin::gui {

inline constexpr const char* kFindUserSelection = "FUSERSELECTION";

class frmUserSelection : public SelectionForm {
 public:
  frmUserSelection() : SelectionForm("frmUserSelection", kFindUserSelection) {}

  zt::ui::Label* lblServer = nullptr;
  zt::ui::ComboBox* cboServer = nullptr;
  zt::ui::ListView* lvUsers = nullptr;
  IDynamicLoad* dlvUsers() const { return Loader(); }

  // Appends the next batch of at most `count` users of the chosen server
  // (0: all that remain); errors are reported.
  void UsersListViewFill(std::int32_t count);

 protected:
  void Design() override;
  void ListColumns() override;
  void FillList(std::int32_t count) override { UsersListViewFill(count); }
  void StartUp() override;
  void HandBack() override;
  void ReleaseView() override { mUsersView.Reset(); }
  void ArrangeControls(int state) override;

 private:
  void ReloadUserList();
  void Server_Click();

  std::string mHostName;
  zt::com::ComPtr<IUsersView> mUsersView;
};

// The program's one user selection.
frmUserSelection& UserSelection();

}  // namespace zt::admin::gui

#endif
