// The server details dialog: one server host of the installation with its
// roles, comment and net type and, for a local user server that answers,
// its dispatch settings, debug level and version range; it creates new
// servers too. Request: ("HostName", host) or ("New", anything); reply
// ("Refresh", "-1" or " 0").
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_SERVER_DETAILS_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_SERVER_DETAILS_H

#include <string>

#include "admin/gui/shell/details_form.h"
#include "admin/model/interfaces/server_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

// The pages of tabDetails, counted from 0.
inline constexpr int kServerPageGeneral = 0;
inline constexpr int kServerPageDispatch = 1;
inline constexpr int kServerPageDebug = 2;

class frmServerDetails : public DetailsForm {
 public:
  frmServerDetails();

  zt::ui::Frame* fraServer = nullptr;
  zt::ui::Label* lblHostName = nullptr;
  zt::ui::TextBox* edtHostName = nullptr;
  zt::ui::TabStrip* tabDetails = nullptr;
  zt::ui::Label* lblComment = nullptr;
  zt::ui::TextBox* edtComment = nullptr;
  zt::ui::Label* lblNetType = nullptr;
  zt::ui::ComboBox* cboNetType = nullptr;
  zt::ui::CheckBox* chkUserServer = nullptr;
  zt::ui::CheckBox* chkPrinterServer = nullptr;
  zt::ui::CheckBox* chkDeviceServer = nullptr;
  zt::ui::Label* lblOnline = nullptr;
  zt::ui::TextBox* edtOnline = nullptr;
  zt::ui::Label* lblDispatchCount = nullptr;
  zt::ui::TextBox* edtDispatchCount = nullptr;
  zt::ui::UpDown* updDispatchCount = nullptr;
  zt::ui::CheckBox* chkDispatchOff = nullptr;
  zt::ui::CheckBox* chkSerializeSameNumber = nullptr;
  zt::ui::Label* lblDebugLevel = nullptr;
  zt::ui::TextBox* edtDebugLevel = nullptr;
  zt::ui::UpDown* updDebugLevel = nullptr;
  zt::ui::Label* lblCompatibility = nullptr;
  zt::ui::TextBox* edtCompatibility = nullptr;
  zt::ui::Frame* fraHiddenLabels = nullptr;
  zt::ui::ControlArray<zt::ui::Label> lbltabDetails;

  // The server shown and the collection it came from; Nothing while the
  // form shows none.
  zt::com::ComPtr<IServer> mServer;
  zt::com::ComPtr<IServers> mServers;

 protected:
  void Design() override;
  void Form_Activate() override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  void ApplyCapabilities() override { ApplyServerCapabilities(); }
  bool FetchObject(const std::string& key) override;
  bool ObjectIsNew() override;
  void ReleaseObject() override;
  void AddObject() override;
  void FillCombos() override { NETTYPEComboFill(); }
  bool LocalizeTabStrip() override;
  bool BeforeWrite(int mode) override;

 private:
  void ApplyServerCapabilities();
  void NETTYPEComboFill();
  // The entry of a net type: 0 "rpc", 1 "rrpc", -1 for any other text.
  static int NetTypeIndex(const std::string& net_type);
  // The net type of the selected entry; empty for none.
  std::string NetTypeText() const;
  // A local user server that answers, by the object's own facts.
  bool ObjectIsLocalLiveUserServer();
  // The same with the remoteness the net type combo shows.
  bool ChosenIsLocalLiveUserServer();
  bool LiveUserServerBeforeNetType();
  // Asks the role's delete question when the server had the role and its
  // box is now clear: false for No. `cleared` tells whether it was asked.
  bool ConfirmRoleRemoval(HRESULT (IServer::*flag)(LONG*), const zt::ui::CheckBox& box, const char* question,
                          bool& cleared);
};

}  // namespace zt::admin::gui

#endif
