#include "admin/gui/system/frm_device_details.h"

#include <cstdlib>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr DetailsKeys kDeviceKeys{"DeviceName", "DeviceNotExist", "DeviceAlreadyExist", kFilterNoBrackets};

constexpr int kKeyReturn = 13;
constexpr int kTabGeneral = 0;
constexpr int kTabFaxInformation = 1;

// The tabs' caption keys and their pages' containers (none for the first,
// whose controls sit on the strip).
struct PageRow {
  const char* caption;
  const char* container;
};
constexpr PageRow kPages[kDevicePages] = {
    {"General", nullptr},
    {"Fax Information", "picFaxInformation"},
    {"Inbound Routing", "picInboundRouting"},
    {"Accounting", "picAccounting"},
    {"ISDN", "picISDN"},
    {"Builtin Printer", "picBuiltinPrinter"},
    {"Scanner Information", "picScanner"},
    {"Telex Information", "picTelex"},
    {"Voice Information", "picVoice"},
    {"Extras", "picExtras"},
};

constexpr short kGetLineNone = 0, kGetLineDialStrings = 1, kGetLineGround = 2, kGetLineFlash = 3;
constexpr short kDialTone = 1, kDialPulse = 2;

// A Long or Short property of a device.
template <class T>
T DeviceValue(IDevice* device, HRESULT (IDevice::*get)(T*)) {
  T value{};
  CheckHresult((device->*get)(&value));
  return value;
}

bool Capable(IDevice* device, HRESULT (IDevice::*get)(LONG*)) { return DeviceValue(device, get) == 1; }

void PutText(IDevice* device, HRESULT (IDevice::*put)(BSTR), const std::string& text) {
  OwnedBstr value(BstrFromUtf8(text));
  CheckHresult((device->*put)(value.b));
}

std::string TrimRight(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string DeviceTypeText(IDeviceType* type) {
  if (!type) return {};
  return Trim(Trim(TextProperty(type, &IDeviceType::get_Comment)) + " (" +
              Trim(TextProperty(type, &IDeviceType::get_TypeName)) + ")");
}

void EnableText(TextBox& box, bool enabled) {
  box.Enabled(enabled);
  box.BackColor(enabled ? vbWindowBackground : vbButtonFace);
}

void EnableCombo(ComboBox& combo, bool enabled) {
  combo.Enabled(enabled);
  combo.BackColor(enabled ? vbWindowBackground : vbButtonFace);
}

}  // namespace

frmDeviceDetails::frmDeviceDetails() : DetailsForm("frmDeviceDetails", kDeviceKeys) {}

template <class T>
T* frmDeviceDetails::OnPage(const std::string& name, const Twips& at, int page, Control* container) {
  if (container) return Add<T>(name, at, container);
  if (pages[page] != tabDetails) return Add<T>(name, at, pages[page]);
  T* control = Add<T>(name, at, tabDetails);
  tabDetails->Page(*control, page + 1);
  return control;
}

void frmDeviceDetails::Design() {
  Caption("Device details");
  Move(0, 0, 8160, 6810);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);

  fraDevice = Add<Frame>("fraDevice", {120, 60, 7920, 1215});
  fraDevice->Caption("Device");
  lblDeviceName = Add<zt::ui::Label>("lblDeviceName", {240, 330, 1500, 285}, fraDevice);
  lblDeviceName->Caption("Device Name:");
  edtDeviceName = AddKeyField("edtDeviceName", {1800, 270, 1800, 315}, *lblDeviceName, fraDevice);
  lblLine = Add<zt::ui::Label>("lblLine", {3840, 330, 1500, 285}, fraDevice);
  lblLine->Caption("Line:");
  cboLine = Add<ComboBox>("cboLine", {5400, 270, 900, 315}, fraDevice);
  cmdDelete = Add<CommandButton>("cmdDelete", {6480, 255, 1215, 345}, fraDevice);
  cmdDelete->Caption("&Delete");
  lblDeviceType = Add<zt::ui::Label>("lblDeviceType", {240, 780, 1500, 285}, fraDevice);
  lblDeviceType->Caption("Device Type:");
  cboDeviceType = Add<ComboBox>("cboDeviceType", {1800, 720, 5895, 315}, fraDevice);
  cboDeviceType->Style(vbComboDropdownList);
  cboDeviceType->Change = [this] { MarkModified(*cboDeviceType); };
  cboDeviceType->Click = [this] {
    if (!MarkModified(*cboDeviceType)) return;
    if (Trim(cboDeviceType->Text()).empty() || mEditState == EditStateNewKey) return;
    ChangeDeviceType(GetBracketText(cboDeviceType->Text()));
  };
  cboDeviceType->KeyPress = [this](int& KeyAscii) {
    if (KeyAscii != kKeyReturn || mEditState != EditStateNewKey) return;
    KeyAscii = 0;
    NewConfirmKey();
  };

  tabDetails = Add<TabStrip>("tabDetails", {120, 1380, 7920, 4380});
  for (int page = 0; page < kDevicePages; ++page) tabDetails->Add();
  SetFieldContainer(*tabDetails);
  pages[0] = tabDetails;
  for (int page = 1; page < kDevicePages; ++page) {
    auto* box = Add<PictureBox>(kPages[page].container, {120, 780, 7680, 3480}, tabDetails);
    box->BorderStyle(0);
    tabDetails->Page(*box, page + 1);
    pages[page] = box;
  }
  DesignGeneral();
  DesignFaxInformation();

  fraHiddenLabels = Add<Frame>("fraHiddenLabels", {120, 5880, 3000, 300});
  fraHiddenLabels->Visible(false);
  lbltabDetails.Clear();
  for (int page = 0; page < kDevicePages; ++page) {
    auto* caption = Add<zt::ui::Label>("lbltabDetails", {0, 0, 900, 285}, fraHiddenLabels, page);
    caption->Caption(kPages[page].caption);
    lbltabDetails.Add(caption);
  }
  AddFormButtons({0, 5850, 8160, 495});
}

void frmDeviceDetails::DesignGeneral() {
  auto label = [this](const char* name, const char* caption, int top) {
    auto* made = OnPage<zt::ui::Label>(name, {240, top + 60, 1800, 285}, kTabGeneral);
    made->Caption(caption);
    return made;
  };
  lblComment = label("lblComment", "Comment:", 540);
  edtComment = OnPage<TextBox>("edtComment", {2160, 540, 5400, 315}, kTabGeneral);
  label("lblPhisicalDevice", "Phisical Device:", 960);
  edtPhisicalDevice = OnPage<TextBox>("edtPhisicalDevice", {2160, 960, 5400, 315}, kTabGeneral);
  lblUserServer = label("lblUserServer", "User  Server:", 1380);
  edtUserServer = OnPage<TextBox>("edtUserServer", {2160, 1380, 4920, 315}, kTabGeneral);
  edtUserServer->Locked(true);
  edtUserServer->BackColor(vbButtonFace);
  cmdUserServer = OnPage<CommandButton>("cmdUserServer", {7140, 1380, 420, 315}, kTabGeneral);
  cmdUserServer->Caption("...");
  fraEnableOptions = OnPage<Frame>("fraEnableOptions", {240, 1860, 7320, 1680}, kTabGeneral);
  fraEnableOptions->Caption("Enable Options");
  struct Option {
    CheckBox** control;
    const char* name;
    const char* caption;
    int left, top;
  };
  const Option options[] = {
      {&chkEnableSMS, "chkEnableSMS", "Enable SMS", 240, 300},
      {&chkEnableFax, "chkEnableFax", "Enable Fax", 240, 640},
      {&chkEnableSend, "chkEnableSend", "Enable Send", 240, 980},
      {&chkEnableReceive, "chkEnableReceive", "Enable Receive", 240, 1320},
      {&chkEnableSpeaker, "chkEnableSpeaker", "Enable Speaker", 3720, 300},
      {&chkEnableDebugFeature1, "chkEnableDebugFeature1", "Enable Debug Feature 1", 3720, 640},
      {&chkEnableDebugFeature2, "chkEnableDebugFeature2", "Enable Debug Feature 2", 3720, 980},
  };
  for (const Option& option : options) {
    *option.control = Add<CheckBox>(option.name, {option.left, option.top, 3360, 285}, fraEnableOptions);
    (*option.control)->Caption(option.caption);
  }
  for (TextBox* box : {edtComment, edtPhisicalDevice}) {
    box->KeyPress = [box](int& KeyAscii) { FilterKeyPress(*box, kFilterAny, box->MaxLength(), KeyAscii); };
    Track(*box);
  }
  Track(*edtUserServer);
  for (CheckBox* box : {chkEnableSMS, chkEnableSend, chkEnableReceive, chkEnableSpeaker, chkEnableDebugFeature1,
                        chkEnableDebugFeature2})
    Track(*box);
  Track(*chkEnableFax, true);
}

void frmDeviceDetails::DesignFaxInformation() {
  auto label = [this](const char* name, const char* caption, int left, int top) {
    OnPage<zt::ui::Label>(name, {left, top + 60, 1800, 285}, kTabFaxInformation)->Caption(caption);
  };
  label("lblTSI", "TSI:", 120, 120);
  edtTSI = OnPage<TextBox>("edtTSI", {2040, 120, 3000, 315}, kTabFaxInformation);
  label("lblHeadline", "Headline:", 120, 540);
  edtHeadline = OnPage<TextBox>("edtHeadline", {2040, 540, 5520, 315}, kTabFaxInformation);
  fraGetLineType = OnPage<Frame>("fraGetLineType", {120, 1020, 3600, 1560}, kTabFaxInformation);
  fraGetLineType->Caption("Get Line Type");
  const char* const get_line[][2] = {
      {"optNone", "None"}, {"optDialStrings", "Dial Strings"}, {"optGround", "Ground"}, {"optFlash", "Flash"}};
  OptionButton** get_line_controls[] = {&optNone, &optDialStrings, &optGround, &optFlash};
  for (int i = 0; i < 4; ++i) {
    *get_line_controls[i] = Add<OptionButton>(get_line[i][0], {240, 300 + 300 * i, 3120, 285}, fraGetLineType);
    (*get_line_controls[i])->Caption(get_line[i][1]);
    (*get_line_controls[i])->Click = [this, control = *get_line_controls[i]] {
      if (!MarkModified(*control)) return;
      mGetLineTypeChosen = true;
      ApplyCapabilities();
    };
  }
  fraDialType = OnPage<Frame>("fraDialType", {3960, 1020, 3600, 1000}, kTabFaxInformation);
  fraDialType->Caption("Dial Type");
  optTone = Add<OptionButton>("optTone", {240, 300, 3120, 285}, fraDialType);
  optTone->Caption("Tone");
  optPulse = Add<OptionButton>("optPulse", {240, 600, 3120, 285}, fraDialType);
  optPulse->Caption("Pulse");
  for (OptionButton* option : {optTone, optPulse})
    option->Click = [this, option] {
      if (MarkModified(*option)) mDialTypeChosen = true;
    };
  label("lblGetExternalLine", "Get External Line:", 120, 2700);
  edtGetExternalLine = OnPage<TextBox>("edtGetExternalLine", {2040, 2700, 1800, 315}, kTabFaxInformation);
  label("lblGetInternalLine", "Get Internal Line:", 120, 3120);
  edtGetInternalLine = OnPage<TextBox>("edtGetInternalLine", {2040, 3120, 3000, 315}, kTabFaxInformation);
  for (TextBox* box : {edtTSI, edtHeadline, edtGetExternalLine, edtGetInternalLine}) {
    box->KeyPress = [box](int& KeyAscii) { FilterKeyPress(*box, kFilterAny, box->MaxLength(), KeyAscii); };
    Track(*box);
  }
}

// ------------------------------------------------------------- life cycle

void frmDeviceDetails::Form_Load() {
  mDeviceAdded = false;
  DetailsForm::Form_Load();
  tabDetails->CurrentTab(kTabGeneral);
}

bool frmDeviceDetails::LocalizeTabStrip() { return LocalizeTabs(*tabDetails, lbltabDetails); }

DetailsForm::Parents frmDeviceDetails::ResolveParents() {
  mServer.Reset();
  const ParameterPair* host = RequestPair(1, "HostName");
  if (!host) return Parents::kUnload;
  mHostName = host->Value;
  zt::com::ComPtr<IServers> servers;
  CheckHresult(Root().get_Servers(servers.Put()));
  OwnedBstr name(BstrFromUtf8(mHostName));
  CheckHresult(servers->get_Item(name.b, mServer.Put()));
  if (!mServer) return Parents::kStayEmpty;
  LONG is_new = 0;
  CheckHresult(mServer->get_IsNew(&is_new));
  if (is_new) {
    MsgBox(Label("ServerNotExist"), vbExclamation, Caption());
    return Parents::kUnload;
  }
  return Parents::kFound;
}

void frmDeviceDetails::FillCombos() { DEVICETYPESComboFill(); }

bool frmDeviceDetails::DEVICETYPESComboFill() {
  return RunTrapped([this] {
    Filling filling(*this);
    cboDeviceType->Clear();
    zt::com::ComPtr<IDeviceTypes> types;
    Step([&] { CheckHresult(Root().get_DeviceTypes(types.Put())); });
    zt::com::ComPtr<IDeviceTypesView> view;
    Step([&] { CheckHresult(types->get_CreateView(view.Put())); });
    zt::com::ComPtr<IDeviceType> type;
    Step([&] { CheckHresult(view->get_GetFirst(type.Put())); });
    while (type) {
      cboDeviceType->AddItem(DeviceTypeText(type.Get()));
      Step([&] { CheckHresult(view->get_GetNext(type.Put())); });
    }
  });
}

zt::com::ComPtr<IDevices> frmDeviceDetails::Devices() {
  if (!mServer) RaiseError(vbErrObjectNotSet);
  zt::com::ComPtr<IDevices> devices;
  CheckHresult(mServer->get_Devices(devices.Put()));
  return devices;
}

zt::com::ComPtr<IDeviceType> frmDeviceDetails::TypeNamed(const std::string& type_name) {
  zt::com::ComPtr<IDeviceTypes> types;
  CheckHresult(Root().get_DeviceTypes(types.Put()));
  OwnedBstr name(BstrFromUtf8(type_name));
  zt::com::ComPtr<IDeviceType> type;
  CheckHresult(types->get_Item(name.b, type.Put()));
  return type;
}

bool frmDeviceDetails::FetchObject(const std::string& key) {
  zt::com::ComPtr<IDevices> devices = Devices();
  OwnedBstr name(BstrFromUtf8(key));
  mDevice.Reset();
  CheckHresult(devices->get_Item(name.b, mDevice.Put()));
  if (!mDevice) return false;
  ShowLineOne();
  return true;
}

// The lines come with the next part of the dialog; line 1 is the device.
void frmDeviceDetails::ShowLineOne() {
  {
    Filling filling(*this);
    cboLine->Clear();
    cboLine->AddItem("1");
    cboLine->ListIndex(0);
  }
  mLineNumber = 1;
  mLineDevice = mDevice;
}

bool frmDeviceDetails::ObjectIsNew() { return DeviceValue(mDevice.Get(), &IDevice::get_IsNew) != 0; }

void frmDeviceDetails::ReleaseObject() { mLineDevice.Reset(); }

void frmDeviceDetails::AddObject() { CheckHresult(Devices()->Add(mDevice.Get())); }

// A new device is stored at once with its name and type: the object model
// opens its lines only to a stored device.
bool frmDeviceDetails::AcceptNewObject() {
  zt::com::ComPtr<IDeviceType> type = TypeNamed(GetBracketText(cboDeviceType->Text()));
  Step([&] { CheckHresult(mDevice->putref_DeviceType(type.Get())); });
  Step([&] { AddObject(); });
  mDeviceAdded = true;
  return true;
}

short frmDeviceDetails::AskRestart() {
  // An answer left from an earlier question must never act on this save.
  mAskRestartResult = AskRestartNone;
  frmAskRestartDevice question([this](short answer) { SetAskRestartFormResult(answer); });
  question.Show(vbModal, this);
  // Closed by its close box: as Cancel, nothing is stored.
  return mAskRestartResult == AskRestartNone ? static_cast<short>(AskRestartCancel) : mAskRestartResult;
}

bool frmDeviceDetails::StoreObject() {
  if (mLineNumber != 1) {
    MsgBox(Label("SelectedLineSaved"), vbInformation);
    return false;
  }
  switch (AskRestart()) {
    case AskRestartSave:
      Step([this] { AddObject(); });
      mRefresh = true;
      return true;
    case AskRestartSaveRestart:
      Step([this] { AddObject(); });
      // The device is stored: a restart that fails is reported on its own
      // and leaves the save done.
      mRefresh = true;
      Restart();
      return true;
    case AskRestartDontSave:
      return true;
    default:
      return false;
  }
}

void frmDeviceDetails::Restart() {
  RunTrapped([this] {
    const std::string name = Trim(TextProperty(mDevice.Get(), &IDevice::get_DeviceName));
    zt::com::ComPtr<IDevice> stored;
    Step([&] {
      OwnedBstr key(BstrFromUtf8(name));
      stored.Reset();
      CheckHresult(Devices()->get_Item(key.b, stored.Put()));
      if (!stored) RaiseError(vbErrObjectNotSet);
    });
    Step([&] { CheckHresult(stored->Terminate()); });
    Step([&] { CheckHresult(stored->Start()); });
  });
}

bool frmDeviceDetails::ChangeDeviceType(const std::string& type_name) {
  return RunTrapped([&] {
    const bool separate_lines = StepValue<bool>([this] {
      return DeviceValue(mDevice.Get(), &IDevice::get_ControlsAllLines) == 0 &&
             DeviceValue(mDevice.Get(), &IDevice::get_MaxLines) >= 2;
    });
    if (separate_lines) {
      if (MsgBox(Label("DeleteSecondaryLines"), vbYesNo + vbQuestion + vbDefaultButton2) == vbNo) {
        Filling filling(*this);
        zt::com::ComPtr<IDeviceType> current;
        Step([&] { CheckHresult(mDevice->get_DeviceType(current.Put())); });
        cboDeviceType->Text(DeviceTypeText(current.Get()));
        return;
      }
      DeleteSecondaryLines();
    }
    zt::com::ComPtr<IDeviceType> type;
    Step([&] { type = TypeNamed(type_name); });
    Step([&] { CheckHresult(mDevice->putref_DeviceType(type.Get())); });
    ShowLineOne();
    bool read = false;
    {
      Filling filling(*this);
      ClearFields();
      read = StepValue<bool>([this] { return DataRead(); });
    }
    if (read) ApplyCapabilities();
  });
}

// Every configured line goes, not only those this dialog read: a line that
// stayed would be left under a type that no longer has it.
void frmDeviceDetails::DeleteSecondaryLines() {
  const SHORT max_lines = StepValue<SHORT>([this] { return DeviceValue(mDevice.Get(), &IDevice::get_MaxLines); });
  for (SHORT line = 2; line <= max_lines; ++line) {
    Step([&] {
      zt::com::ComPtr<IDevice> read;
      CheckHresult(mDevice->get_Devices(line, read.Put()));
      CheckHresult(mDevice->putref_Devices(line, nullptr));
    });
  }
}

std::string frmDeviceDetails::KeyText() const { return Trim(edtDeviceName->Text()); }

void frmDeviceDetails::ArrangeState(EditState state) {
  switch (state) {
    case EditStateEmpty:
      EnableCombo(*cboDeviceType, false);
      EnableCombo(*cboLine, false);
      cmdDelete->Enabled(false);
      break;
    case EditStateNewKey:
      EnableCombo(*cboLine, false);
      cmdDelete->Enabled(false);
      EnableCombo(*cboDeviceType, true);
      break;
    default:
      break;
  }
}

void frmDeviceDetails::Form_QueryUnload(int& Cancel, int UnloadMode) {
  DetailsForm::Form_QueryUnload(Cancel, UnloadMode);
  if (Cancel) return;
  // A device that only its name's confirmation stored was never saved: it
  // goes again, however the dialog is closed.
  if (mDeviceAdded && !mRefresh && mDevice) {
    RunTrapped([this] { Step([this] { CheckHresult(Devices()->Remove(mDevice.Get())); }); });
    mDeviceAdded = false;
  }
}

void frmDeviceDetails::Form_Unload(int& Cancel) {
  DetailsForm::Form_Unload(Cancel);
  mDevice.Reset();
  mServer.Reset();
}

// ----------------------------------------------------------------- fields

void frmDeviceDetails::InitFieldLimits() {
  Filling filling(*this);
  edtDeviceName->MaxLength(kDeviceNameChars);
  edtComment->MaxLength(30);
  edtPhisicalDevice->MaxLength(30);
  edtTSI->MaxLength(20);
  edtHeadline->MaxLength(80);
  edtGetExternalLine->MaxLength(10);
  edtGetInternalLine->MaxLength(20);
}

bool frmDeviceDetails::ClearFields() {
  Filling filling(*this);
  ResumeNext({
      [&] { cboDeviceType->ListIndex(cboDeviceType->ListCount() > 0 ? 0 : -1); },
      [&] {
        cboLine->Clear();
        cboLine->AddItem("1");
        cboLine->ListIndex(0);
      },
      [&] { edtComment->Text(""); },
      [&] { edtPhisicalDevice->Text(""); },
      [&] { edtUserServer->Text(Label("(None)")); },
      [&] {
        for (CheckBox* box : {chkEnableSMS, chkEnableSend, chkEnableReceive, chkEnableSpeaker,
                              chkEnableDebugFeature1, chkEnableDebugFeature2})
          box->Value(vbUnchecked);
        chkEnableFax->Value(vbChecked);
      },
      [&] { edtTSI->Text(""); },
      [&] { edtHeadline->Text(""); },
      [&] { optNone->Value(true); },
      [&] { optTone->Value(true); },
      [&] { edtGetExternalLine->Text(""); },
      [&] { edtGetInternalLine->Text(""); },
  });
  Err().Clear();
  mGetLineTypeChosen = mDialTypeChosen = false;
  return true;
}

bool frmDeviceDetails::DataRead() {
  IDevice* device = mLineDevice.Get();
  if (!device) return false;
  Filling filling(*this);
  return RunTrapped([&] {
    if (std::atoi(cboLine->Text().c_str()) == 1)
      Step([&] { edtDeviceName->Text(Trim(TextProperty(device, &IDevice::get_DeviceName))); });
    Step([&] {
      zt::com::ComPtr<IDeviceType> type;
      CheckHresult(device->get_DeviceType(type.Put()));
      cboDeviceType->Text(DeviceTypeText(type.Get()));
    });
    Step([&] { edtComment->Text(Trim(TextProperty(device, &IDevice::get_Comment))); });
    Step([&] { edtPhisicalDevice->Text(Trim(TextProperty(device, &IDevice::get_PhysicalDevice))); });
    Step([&] {
      zt::com::ComPtr<IServer> server;
      CheckHresult(device->get_UserServer(server.Put()));
      edtUserServer->Text(ServerNameWithComment(server.Get()));
    });
    const bool can_fax = StepValue<bool>([&] { return Capable(device, &IDevice::get_CanFAX); });
    Step([&] {
      if (Capable(device, &IDevice::get_CanSMS))
        chkEnableSMS->Value(static_cast<int>(DeviceValue(device, &IDevice::get_EnableSMS)));
      if (can_fax) chkEnableFax->Value(static_cast<int>(DeviceValue(device, &IDevice::get_EnableFax)));
    });
    struct Switch {
      CheckBox* box;
      HRESULT (IDevice::*get)(LONG*);
    };
    for (const Switch& option : {Switch{chkEnableSend, &IDevice::get_EnableSend},
                                 Switch{chkEnableReceive, &IDevice::get_EnableReceive},
                                 Switch{chkEnableSpeaker, &IDevice::get_EnableSpeaker},
                                 Switch{chkEnableDebugFeature1, &IDevice::get_EnableDebugFeature1},
                                 Switch{chkEnableDebugFeature2, &IDevice::get_EnableDebugFeature2}})
      Step([&] { option.box->Value(static_cast<int>(DeviceValue(device, option.get))); });
    if (can_fax) {
      Step([&] { edtTSI->Text(Trim(TextProperty(device, &IDevice::get_TSI))); });
      Step([&] { edtHeadline->Text(TextProperty(device, &IDevice::get_Headline)); });
    }
    // A stored value that no option shows leaves the options as they were;
    // it is written back only when the administrator chooses an option.
    Step([&] {
      const SHORT get_line = DeviceValue(device, &IDevice::get_GetLineType);
      OptionButton* shown[] = {optNone, optDialStrings, optGround, optFlash};
      mGetLineTypeChosen = get_line >= kGetLineNone && get_line <= kGetLineFlash;
      if (mGetLineTypeChosen) shown[get_line]->Value(true);
    });
    Step([&] {
      const SHORT dial = DeviceValue(device, &IDevice::get_DialType);
      mDialTypeChosen = dial == kDialTone || dial == kDialPulse;
      if (dial == kDialTone) optTone->Value(true);
      if (dial == kDialPulse) optPulse->Value(true);
    });
    Step([&] { edtGetExternalLine->Text(Trim(TextProperty(device, &IDevice::get_GetExternalLine))); });
    if (HasDatabaseVersion5())
      Step([&] { edtGetInternalLine->Text(Trim(TextProperty(device, &IDevice::get_GetInternalLine))); });
  });
}

bool frmDeviceDetails::DataWrite() {
  IDevice* device = mLineDevice.Get();
  return RunTrapped([&] {
    Step([&] { PutText(device, &IDevice::put_Comment, Trim(edtComment->Text())); });
    Step([&] { PutText(device, &IDevice::put_PhysicalDevice, Trim(edtPhisicalDevice->Text())); });
    struct Switch {
      CheckBox* box;
      HRESULT (IDevice::*put)(LONG);
    };
    // A disabled option is switched off.
    for (const Switch& option : {Switch{chkEnableSMS, &IDevice::put_EnableSMS},
                                 Switch{chkEnableFax, &IDevice::put_EnableFax},
                                 Switch{chkEnableSend, &IDevice::put_EnableSend},
                                 Switch{chkEnableReceive, &IDevice::put_EnableReceive},
                                 Switch{chkEnableSpeaker, &IDevice::put_EnableSpeaker},
                                 Switch{chkEnableDebugFeature1, &IDevice::put_EnableDebugFeature1},
                                 Switch{chkEnableDebugFeature2, &IDevice::put_EnableDebugFeature2}})
      Step([&] { CheckHresult((device->*option.put)(option.box->Enabled() ? option.box->Value() : 0)); });
    if (chkEnableFax->Enabled()) {
      Step([&] { PutText(device, &IDevice::put_TSI, Trim(edtTSI->Text())); });
      Step([&] { PutText(device, &IDevice::put_Headline, TrimRight(edtHeadline->Text())); });
    }
    if (mGetLineTypeChosen) {
      const std::pair<OptionButton*, short> get_line[] = {
          {optNone, kGetLineNone}, {optDialStrings, kGetLineDialStrings}, {optGround, kGetLineGround},
          {optFlash, kGetLineFlash}};
      for (const auto& [option, value] : get_line)
        if (option->Value() && option->Enabled()) Step([&] { CheckHresult(device->put_GetLineType(value)); });
    }
    if (mDialTypeChosen) {
      for (const auto& [option, value] : {std::pair{optTone, kDialTone}, std::pair{optPulse, kDialPulse}})
        if (option->Value() && option->Enabled()) Step([&] { CheckHresult(device->put_DialType(value)); });
    }
    if (edtGetExternalLine->Enabled())
      Step([&] { PutText(device, &IDevice::put_GetExternalLine, Trim(edtGetExternalLine->Text())); });
    if (edtGetInternalLine->Enabled())
      Step([&] { PutText(device, &IDevice::put_GetInternalLine, Trim(edtGetInternalLine->Text())); });
  });
}

// ------------------------------------------------------------------ rules

void frmDeviceDetails::ApplyCapabilities() {
  IDevice* device = mLineDevice.Get();
  if (!device) return;
  const bool line_one = std::atoi(cboLine->Text().c_str()) == 1;
  EnableCombo(*cboDeviceType, line_one);
  cmdDelete->Enabled(!line_one);
  EnableCombo(*cboLine, true);
  EnableContainer(*tabDetails);
  struct Gate {
    Control* control;
    HRESULT (IDevice::*can)(LONG*);
  };
  for (const Gate& gate : {Gate{chkEnableSend, &IDevice::get_CanSend}, Gate{chkEnableReceive, &IDevice::get_CanReceive},
                           Gate{chkEnableSpeaker, &IDevice::get_CanSpeaker},
                           Gate{optDialStrings, &IDevice::get_CanDialstrings}, Gate{optGround, &IDevice::get_CanGround},
                           Gate{optFlash, &IDevice::get_CanFlash}, Gate{optTone, &IDevice::get_CanToneDial},
                           Gate{optPulse, &IDevice::get_CanPulseDial}})
    gate.control->Enabled(DeviceValue(device, gate.can) != 0);
  if (!Capable(device, &IDevice::get_CanFAX)) {
    {
      Filling filling(*this);
      chkEnableFax->Value(vbUnchecked);
    }
    chkEnableFax->Enabled(false);
    EnableText(*edtTSI, false);
    EnableText(*edtHeadline, false);
  }
  fraDialType->Visible(DeviceValue(device, &IDevice::get_CanToneDial) != 0 &&
                       DeviceValue(device, &IDevice::get_CanPulseDial) != 0);
  if (!Capable(device, &IDevice::get_CanSMS)) chkEnableSMS->Enabled(false);
  UpdateDependentFields();
}

void frmDeviceDetails::UpdateDependentFields() {
  if (chkEnableFax->Enabled()) {
    EnableText(*edtTSI, chkEnableFax->Value() != vbUnchecked);
    EnableText(*edtHeadline, chkEnableFax->Value() != vbUnchecked);
  }
  EnableText(*edtGetExternalLine, optDialStrings->Value());
  EnableText(*edtGetInternalLine, HasDatabaseVersion5() && optDialStrings->Value());
}

bool frmDeviceDetails::ValidateFields() {
  if (FieldIsEmpty(*cboDeviceType, EmptyFieldMessage(*lblDeviceType))) return false;
  if (FieldIsEmpty(*edtComment, EmptyFieldMessage(*lblComment))) {
    tabDetails->CurrentTab(kTabGeneral);
    return false;
  }
  if (edtUserServer->Text() == Label("(None)")) {
    Beep();
    MsgBox(EmptyFieldMessage(*lblUserServer), vbExclamation, Caption());
    tabDetails->CurrentTab(kTabGeneral);
    SetFocusAndSelect(*edtUserServer);
    return false;
  }
  return true;
}

void frmDeviceDetails::CTRLSetFocus() { SetFocusAndSelect(*cboDeviceType); }

}  // namespace zt::admin::gui
