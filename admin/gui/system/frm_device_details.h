// The device details dialog: one device (line driver) of a device server,
// its type and its settings on ten pages. The main window opens it with
// ("DeviceName", name) or ("New", ...), then ("HostName", the server). A new
// device is stored with its name and type as soon as its name is accepted
// (its lines exist only then), and removed again when the dialog closes
// without a save. Every save asks frmAskRestartDevice first.
#ifndef ZT_ADMIN_GUI_SYSTEM_FRM_DEVICE_DETAILS_H
#define ZT_ADMIN_GUI_SYSTEM_FRM_DEVICE_DETAILS_H

#include <string>

#include "admin/gui/shell/details_form.h"
#include "admin/gui/system/frm_ask_restart_device.h"
#include "admin/model/interfaces/device_interfaces.h"
#include "platform/com/com_ptr.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/up_down.h"

namespace zt::admin::gui {

inline constexpr int kDeviceNameChars = 10;
inline constexpr int kDevicePages = 10;

class frmDeviceDetails : public DetailsForm {
 public:
  frmDeviceDetails();

  // The restart question's answer.
  void SetAskRestartFormResult(short answer) { mAskRestartResult = answer; }

  zt::ui::Frame* fraDevice = nullptr;
  zt::ui::Label* lblDeviceName = nullptr;
  zt::ui::TextBox* edtDeviceName = nullptr;
  zt::ui::Label* lblDeviceType = nullptr;
  zt::ui::ComboBox* cboDeviceType = nullptr;
  zt::ui::Label* lblLine = nullptr;
  zt::ui::ComboBox* cboLine = nullptr;
  zt::ui::CommandButton* cmdDelete = nullptr;
  zt::ui::TabStrip* tabDetails = nullptr;
  zt::ui::Frame* fraHiddenLabels = nullptr;
  zt::ui::ControlArray<zt::ui::Label> lbltabDetails;
  // The pages' containers, by page (page 0 is the strip itself).
  zt::ui::Control* pages[kDevicePages] = {};

  // General.
  zt::ui::Label* lblComment = nullptr;
  zt::ui::TextBox* edtComment = nullptr;
  zt::ui::TextBox* edtPhisicalDevice = nullptr;
  zt::ui::Label* lblUserServer = nullptr;
  zt::ui::TextBox* edtUserServer = nullptr;
  zt::ui::CommandButton* cmdUserServer = nullptr;
  zt::ui::Frame* fraEnableOptions = nullptr;
  zt::ui::CheckBox* chkEnableSMS = nullptr;
  zt::ui::CheckBox* chkEnableFax = nullptr;
  zt::ui::CheckBox* chkEnableSend = nullptr;
  zt::ui::CheckBox* chkEnableReceive = nullptr;
  zt::ui::CheckBox* chkEnableSpeaker = nullptr;
  zt::ui::CheckBox* chkEnableDebugFeature1 = nullptr;
  zt::ui::CheckBox* chkEnableDebugFeature2 = nullptr;
  // Fax Information.
  zt::ui::TextBox* edtTSI = nullptr;
  zt::ui::TextBox* edtHeadline = nullptr;
  zt::ui::Frame* fraGetLineType = nullptr;
  zt::ui::OptionButton* optNone = nullptr;
  zt::ui::OptionButton* optDialStrings = nullptr;
  zt::ui::OptionButton* optGround = nullptr;
  zt::ui::OptionButton* optFlash = nullptr;
  zt::ui::Frame* fraDialType = nullptr;
  zt::ui::OptionButton* optTone = nullptr;
  zt::ui::OptionButton* optPulse = nullptr;
  zt::ui::TextBox* edtGetExternalLine = nullptr;
  zt::ui::TextBox* edtGetInternalLine = nullptr;
  // The device frame's line count, for types that configure all lines alike.
  zt::ui::Label* lblMaxLines = nullptr;
  zt::ui::TextBox* edtMaxLines = nullptr;
  zt::ui::UpDown* updMaxLines = nullptr;
  // Inbound Routing.
  zt::ui::CheckBox* chkEnableDID = nullptr;
  zt::ui::PictureBox* picDIDDetails = nullptr;
  zt::ui::TextBox* edtMinDigits = nullptr;
  zt::ui::UpDown* updMinDigits = nullptr;
  zt::ui::TextBox* edtMaxDigits = nullptr;
  zt::ui::UpDown* updMaxDigits = nullptr;
  zt::ui::TextBox* edtSkipDigits = nullptr;
  zt::ui::UpDown* updSkipDigits = nullptr;
  zt::ui::TextBox* edtWaitDigitTimeout = nullptr;
  zt::ui::UpDown* updWaitDigitTimeout = nullptr;
  zt::ui::TextBox* edtNumberPrefix = nullptr;
  zt::ui::TextBox* edtCsiPrefix = nullptr;
  // Accounting.
  zt::ui::TextBox* edtAccountFactor = nullptr;
  zt::ui::TextBox* edtAccountUnit = nullptr;
  // ISDN.
  zt::ui::TextBox* edtCallingPartyNumber = nullptr;
  zt::ui::TextBox* edtCallingPartySubaddress = nullptr;
  zt::ui::TextBox* edtCalledPartyNumber = nullptr;
  zt::ui::TextBox* edtCalledPartySubaddress = nullptr;
  // Builtin Printer.
  zt::ui::CheckBox* chkEnablePrint = nullptr;
  zt::ui::CheckBox* chkEnableJournalPrint = nullptr;
  zt::ui::CheckBox* chkEnableReceiveHardCopy = nullptr;
  zt::ui::CheckBox* chkEnableSendHardCopy = nullptr;
  // Scanner Information.
  zt::ui::CheckBox* chkEnableScan = nullptr;
  zt::ui::Frame* fraReservation = nullptr;
  zt::ui::TextBox* edtScannerUser = nullptr;
  zt::ui::CommandButton* cmdScannerUser = nullptr;
  zt::ui::TextBox* edtReservationTimeout = nullptr;
  zt::ui::UpDown* updReservationTimeout = nullptr;
  zt::ui::TextBox* edtScannerPageWait = nullptr;
  zt::ui::UpDown* updScannerPageWait = nullptr;
  // Telex Information.
  zt::ui::TextBox* edtTelexKeyPadOne = nullptr;
  zt::ui::TextBox* edtTelexKeyPadTwo = nullptr;
  // Voice Information.
  zt::ui::CheckBox* chkEnableVoice = nullptr;
  zt::ui::PictureBox* picVoiceDetails = nullptr;
  zt::ui::CheckBox* chkEnableSilenceCompression = nullptr;
  zt::ui::TextBox* edtMaxRecordingTime = nullptr;
  zt::ui::UpDown* updMaxRecordingTime = nullptr;
  zt::ui::TextBox* edtSilenceTimeout = nullptr;
  zt::ui::UpDown* updSilenceTimeout = nullptr;
  // Extras.
  zt::ui::TextBox* edtExtraParameters = nullptr;
  // The captions of the fields the checks name, by the field's name.
  zt::ui::Label& CaptionOf(const std::string& label_name) const;

  // The form object outlives the dialog: the last answer stays.
  short mAskRestartResult = AskRestartNone;
  bool mDeviceAdded = false;
  short mLineNumber = 1;

  bool DEVICETYPESComboFill();
  // The line list from "1" to the count; line 1 shown.
  void LINESComboFill(short count);
  bool ChangeDeviceType(const std::string& type_name);

 protected:
  void Design() override;
  void Form_Load() override;
  void Form_QueryUnload(int& Cancel, int UnloadMode) override;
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
  bool AcceptNewObject() override;
  bool StoreObject() override;
  void ArrangeState(EditState state) override;
  Parents ResolveParents() override;
  void FillCombos() override;
  void ObjectFound() override;
  bool LocalizeTabStrip() override;

 private:
  void UpdateDependentFields();
  // Counts the control's clicks; a counted one updates the fields that
  // depend on it.
  void TrackDependent(zt::ui::Control& control);
  // The digit fields count: the device can do DID or is an ISDN line.
  bool DIDCondition();
  std::string KeyText() const;
  void DesignGeneral();
  void DesignFaxInformation();
  void DesignNumberFields();
  void DesignOtherPages();
  // The control on a page: made inside the strip (page 0) or its picture box.
  template <class T>
  T* OnPage(const std::string& name, const zt::ui::Twips& at, int page, zt::ui::Control* container = nullptr);
  zt::com::ComPtr<IDevices> Devices();
  zt::com::ComPtr<IDeviceType> TypeNamed(const std::string& type_name);
  void DeleteSecondaryLines();
  // Line 1 shown in the list and the fields' object.
  void ShowLineOne();
  // The lines of the device's type: the list and the line count's maximum.
  void ShowLinesOfType();
  // The line chosen in the list shown; line 1's fields kept in the device.
  void SwitchLine();
  // The list put back to the line whose fields are shown.
  void ShowLineInList();
  // The line shown read into cleared fields; its rules applied when read.
  void ReadLineAfresh();
  void DeleteLine(short line);
  void ChooseUserServer();
  void ChooseScannerUser();
  void Restart();
  short AskRestart();

  std::string mHostName;
  zt::com::ComPtr<IServer> mServer;
  zt::com::ComPtr<IDevice> mDevice;
  zt::com::ComPtr<IDevice> mLineDevice;
  // What the dial and get-line options showed when read: a stored value no
  // option shows is written back only when the administrator chose one.
  bool mDialTypeChosen = false;
  bool mGetLineTypeChosen = false;
};

}  // namespace zt::admin::gui

#endif
