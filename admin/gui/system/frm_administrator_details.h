// The installation settings dialog: the settings that hold for the whole
// installation, kept by the master server as configuration values behind
// the root object's properties: the clients' block sizes, the login idle
// time-out, the mail language, the error-to-busy mapping, least-cost
// routing, the version range, the receive and send copy users and the SMTP
// gateway user; the administrator password changes here too. It shows the
// one root object, so it has no key: it opens loaded, every put reaches the
// master at once when it saves, and it always replies ("Refresh", " 0").
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_ADMINISTRATOR_DETAILS_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_ADMINISTRATOR_DETAILS_H

#include <string>

#include "admin/gui/shell/details_form.h"
#include "admin/model/interfaces/user_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

inline constexpr int kSettingNumberChars = 10;
inline constexpr int kMailLanguageChars = 20;
inline constexpr int kSettingUserChars = 80;
// The master's configuration value of the SMTP gateway user, "user@host".
inline constexpr const char* kSMTPGatewayConfig = "SMTPnative";

class frmAdministratorDetails : public DetailsForm {
 public:
  frmAdministratorDetails();

  zt::ui::Frame* fraGeneralData = nullptr;
  zt::ui::Label* lblAddressBookBlocksize = nullptr;
  zt::ui::TextBox* edtAddressBookBlocksize = nullptr;
  zt::ui::UpDown* updAddressBookBlocksize = nullptr;
  zt::ui::Label* lblJournalBlocksize = nullptr;
  zt::ui::TextBox* edtJournalBlocksize = nullptr;
  zt::ui::UpDown* updJournalBlocksize = nullptr;
  zt::ui::Label* lblLoginIdleTimeout = nullptr;
  zt::ui::TextBox* edtLoginIdleTimeout = nullptr;
  zt::ui::UpDown* updLoginIdleTimeout = nullptr;
  zt::ui::Label* lblMailLanguageIdentifier = nullptr;
  zt::ui::TextBox* edtMailLanguageIdentifier = nullptr;
  zt::ui::Label* lblMapErrorToBusy = nullptr;
  zt::ui::ComboBox* cboMapErrorToBusy = nullptr;
  zt::ui::CheckBox* chkDisableLeastCostRouting = nullptr;
  zt::ui::Label* lblCompatibility = nullptr;
  zt::ui::TextBox* edtCompatibility = nullptr;
  zt::ui::Label* lblReceiveCopyUser = nullptr;
  zt::ui::TextBox* edtReceiveCopyUser = nullptr;
  zt::ui::CommandButton* cmdReceiveCopyUser = nullptr;
  zt::ui::Label* lblSendCopyUser = nullptr;
  zt::ui::TextBox* edtSendCopyUser = nullptr;
  zt::ui::CommandButton* cmdSendCopyUser = nullptr;
  zt::ui::Label* lblSMTPGwUsr = nullptr;
  zt::ui::TextBox* edtSMTPGwUsr = nullptr;
  zt::ui::CommandButton* cmdSMTPGwUsr = nullptr;
  zt::ui::CommandButton* cmdChangePassword = nullptr;

  // The users the three fields showed when they were read or chosen;
  // Nothing for none.
  zt::com::ComPtr<IUser> mReceiveCopyUser;
  zt::com::ComPtr<IUser> mSendCopyUser;
  zt::com::ComPtr<IUser> mSMTPGatewayUser;
  // Whether the administrator typed into or chose for the field since it
  // was read: a save writes only such a field, so that a user the dialog
  // could not show (gone, its server away) is not wiped by a save of
  // another setting.
  bool mReceiveCopyUserChanged = false;
  bool mSendCopyUserChanged = false;
  bool mSMTPGatewayUserChanged = false;

  // Every setting read back from the object model: the loaded state.
  bool ReloadSettings();
  // The new password asked for and set at once; errors are reported.
  void ChangeAdministratorPassword();

 protected:
  void Design() override;

  void InitFieldLimits() override;
  bool ClearFields() override;
  bool DataRead() override;
  bool DataWrite() override;
  bool ValidateFields() override;
  void CTRLSetFocus() override;
  // There is no collection: the object is the root, always there.
  bool FetchObject(const std::string&) override { return true; }
  bool ObjectIsNew() override { return false; }
  void ReleaseObject() override;
  void AddObject() override {}
  // Each put has reached the master already; nothing is added, and the
  // reply stays " 0".
  bool StoreObject() override { return true; }
  bool ReloadObject() override { return ReloadSettings(); }
  void ArrangeState(EditState state) override;
  void FillCombos() override { MAPERRORTOBUSYComboFill(); }

 private:
  // The frame's rows (twips, from its top), each a caption at the left and
  // its field beside it.
  static constexpr int kRowTop = 360;
  static constexpr int kRowStep = 420;
  static constexpr int kCaptionLeft = 240;
  static constexpr int kCaptionWidth = 2640;
  static constexpr int kFieldLeft = 3000;
  static constexpr int kFieldHeight = 315;

  // One of the three user fields: control names after it, its caption's
  // label key, its controls and object variable, and the root's member
  // that stores its user (none for the SMTP gateway user, which the dialog
  // keeps as a configuration value), and its changed flag.
  struct UserField {
    const char* name;
    const char* caption;
    zt::ui::Label* frmAdministratorDetails::*label;
    zt::ui::TextBox* frmAdministratorDetails::*edit;
    zt::ui::CommandButton* frmAdministratorDetails::*button;
    zt::com::ComPtr<IUser> frmAdministratorDetails::*user;
    HRESULT (IAdministrator::*get)(IUser**);
    HRESULT (IAdministrator::*putref)(IUser*);
    bool frmAdministratorDetails::*changed;
  };
  static const UserField kUserFields[3];

  // The caption "lbl" & name of the row at the top, with the label key.
  zt::ui::Label* AddCaption(const std::string& name, const char* key, int top);
  void DesignUserFields(int top);
  void MAPERRORTOBUSYComboFill();
  // The three user fields read, in the dialog's order.
  void ReadUserFields();
  // The fields changed since they were read, in the dialog's order.
  void WriteUserFields();
  // The user field's button: the user selection opened over the dialog for
  // the field's user, its choice shown in the field.
  void SelectCopyUser(const UserField& field);
  // The stored SMTP gateway user; Nothing for no value or one without "@".
  zt::com::ComPtr<IUser> GetSMTPGatewayUser();
  void WriteCopyUser(const UserField& field);
  void WriteSMTPGatewayUser();
  // A typed user whose host is missing takes the known user's host, else
  // the master's. False, after the "ProvideUser@Host" message, when the
  // user or the host is still missing.
  bool FillInHost(IUser* known, const std::string& user, std::string& host);
};

}  // namespace zt::admin::gui

#endif
