// The gateway user dialog: one mail address of a gateway address (the key)
// and the extension the server matches its mail to. The main window opens
// it with ("GatewayUser", mail address) or ("New", ...), then
// ("GatewayAddress", the gateway address's name).
#ifndef ZT_ADMIN_GUI_USERS_FRM_GATEWAY_USER_H
#define ZT_ADMIN_GUI_USERS_FRM_GATEWAY_USER_H

#include <string>

#include "admin/gui/shell/details_form.h"
#include "admin/model/interfaces/gateway_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"

namespace zt::admin::gui {

inline constexpr int kMailAddressChars = 80;
// Installations before interface version 7 keep 10 characters of extension.
inline constexpr int kShortExtensionChars = 10;
inline constexpr int kExtensionChars = 20;

class frmGatewayUser : public DetailsForm {
 public:
  frmGatewayUser();

  zt::ui::Label* lblMailAddress = nullptr;
  zt::ui::TextBox* edtMailAddress = nullptr;
  zt::ui::Label* lblExtension = nullptr;
  zt::ui::TextBox* edtExtension = nullptr;

  // Set once, when the form object is first loaded.
  bool ExtensionShort = false;

 protected:
  void Design() override;
  void Form_Initialize() override;
  void Form_Unload(int& Cancel) override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void AddObject() override;
  Parents ResolveParents() override;

 private:
  zt::com::ComPtr<IGatewayUsers> GatewayUsers();

  std::string mGatewayAddressName;
  zt::com::ComPtr<IGatewayAddress> mGatewayAddress;
  zt::com::ComPtr<IGatewayUser> mGatewayUser;
};

}  // namespace zt::admin::gui

#endif
