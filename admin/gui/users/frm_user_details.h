// The user details dialog: one user of a user server on seven tabs (general,
// send and scan properties, substitute, actions, background documents and
// the user's configuration values), its password changed at once, its
// substitute chosen through the user selection, its printer and scanner
// from those of every server. The main window opens it with ("UserName",
// name) or ("New", ...), then ("HostName", the user server).
#ifndef ZT_ADMIN_GUI_USERS_FRM_USER_DETAILS_H
#define ZT_ADMIN_GUI_USERS_FRM_USER_DETAILS_H

#include <string>

#include "admin/gui/shell/details_form.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/common_dialog.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/list_view.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

inline constexpr int kUserNameChars = 10;
inline constexpr int kUserDetailsTabs = 7;
inline constexpr int kPaperFields = 9;

// The tabs, counted from 0.
inline constexpr int kUserTabGeneral = 0;
inline constexpr int kUserTabSend = 1;
inline constexpr int kUserTabScan = 2;
inline constexpr int kUserTabSubstitute = 3;
inline constexpr int kUserTabActions = 4;
inline constexpr int kUserTabBackground = 5;
inline constexpr int kUserTabExtras = 6;

// What the configuration list shows for the PIN's value: the object model
// never hands the PIN out, and an empty cell would read as "no PIN".
inline constexpr const char* kMaskedValue = "********";

class frmUserDetails : public DetailsForm {
 public:
  frmUserDetails();

  zt::ui::Frame* fraUser = nullptr;
  zt::ui::Label* lblUserName = nullptr;
  zt::ui::TextBox* edtUserName = nullptr;
  zt::ui::TabStrip* tabDetails = nullptr;
  zt::ui::Frame* fraHiddenLabels = nullptr;
  zt::ui::ControlArray<zt::ui::Label> lbltabDetails;
  zt::ui::CommandButton* cmdChangePassword = nullptr;

  // General.
  zt::ui::Label* lblComment = nullptr;
  zt::ui::TextBox* edtComment = nullptr;
  zt::ui::Label* lblBarCode = nullptr;
  zt::ui::TextBox* edtBarCode = nullptr;
  zt::ui::Label* lblAdminPriority = nullptr;
  zt::ui::TextBox* edtAdminPriority = nullptr;
  zt::ui::UpDown* updAdminPriority = nullptr;
  // Send Properties.
  zt::ui::Label* lblPriority = nullptr;
  zt::ui::TextBox* edtPriority = nullptr;
  zt::ui::UpDown* updPriority = nullptr;
  zt::ui::Label* lblTSI = nullptr;
  zt::ui::TextBox* edtTSI = nullptr;
  zt::ui::Label* lblPinCode = nullptr;
  zt::ui::TextBox* edtPinCode = nullptr;
  zt::ui::Label* lblCPI = nullptr;
  zt::ui::TextBox* edtCPI = nullptr;
  zt::ui::Label* lblHeadlines = nullptr;
  zt::ui::TextBox* edtHeadlines = nullptr;
  // Scan Properties.
  zt::ui::Label* lblScanner = nullptr;
  zt::ui::ComboBox* cboScanner = nullptr;
  zt::ui::Frame* fraResolution = nullptr;
  zt::ui::OptionButton* optResolutionNormal = nullptr;
  zt::ui::OptionButton* optResolutionFine = nullptr;
  zt::ui::OptionButton* optResolutionHalftone = nullptr;
  // Substitute.
  zt::ui::Label* lblSubstitute = nullptr;
  zt::ui::TextBox* edtSubstitute = nullptr;
  zt::ui::CommandButton* cmdSubstitute = nullptr;
  zt::ui::CheckBox* chkKeepCopy = nullptr;
  // Actions.
  zt::ui::Frame* fraMail = nullptr;
  zt::ui::Frame* fraPrint = nullptr;
  zt::ui::Frame* fraLight = nullptr;
  zt::ui::Frame* fraVoice = nullptr;
  zt::ui::CheckBox* chkMailIfNewReceived = nullptr;
  zt::ui::CheckBox* chkMailIfSendFailed = nullptr;
  zt::ui::CheckBox* chkMailIfSendSucceded = nullptr;
  zt::ui::CheckBox* chkPrintIfNewReceived = nullptr;
  zt::ui::CheckBox* chkPrintIfSendFailed = nullptr;
  zt::ui::CheckBox* chkPrintIfSendSucceded = nullptr;
  zt::ui::CheckBox* chkLightIfNewReceived = nullptr;
  zt::ui::CheckBox* chkLightIfSendFailed = nullptr;
  zt::ui::CheckBox* chkLightIfSendSucceded = nullptr;
  zt::ui::CheckBox* chkVoiceIfNewReceived = nullptr;
  zt::ui::CheckBox* chkVoiceIfSendFailed = nullptr;
  zt::ui::CheckBox* chkVoiceIfSendSucceded = nullptr;
  zt::ui::Label* lblMailAddress = nullptr;
  zt::ui::TextBox* edtMailAddress = nullptr;
  zt::ui::Label* lblPrinter = nullptr;
  zt::ui::ComboBox* cboPrinter = nullptr;
  zt::ui::Label* lblPhoneSignalNr = nullptr;
  zt::ui::TextBox* edtPhoneSignalNr = nullptr;
  // Background.
  zt::ui::Label* lblDefault = nullptr;
  zt::ui::TextBox* edtDefault = nullptr;
  zt::ui::ControlArray<zt::ui::Label> lblPaper;
  zt::ui::ControlArray<zt::ui::TextBox> edtPaper;
  // Extras: the configuration values.
  zt::ui::ListView* ListView1 = nullptr;
  zt::ui::Label* lblName = nullptr;
  zt::ui::TextBox* edtName = nullptr;
  zt::ui::Label* lblValue = nullptr;
  zt::ui::TextBox* edtValue = nullptr;
  zt::ui::CommandButton* cmdSet = nullptr;
  zt::ui::CommandButton* cmdDelete = nullptr;
  zt::ui::CommandButton* cmdExport = nullptr;
  zt::ui::CommonDialog* CommonDialog1 = nullptr;

  // The configuration names take 10 characters on a user server below
  // version 13, else 30.
  bool ConfigNameShort = false;

  // The combo fill routines, the password change and the substitute choice;
  // errors are reported.
  void SCANNERComboFill();
  void PRINTERComboFill();
  void ChangeUserPassword();
  void SelectSubstitute();
  // The seventh tab's routines.
  void LoadConfigList();
  void ConfigRowClicked();
  void SetConfigValue();
  void DeleteConfigValue();
  void ExportToFile();
  // A PIN typed into the value field shows as its mask.
  void MaskPinValue();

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
  void AddObject() override;
  void ArrangeState(EditState state) override;
  Parents ResolveParents() override;
  void FillCombos() override;
  bool LocalizeTabStrip() override;

 private:
  // Design, tab by tab.
  template <class T>
  T* OnTab(const std::string& name, const zt::ui::Twips& at, int tab, int index = -1);
  zt::ui::Label* TabLabel(const std::string& name, const char* caption, const zt::ui::Twips& at, int tab,
                          int index = -1);
  zt::ui::TextBox* FilteredField(const std::string& name, const zt::ui::Twips& at, int tab, int kind, int index = -1);
  void DesignGeneralAndSend();
  void DesignScanAndSubstitute();
  void DesignActions();
  void DesignBackground();
  void DesignExtras();

  void ReadConfigNameShort();
  // The rules of the fields.
  void EnableFields();
  void UpdateDependentFields();
  bool UserIsRemote();
  bool ServerIs(HRESULT (IServer::*role)(LONG*));
  // Fails the save on the tab after a check's message.
  bool RefuseOn(int tab);

  // The scanner or printer the combo names among the user's own server's;
  // false stops the save.
  bool WriteScanner();
  bool WritePrinter();
  zt::com::ComPtr<IUserConfigs> Configs();
  // The configuration list's row whose whole name is the text; null.
  zt::ui::ListItem* ConfigRow(const std::string& name) const;

  std::string mHostName;
  zt::com::ComPtr<IServer> mServer;
  zt::com::ComPtr<IUser> mUser;
  zt::com::ComPtr<IUserConfigsView> mConfigView;
  bool mConfigsLoaded = false;
  // Whether the administrator typed into the PIN field since it was read:
  // only a typed PIN is written.
  bool mPinTyped = false;
};

}  // namespace zt::admin::gui

#endif
