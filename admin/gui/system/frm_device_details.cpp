/*
 * Edits a server's device one line at a time. mDevice is the device that is stored, mLineDevice
 * the line whose values DataRead shows and DataWrite takes back. Tables describe most number and
 * text boxes and their limits, and Design builds the pages before the boxes that sit on them.
 * ApplyCapabilities and UpdateDependentFields enable what the line can do, and DataWrite uses that
 * enabled state to decide what it writes, so the two sides must be changed together. A new device
 * is stored when its name is confirmed and removed at closing unless mRefresh is set.
 */
#include "admin/gui/system/frm_device_details.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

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

// The character code of the Enter key in a KeyPress event.
constexpr int kKeyReturn = 13;
constexpr int kTabGeneral = 0;
constexpr int kTabFaxInformation = 1;

// The tabs' caption keys and their pages' containers (none for the first,
// whose controls sit on the strip).
struct PageRow {
  const char* caption;
  const char* container;
};
// The position in this table is the page number used in kFieldRows, kRangeRows, the page gates and
// DataWrite, so moving a row means changing all of them. CurrentTab counts from 0 in the same way,
// while tabDetails->Page takes the number plus 1.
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

// Inner containers a field may sit in, beyond its page.
enum Inner { kOnPage, kInDIDDetails, kInReservation, kInVoiceDetails };

// The number and text boxes of the pages after the first two: where they
// sit, their length (0: set by InitFieldLimits), key filter (0: none) and
// up-down range.
struct FieldRow {
  TextBox* frmDeviceDetails::*box;
  // Starts with the three letters "edt", which DesignNumberFields cuts off to name the arrows.
  const char* name;
  const char* label;
  const char* caption;
  int page;
  Inner inner;
  // The top counts from the inner container where there is one, else from the page. The width also
  // tells where the arrows start, right behind the box.
  int top, width, length, filter;
  UpDown* frmDeviceDetails::*updown;
  // These limits bind the arrows alone; typed text is held to kRangeRows at the save, so a limit
  // changed here must be changed there too.
  std::int32_t low, high;
};
// The length lets in more than the range does: Wait Digit Timeout takes two digits, so 99 can be
// typed, and the check against 30 turns it down at the save.
constexpr FieldRow kFieldRows[] = {
    {&frmDeviceDetails::edtMinDigits, "edtMinDigits", "lblMinDigits", "Min. Digits:", 2, kInDIDDetails, 120, 600, 2,
     kFilterDigits, &frmDeviceDetails::updMinDigits, 0, 31},
    {&frmDeviceDetails::edtMaxDigits, "edtMaxDigits", "lblMaxDigits", "Max. Digits:", 2, kInDIDDetails, 540, 600, 2,
     kFilterDigits, &frmDeviceDetails::updMaxDigits, 0, 31},
    {&frmDeviceDetails::edtSkipDigits, "edtSkipDigits", "lblSkipDigits", "Skip Digits:", 2, kInDIDDetails, 960, 600,
     2, kFilterDigits, &frmDeviceDetails::updSkipDigits, 0, 20},
    {&frmDeviceDetails::edtWaitDigitTimeout, "edtWaitDigitTimeout", "lblWaitDigitTimeout", "Wait Digit Timeout:", 2,
     kInDIDDetails, 1380, 600, 2, kFilterDigits, &frmDeviceDetails::updWaitDigitTimeout, 0, 30},
    {&frmDeviceDetails::edtNumberPrefix, "edtNumberPrefix", "lblNumberPrefix", "Number Prefix:", 2, kInDIDDetails,
     1800, 3000, 0, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtCsiPrefix, "edtCsiPrefix", "lblCsiPrefix", "CSI Prefix:", 2, kInDIDDetails, 2220, 3000, 0,
     0, nullptr, 0, 0},
    {&frmDeviceDetails::edtAccountFactor, "edtAccountFactor", "lblAccountFactor", "Account Factor:", 3, kOnPage, 120,
     1800, 15, kFilterDecimal, nullptr, 0, 0},
    {&frmDeviceDetails::edtAccountUnit, "edtAccountUnit", "lblAccountUnit", "Account Unit:", 3, kOnPage, 540, 1500,
     10, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtCallingPartyNumber, "edtCallingPartyNumber", "lblCallingPartyNumber",
     "Calling Party Number:", 4, kOnPage, 120, 3000, 20, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtCallingPartySubaddress, "edtCallingPartySubaddress", "lblCallingPartySubaddress",
     "Calling Party Subaddress:", 4, kOnPage, 540, 3000, 20, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtCalledPartyNumber, "edtCalledPartyNumber", "lblCalledPartyNumber", "Called Party Number:",
     4, kOnPage, 960, 3000, 20, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtCalledPartySubaddress, "edtCalledPartySubaddress", "lblCalledPartySubaddress",
     "Called Party Subaddress:", 4, kOnPage, 1380, 3000, 20, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtReservationTimeout, "edtReservationTimeout", "lblReservationTimeout",
     "Reservation Timeout:", 6, kInReservation, 720, 900, 4, kFilterDigits, &frmDeviceDetails::updReservationTimeout,
     1, 3600},
    {&frmDeviceDetails::edtScannerPageWait, "edtScannerPageWait", "lblScannerPageWait", "Scanner Page Wait:", 6,
     kOnPage, 2160, 600, 2, kFilterDigits, &frmDeviceDetails::updScannerPageWait, 1, 60},
    {&frmDeviceDetails::edtTelexKeyPadOne, "edtTelexKeyPadOne", "lblTelexKeyPadOne", "Telex Key Pad One:", 7, kOnPage,
     120, 3000, 20, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtTelexKeyPadTwo, "edtTelexKeyPadTwo", "lblTelexKeyPadTwo", "Telex Key Pad Two:", 7, kOnPage,
     540, 4800, 80, kFilterAny, nullptr, 0, 0},
    {&frmDeviceDetails::edtMaxRecordingTime, "edtMaxRecordingTime", "lblMaxRecordingTime", "Max. Recording Time:", 8,
     kInVoiceDetails, 480, 1500, 10, kFilterDigits, &frmDeviceDetails::updMaxRecordingTime, 0, 2147483647},
    {&frmDeviceDetails::edtSilenceTimeout, "edtSilenceTimeout", "lblSilenceTimeout", "Silence Timeout:", 8,
     kInVoiceDetails, 900, 1500, 10, kFilterDigits, &frmDeviceDetails::updSilenceTimeout, 0, 2147483647},
    {&frmDeviceDetails::edtExtraParameters, "edtExtraParameters", "lblExtraParameters", "Extra Parameters:", 9,
     kOnPage, 120, 4800, 80, kFilterAny, nullptr, 0, 0},
};

// The number checks before a save, with the tab shown on a failure. The
// account factor ends where the object model's ten-thousandths in 32 bits do.
struct RangeRow {
  TextBox* frmDeviceDetails::*box;
  const char* label;
  // Doubles, because the account factor has decimals; the largest LONG, 2147483647, is still exact
  // in a double.
  double low, high;
  int tab;
};
// The largest 32-bit number of ten-thousandths, 2147483647 / 10000.
constexpr double kMaxAccountFactor = 214748.3647;
// The rows are checked in this order and the first failure ends the check, so the order decides
// which message is seen first. The labels must be names that kFieldRows gives, as CaptionOf looks
// them up on the form.
constexpr RangeRow kRangeRows[] = {
    {&frmDeviceDetails::edtMinDigits, "lblMinDigits", 0, 31, 2},
    {&frmDeviceDetails::edtMaxDigits, "lblMaxDigits", 0, 31, 2},
    {&frmDeviceDetails::edtSkipDigits, "lblSkipDigits", 0, 20, 2},
    {&frmDeviceDetails::edtWaitDigitTimeout, "lblWaitDigitTimeout", 0, 30, 2},
    {&frmDeviceDetails::edtAccountFactor, "lblAccountFactor", 0, kMaxAccountFactor, 3},
    {&frmDeviceDetails::edtReservationTimeout, "lblReservationTimeout", 1, 3600, 6},
    {&frmDeviceDetails::edtScannerPageWait, "lblScannerPageWait", 1, 60, 6},
    {&frmDeviceDetails::edtMaxRecordingTime, "lblMaxRecordingTime", 0, 2147483647, 8},
    {&frmDeviceDetails::edtSilenceTimeout, "lblSilenceTimeout", 0, 2147483647, 8},
};

// DataRead uses these values as an index into its four option buttons, so they have to stay 0 to 3
// in this order.
constexpr short kGetLineNone = 0, kGetLineDialStrings = 1, kGetLineGround = 2, kGetLineFlash = 3;
// A stored dial type other than these two selects neither button and is left alone until one is
// chosen.
constexpr short kDialTone = 1, kDialPulse = 2;

// A Long or Short property of a device.
template <class T>
T DeviceValue(IDevice* device, HRESULT (IDevice::*get)(T*)) {
  T value{};
  CheckHresult((device->*get)(&value));
  return value;
}

// Takes exactly 1 as yes, whereas the can helper in ApplyCapabilities takes anything but 0;
// exchanging one for the other changes the result for a property that answers -1.
bool Capable(IDevice* device, HRESULT (IDevice::*get)(LONG*)) { return DeviceValue(device, get) == 1; }

void PutText(IDevice* device, HRESULT (IDevice::*put)(BSTR), const std::string& text) {
  OwnedBstr value(BstrFromUtf8(text));
  CheckHresult((device->*put)(value.b));
}

std::string DeviceTypeText(IDeviceType* type) {
  // Without a type the text is empty, which lets a caller pass on whatever pointer the device
  // returned.
  if (!type) return {};
  // Gives "comment (type name)". An empty comment leaves " (T1)", which the outer Trim makes
  // "(T1)". GetBracketText later takes the type name back out of the brackets, and DataRead
  // selects the list entry by this same text, so the form of it must not differ between the two
  // uses.
  return Trim(Trim(TextProperty(type, &IDeviceType::get_Comment)) + " (" +
              Trim(TextProperty(type, &IDeviceType::get_TypeName)) + ")");
}

// The grey background goes with the disabled state, so boxes switched through here look the same
// as the locked ones.
void EnableText(TextBox& box, bool enabled) {
  box.Enabled(enabled);
  box.BackColor(enabled ? vbWindowBackground : vbButtonFace);
}

std::string NumberText(long value) { return std::to_string(value); }

// Field and property pairs, read and written one step each, so that Retry
// repeats only the property that failed.
using TextGet = std::pair<TextBox*, HRESULT (IDevice::*)(BSTR*)>;
using TextPut = std::pair<TextBox*, HRESULT (IDevice::*)(BSTR)>;
using ShortGet = std::pair<TextBox*, HRESULT (IDevice::*)(SHORT*)>;
using ShortPut = std::pair<TextBox*, HRESULT (IDevice::*)(SHORT)>;
using CheckGet = std::pair<CheckBox*, HRESULT (IDevice::*)(LONG*)>;
using CheckPut = std::pair<CheckBox*, HRESULT (IDevice::*)(LONG)>;

void ReadTexts(IDevice* device, std::initializer_list<TextGet> fields) {
  // The text is trimmed for show, so a property whose leading blanks matter must be read another
  // way, as the headline is.
  for (const auto& [box, get] : fields) Step([&] { box->Text(Trim(TextProperty(device, get))); });
}
void ReadShorts(IDevice* device, std::initializer_list<ShortGet> fields) {
  for (const auto& [box, get] : fields) Step([&] { box->Text(NumberText(DeviceValue(device, get))); });
}
void ReadChecks(IDevice* device, std::initializer_list<CheckGet> fields) {
  for (const auto& [box, get] : fields) Step([&] { box->Value(static_cast<int>(DeviceValue(device, get))); });
}
// Each enabled box, trimmed.
void WriteTexts(IDevice* device, std::initializer_list<TextPut> fields) {
  // A disabled box is passed over and its property keeps the stored value.
  for (const auto& [box, put] : fields)
    if (box->Enabled()) Step([&] { PutText(device, put, Trim(box->Text())); });
}
void WriteShorts(IDevice* device, std::initializer_list<ShortPut> fields);
void WriteChecks(IDevice* device, std::initializer_list<CheckPut> fields) {
  // Does not look at the enabled state: callers that want a disabled switch left alone have to
  // test it before the call.
  for (const auto& [box, put] : fields) Step([&] { CheckHresult((device->*put)(box->Value())); });
}

// The leading number of the text, 0 for none, kept inside the type.
template <class T>
T NumberOf(const std::string& text) {
  // Val reads as far as the text is a number, so "12 lines" gives 12 and an empty text gives 0.
  const double value = Val(text);
  // The limits are tested before the rounding, since a value outside the type could not be
  // converted: for a SHORT, "40000" becomes 32767.
  if (value <= std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
  if (value >= std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
  return static_cast<T>(std::lround(value));
}

void WriteShorts(IDevice* device, std::initializer_list<ShortPut> fields) {
  for (const auto& [box, put] : fields)
    if (box->Enabled()) Step([&] { CheckHresult((device->*put)(NumberOf<SHORT>(box->Text()))); });
}

// Ten-thousandths, as the object model keeps the factor: no single
// precision on the way.
double AccountFactorOf(const std::string& text) { return std::round(CDbl(text) * 10000.0) / 10000.0; }

void EnableCombo(ComboBox& combo, bool enabled) {
  combo.Enabled(enabled);
  combo.BackColor(enabled ? vbWindowBackground : vbButtonFace);
}

}  // namespace

frmDeviceDetails::frmDeviceDetails() : DetailsForm("frmDeviceDetails", kDeviceKeys) {}

// Puts a control where its page needs it. A given container wins; a page with a picture box of its
// own takes the control into that box; on the first page the control sits on the strip itself.
template <class T>
T* frmDeviceDetails::OnPage(const std::string& name, const Twips& at, int page, Control* container) {
  if (container) return Add<T>(name, at, container);
  // pages[0] is the strip, so this comparison tells the first page from the others. Design must
  // have filled pages before the first call.
  if (pages[page] != tabDetails) return Add<T>(name, at, pages[page]);
  T* control = Add<T>(name, at, tabDetails);
  // A control directly on the strip has to be assigned to its page, as no picture box does it for
  // it.
  tabDetails->Page(*control, page + 1);
  return control;
}

// The order counts: the strip's pages are added before anything is assigned to them, pages is
// filled before the page methods run, and DesignOtherPages makes the inner containers that
// DesignNumberFields puts boxes into.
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
  cboLine->Style(vbComboDropdownList);
  // Stands on the same spot as the line list and its label. ApplyCapabilities shows one pair or
  // the other, depending on whether the device controls all its lines at once.
  lblMaxLines = Add<zt::ui::Label>("lblMaxLines", {3840, 330, 1500, 285}, fraDevice);
  lblMaxLines->Caption("Configured Lines:");
  edtMaxLines = Add<TextBox>("edtMaxLines", {5400, 270, 645, 315}, fraDevice);
  edtMaxLines->Alignment(vbRightJustify);
  // Five digits are enough for the largest SHORT, 32767, which is the type DataWrite stores.
  edtMaxLines->KeyPress = [this](int& KeyAscii) { FilterKeyPress(*edtMaxLines, kFilterDigits, 5, KeyAscii); };
  Track(*edtMaxLines);
  updMaxLines = Add<UpDown>("updMaxLines", {6045, 270, 255, 315}, fraDevice);
  cmdDelete = Add<CommandButton>("cmdDelete", {6480, 255, 1215, 345}, fraDevice);
  cmdDelete->Caption("&Delete");
  cboLine->Click = [this] { SwitchLine(); };
  // The line number is read at the click, so it is that of the line shown then.
  cmdDelete->Click = [this] { DeleteLine(mLineNumber); };
  lblDeviceType = Add<zt::ui::Label>("lblDeviceType", {240, 780, 1500, 285}, fraDevice);
  lblDeviceType->Caption("Device Type:");
  cboDeviceType = Add<ComboBox>("cboDeviceType", {1800, 720, 5895, 315}, fraDevice);
  cboDeviceType->Style(vbComboDropdownList);
  cboDeviceType->Change = [this] { MarkModified(*cboDeviceType); };
  cboDeviceType->Click = [this] {
    // A change that MarkModified does not accept, such as one made while the dialog fills itself,
    // must not go on to change the device's type.
    if (!MarkModified(*cboDeviceType)) return;
    // While a new name is being entered the choice just stays in the list; AcceptNewObject reads
    // it once the name is confirmed.
    if (Trim(cboDeviceType->Text()).empty() || mEditState == EditStateNewKey) return;
    ChangeDeviceType(GetBracketText(cboDeviceType->Text()));
  };
  cboDeviceType->KeyPress = [this](int& KeyAscii) {
    // Enter in the type list confirms a new device just as it would in the name field; in other
    // states the key goes through unchanged.
    if (KeyAscii != kKeyReturn || mEditState != EditStateNewKey) return;
    // Setting the key to 0 swallows it, so the list does not handle it as well.
    KeyAscii = 0;
    NewConfirmKey();
  };

  tabDetails = Add<TabStrip>("tabDetails", {120, 1380, 7920, 4380});
  for (int page = 0; page < kDevicePages; ++page) tabDetails->Add();
  SetFieldContainer(*tabDetails);
  // The first page has no picture box; storing the strip in its place is the mark OnPage looks
  // for.
  pages[0] = tabDetails;
  for (int page = 1; page < kDevicePages; ++page) {
    auto* box = Add<PictureBox>(kPages[page].container, {120, 780, 7680, 3480}, tabDetails);
    box->BorderStyle(0);
    // The strip counts its pages from 1, the table from 0.
    tabDetails->Page(*box, page + 1);
    pages[page] = box;
  }
  DesignGeneral();
  DesignFaxInformation();
  DesignOtherPages();
  DesignNumberFields();

  // The captions are also put on labels, from which LocalizeTabStrip sets the strip's tabs.
  std::vector<const char*> captions;
  for (const PageRow& page : kPages) captions.push_back(page.caption);
  fraHiddenLabels = AddTabCaptionLabels({120, 5880, 3000, 300}, lbltabDetails, captions);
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
  // The server is picked with the button and not typed; ValidateFields judges by the box's text
  // whether there is one.
  edtUserServer->Locked(true);
  edtUserServer->BackColor(vbButtonFace);
  cmdUserServer = OnPage<CommandButton>("cmdUserServer", {7140, 1380, 420, 315}, kTabGeneral);
  cmdUserServer->Caption("...");
  cmdUserServer->Click = [this] { ChooseUserServer(); };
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
    // The limit is asked for at the key press, as the boxes get their lengths in InitFieldLimits
    // and not here.
    box->KeyPress = [box](int& KeyAscii) { FilterKeyPress(*box, kFilterAny, box->MaxLength(), KeyAscii); };
    Track(*box);
  }
  Track(*edtUserServer);
  for (CheckBox* box : {chkEnableSMS, chkEnableSend, chkEnableReceive, chkEnableSpeaker, chkEnableDebugFeature1,
                        chkEnableDebugFeature2})
    Track(*box);
  // The fax switch is kept out of the list above because its click must also enable or disable the
  // fax fields, which plain tracking does not do.
  TrackDependent(*chkEnableFax);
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
  // In the order of the kGetLine values, the same as the captions above and the array in DataRead.
  OptionButton** get_line_controls[] = {&optNone, &optDialStrings, &optGround, &optFlash};
  for (int i = 0; i < 4; ++i) {
    *get_line_controls[i] = Add<OptionButton>(get_line[i][0], {240, 300 + 300 * i, 3120, 285}, fraGetLineType);
    (*get_line_controls[i])->Caption(get_line[i][1]);
    (*get_line_controls[i])->Click = [this, control = *get_line_controls[i]] {
      // Stops here when the button was set by code, so that reading a device does not count as the
      // administrator's choice.
      if (!MarkModified(*control)) return;
      // DataWrite stores the get-line type only with this flag set, which keeps a stored value
      // that none of the buttons shows.
      mGetLineTypeChosen = true;
      // The external and internal line texts can be edited only with Dial Strings selected, so
      // they follow this click.
      UpdateDependentFields();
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
      // No other field depends on the dial type, so noting the choice is enough.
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

void frmDeviceDetails::DesignOtherPages() {
  // With inside given, the box goes into that container and top counts from there; the page number
  // is then not used by OnPage.
  auto check = [this](const char* name, const char* caption, int page, int top, Control* inside = nullptr) {
    auto* box = OnPage<CheckBox>(name, {120, top, 3600, 285}, page, inside);
    box->Caption(caption);
    return box;
  };
  chkEnableDID = check("chkEnableDID", "Enable DID", 2, 120);
  Track(*chkEnableDID);
  // Holds the digit and prefix boxes; it starts at 480, below the switch at 120 with its height of
  // 285.
  picDIDDetails = OnPage<PictureBox>("picDIDDetails", {0, 480, 7680, 2760}, 2);
  picDIDDetails->BorderStyle(0);
  struct Check {
    CheckBox** control;
    const char* name;
    const char* caption;
    int top;
  };
  const Check printer[] = {
      {&chkEnablePrint, "chkEnablePrint", "Enable Print:", 120},
      {&chkEnableJournalPrint, "chkEnableJournalPrint", "Enable Journal Print:", 480},
      {&chkEnableReceiveHardCopy, "chkEnableReceiveHardCopy", "Enable Receive Hard Copy:", 840},
      {&chkEnableSendHardCopy, "chkEnableSendHardCopy", "Enable Send Hard Copy:", 1200},
  };
  for (const Check& c : printer) {
    *c.control = check(c.name, c.caption, 5, c.top);
    Track(**c.control);
  }
  chkEnableScan = check("chkEnableScan", "Enable Scan:", 6, 120);
  Track(*chkEnableScan);
  fraReservation = OnPage<Frame>("fraReservation", {120, 480, 7440, 1320}, 6);
  fraReservation->Caption("Reservation");
  Add<zt::ui::Label>("lblScannerUser", {120, 360, 2280, 285}, fraReservation)->Caption("Scanner User:");
  edtScannerUser = Add<TextBox>("edtScannerUser", {2520, 300, 3960, 315}, fraReservation);
  // Filled by the selection button. Its text also tells UpdateDependentFields whether a
  // reservation time makes sense.
  edtScannerUser->Locked(true);
  edtScannerUser->BackColor(vbButtonFace);
  Track(*edtScannerUser);
  cmdScannerUser = Add<CommandButton>("cmdScannerUser", {6540, 300, 420, 315}, fraReservation);
  cmdScannerUser->Caption("...");
  cmdScannerUser->Click = [this] { ChooseScannerUser(); };
  chkEnableVoice = check("chkEnableVoice", "Enable Voice:", 8, 120);
  // The recording fields and the silence compression follow this switch at once.
  TrackDependent(*chkEnableVoice);
  picVoiceDetails = OnPage<PictureBox>("picVoiceDetails", {0, 480, 7680, 1560}, 8);
  picVoiceDetails->BorderStyle(0);
  chkEnableSilenceCompression =
      check("chkEnableSilenceCompression", "Enable Silence Compression:", 8, 60, picVoiceDetails);
  Track(*chkEnableSilenceCompression);
}

void frmDeviceDetails::DesignNumberFields() {
  // Indexed by Inner, so its order must match the enumeration. The null for kOnPage makes OnPage
  // use the page itself. The pointers are copied here, which is why the containers have to exist
  // already.
  Control* inner[] = {nullptr, picDIDDetails, fraReservation, picVoiceDetails};
  for (const FieldRow& row : kFieldRows) {
    Control* inside = inner[row.inner];
    const int left = 120;
    OnPage<zt::ui::Label>(row.label, {left, row.top + 60, 2400, 285}, row.page, inside)->Caption(row.caption);
    TextBox* box = OnPage<TextBox>(row.name, {2640, row.top, row.width, 315}, row.page, inside);
    this->*row.box = box;
    // Number boxes, those that take digits only or a decimal number.
    if (row.filter == kFilterDigits || row.filter == kFilterDecimal) box->Alignment(vbRightJustify);
    if (row.updown) {
      // Skipping three characters of the name and putting "upd" in front turns "edtMinDigits" into
      // "updMinDigits".
      this->*row.updown = OnPage<UpDown>(std::string("upd") + (row.name + 3), {2640 + row.width, row.top, 255, 315},
                                         row.page, inside);
    }
    // A filter of 0, as the CSI prefix has, leaves the box without a key handler, so its length is
    // limited by MaxLength alone.
    if (row.filter)
      box->KeyPress = [box, filter = row.filter](int& KeyAscii) {
        FilterKeyPress(*box, filter, box->MaxLength(), KeyAscii);
      };
    Track(*box);
  }
}

void frmDeviceDetails::TrackDependent(Control& control) {
  control.Click = [this, &control] {
    // The fields are rearranged only after a change that MarkModified accepts. While the dialog
    // fills itself, the code that fills it has to call UpdateDependentFields afterwards, as
    // ApplyCapabilities does at its end.
    if (MarkModified(control)) UpdateDependentFields();
  };
}

// Finds a label by its control name among the form's controls, since the labels of the table rows
// have no members of their own.
zt::ui::Label& frmDeviceDetails::CaptionOf(const std::string& label_name) const {
  for (Control* control : Controls())
    if (control->Name() == label_name)
      if (auto* label = dynamic_cast<zt::ui::Label*>(control)) return *label;
  // A name that no label bears is raised as an error, so a misspelt row in kRangeRows shows at the
  // first check and does not pass unnoticed.
  RaiseError(vbErrObjectNotSet);
}

// ------------------------------------------------------------- life cycle

void frmDeviceDetails::Form_Load() {
  // Cleared before the base class loads, so that a mark set during that load is kept.
  mDeviceAdded = false;
  DetailsForm::Form_Load();
  tabDetails->CurrentTab(kTabGeneral);
}

bool frmDeviceDetails::LocalizeTabStrip() { return LocalizeTabs(*tabDetails, lbltabDetails); }

DetailsForm::Parents frmDeviceDetails::ResolveParents() {
  // Dropped first, so that a request that fails below leaves no server of an earlier one behind
  // for Devices to use.
  mServer.Reset();
  const ParameterPair* host = RequestPair(1, "HostName");
  // Without a host name there is no collection to look in, and the dialog closes.
  if (!host) return Parents::kUnload;
  mHostName = host->Value;
  zt::com::ComPtr<IServers> servers;
  CheckHresult(Root().get_Servers(servers.Put()));
  OwnedBstr name(BstrFromUtf8(mHostName));
  CheckHresult(servers->get_Item(name.b, mServer.Put()));
  // No server object at all keeps the dialog open but empty, unlike a server marked as new, which
  // is reported and closes it.
  if (!mServer) return Parents::kStayEmpty;
  LONG is_new = 0;
  CheckHresult(mServer->get_IsNew(&is_new));
  // The collection may answer with an object that is not stored yet. A device cannot be edited
  // under such a server.
  if (is_new) {
    MsgBox(Label("ServerNotExist"), vbExclamation, Caption());
    return Parents::kUnload;
  }
  return Parents::kFound;
}

void frmDeviceDetails::FillCombos() { DEVICETYPESComboFill(); }

bool frmDeviceDetails::DEVICETYPESComboFill() {
  return RunTrapped([this] {
    // Clearing and filling the list is not an edit, and must not start a change of the device's
    // type.
    Filling filling(*this);
    cboDeviceType->Clear();
    zt::com::ComPtr<IDeviceTypes> types;
    Step([&] { CheckHresult(Root().get_DeviceTypes(types.Put())); });
    zt::com::ComPtr<IDeviceTypesView> view;
    Step([&] { CheckHresult(types->get_CreateView(view.Put())); });
    zt::com::ComPtr<IDeviceType> type;
    // Each fetch is a step of its own, so a Retry repeats that fetch and the entries already added
    // are not added twice.
    Step([&] { CheckHresult(view->get_GetFirst(type.Put())); });
    // The view ends with a null type; an empty collection gives one at once and leaves the list
    // empty.
    while (type) {
      cboDeviceType->AddItem(DeviceTypeText(type.Get()));
      Step([&] { CheckHresult(view->get_GetNext(type.Put())); });
    }
  });
}

zt::com::ComPtr<IDevices> frmDeviceDetails::Devices() {
  // Reached when ResolveParents found no server; raising here gives a proper error in place of a
  // call through a null pointer.
  if (!mServer) RaiseError(vbErrObjectNotSet);
  zt::com::ComPtr<IDevices> devices;
  CheckHresult(mServer->get_Devices(devices.Put()));
  return devices;
}

zt::com::ComPtr<IDeviceType> frmDeviceDetails::TypeNamed(const std::string& type_name) {
  zt::com::ComPtr<IDeviceTypes> types;
  CheckHresult(Root().get_DeviceTypes(types.Put()));
  // The name is the bare one from the brackets, not the whole text of the list entry.
  OwnedBstr name(BstrFromUtf8(type_name));
  zt::com::ComPtr<IDeviceType> type;
  CheckHresult(types->get_Item(name.b, type.Put()));
  return type;
}

bool frmDeviceDetails::FetchObject(const std::string& key) {
  zt::com::ComPtr<IDevices> devices = Devices();
  OwnedBstr name(BstrFromUtf8(key));
  // Emptied before the fetch, so a failed call does not leave the device fetched before in place.
  mDevice.Reset();
  CheckHresult(devices->get_Item(name.b, mDevice.Put()));
  if (!mDevice) return false;
  // The device's own lines once it is known to be stored.
  LINESComboFill(1);
  return true;
}

void frmDeviceDetails::ObjectFound() {
  // A new device is left out, because its lines can be opened only once AcceptNewObject has stored
  // it.
  if (!ObjectIsNew()) ShowLinesOfType();
}

bool frmDeviceDetails::ObjectIsNew() { return DeviceValue(mDevice.Get(), &IDevice::get_IsNew) != 0; }

// Lets go of the line alone. mDevice stays until Form_Unload, because Form_QueryUnload may still
// have to remove it.
void frmDeviceDetails::ReleaseObject() { mLineDevice.Reset(); }

// Used both to store a newly named device and to save a device that is there already.
void frmDeviceDetails::AddObject() { CheckHresult(Devices()->Add(mDevice.Get())); }

// A new device is stored at once with its name and type: the object model
// opens its lines only to a stored device.
bool frmDeviceDetails::AcceptNewObject() {
  zt::com::ComPtr<IDeviceType> type = TypeNamed(GetBracketText(cboDeviceType->Text()));
  // The type is set before the device is added, so it is stored with its type from the start.
  Step([&] { CheckHresult(mDevice->putref_DeviceType(type.Get())); });
  Step([&] { AddObject(); });
  // From here on closing the dialog without a save takes the device out again.
  mDeviceAdded = true;
  ShowLinesOfType();
  return true;
}

short frmDeviceDetails::AskRestart() {
  // An answer left from an earlier question must never act on this save.
  mAskRestartResult = AskRestartNone;
  frmAskRestartDevice question([this](short answer) { SetAskRestartFormResult(answer); });
  // Modal, so the call comes back after the question has closed and the answer, if one was given,
  // is in mAskRestartResult. The callback uses this object only during that time.
  question.Show(vbModal, this);
  // Closed by its close box: as Cancel, nothing is stored.
  return mAskRestartResult == AskRestartNone ? static_cast<short>(AskRestartCancel) : mAskRestartResult;
}

// True goes back for both kinds of save and for Don't save, false for a secondary line and for
// Cancel. mRefresh is set only where the device was really stored, and that is what tells a save
// from a Don't save afterwards.
bool frmDeviceDetails::StoreObject() {
  // A secondary line goes to its device; the device stores it with its
  // next save from line 1.
  if (mLineNumber != 1) {
    // The line goes into mDevice and not into the collection, so no restart question is asked for
    // it.
    Step([this] { CheckHresult(mDevice->putref_Devices(mLineNumber, mLineDevice.Get())); });
    MsgBox(Label("SelectedLineSaved"), vbInformation);
    return false;
  }
  switch (AskRestart()) {
    case AskRestartSave:
      Step([this] { AddObject(); });
      // Also keeps Form_QueryUnload from removing a device that was new in this dialog.
      mRefresh = true;
      return true;
    case AskRestartSaveRestart:
      Step([this] { AddObject(); });
      // The device is stored: a restart that fails is reported on its own
      // and leaves the save done.
      mRefresh = true;
      Restart();
      return true;
    // Nothing is stored and mRefresh stays as it was, so a device added just for its name is
    // removed again when the dialog closes.
    case AskRestartDontSave:
      return true;
    // Cancel, and the close box that AskRestart turns into Cancel.
    default:
      return false;
  }
}

void frmDeviceDetails::Restart() {
  RunTrapped([this] {
    // The stored device is fetched again by its trimmed name, and the restart is done on that
    // object, not on the one being edited.
    const std::string name = Trim(TextProperty(mDevice.Get(), &IDevice::get_DeviceName));
    zt::com::ComPtr<IDevice> stored;
    Step([&] {
      OwnedBstr key(BstrFromUtf8(name));
      // Emptied inside the step, because a Retry runs the whole step again and must not find the
      // pointer of the first try.
      stored.Reset();
      CheckHresult(Devices()->get_Item(key.b, stored.Put()));
      if (!stored) RaiseError(vbErrObjectNotSet);
    });
    // Stop and start are separate steps, so a Retry of a failed start does not stop the device a
    // second time.
    Step([&] { CheckHresult(stored->Terminate()); });
    Step([&] { CheckHresult(stored->Start()); });
  });
}

bool frmDeviceDetails::ChangeDeviceType(const std::string& type_name) {
  return RunTrapped([&] {
    // Asks about secondary lines only where lines are kept separately and there can be more than
    // one: a device with four separate lines is asked about, a device that controls all its lines
    // or has a single one is not.
    const bool separate_lines = StepValue<bool>([this] {
      return DeviceValue(mDevice.Get(), &IDevice::get_ControlsAllLines) == 0 &&
             DeviceValue(mDevice.Get(), &IDevice::get_MaxLines) >= 2;
    });
    if (separate_lines) {
      // No is the default button, so pressing Enter without reading deletes nothing.
      if (MsgBox(Label("DeleteSecondaryLines"), vbYesNo + vbQuestion + vbDefaultButton2) == vbNo) {
        // The old type is put back into the list under this guard, so that setting it does not
        // count as a new change of type and ask again.
        Filling filling(*this);
        zt::com::ComPtr<IDeviceType> current;
        Step([&] { CheckHresult(mDevice->get_DeviceType(current.Put())); });
        cboDeviceType->Text(DeviceTypeText(current.Get()));
        return;
      }
      // The lines go while the device still has its old type, before the new one is set below.
      DeleteSecondaryLines();
    }
    zt::com::ComPtr<IDeviceType> type;
    Step([&] { type = TypeNamed(type_name); });
    Step([&] { CheckHresult(mDevice->putref_DeviceType(type.Get())); });
    // The lines are listed anew after the type is set, since how many there are and whether they
    // are separate depends on it. The shown line is read last, from the device as it now is.
    Step([this] { ShowLinesOfType(); });
    ReadLineAfresh();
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

// Trimmed, so blanks around a typed name do not make it another device.
std::string frmDeviceDetails::KeyText() const { return Trim(edtDeviceName->Text()); }

// Sets the fields outside the tabs for the empty and the new-key state. For a device that is
// shown, ApplyCapabilities decides about the same controls.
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
      // The type can be chosen before the name is confirmed, and has to be, since AcceptNewObject
      // stores the device with it.
      EnableCombo(*cboDeviceType, true);
      break;
    default:
      break;
  }
}

void frmDeviceDetails::Form_QueryUnload(int& Cancel, int UnloadMode) {
  // The base class goes first, as it may keep the dialog open; a device must not be removed from
  // under a dialog that stays.
  DetailsForm::Form_QueryUnload(Cancel, UnloadMode);
  if (Cancel) return;
  // A device that only its name's confirmation stored was never saved: it
  // goes again, however the dialog is closed.
  if (mDeviceAdded && !mRefresh && mDevice) {
    RunTrapped([this] { Step([this] { CheckHresult(Devices()->Remove(mDevice.Get())); }); });
    // Cleared so that another pass through here does not try to remove the device again.
    mDeviceAdded = false;
  }
}

void frmDeviceDetails::Form_Unload(int& Cancel) {
  DetailsForm::Form_Unload(Cancel);
  // Released after the base class is done with the unload, not in ReleaseObject.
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
  LONG high = 0;
  CheckHresult(Root().get_CompatHigh(&high));
  // From interface version 7 on the prefixes may have 20 characters; a version of 6 gives 10.
  edtNumberPrefix->MaxLength(high > 6 ? 20 : 10);
  // Below version 7 the CSI prefix box is disabled instead of given a length.
  if (high > 6)
    edtCsiPrefix->MaxLength(20);
  else
    EnableText(*edtCsiPrefix, false);
  for (const FieldRow& row : kFieldRows) {
    // The rows with length 0 are the two prefixes, whose lengths were settled above from the
    // version.
    if (row.length) (this->*row.box)->MaxLength(row.length);
    if (!row.updown) continue;
    UpDown& updown = *(this->*row.updown);
    updown.BuddyControl = this->*row.box;
    updown.Increment = 1;
    updown.Min(row.low);
    updown.Max(row.high);
  }
  updMaxLines->BuddyControl = edtMaxLines;
  updMaxLines->Increment = 1;
  // Only the lower limit is fixed here; the upper one depends on the device, and ValidateFields
  // checks the text against its MaxLines.
  updMaxLines->Min(1);
}

bool frmDeviceDetails::ClearFields() {
  Filling filling(*this);
  // The entries run one after the other even if one fails, so a single control that cannot be set
  // does not leave the rest with the values of another device.
  ResumeNext({
      [&] { cboDeviceType->ListIndex(cboDeviceType->ListCount() > 0 ? 0 : -1); },
      // Line 1 is shown; the list stays the device's.
      [&] {
        // A line number must be there to read, since DataRead and ApplyCapabilities take the
        // current line from this list's text.
        if (cboLine->ListCount() == 0) cboLine->AddItem("1");
        cboLine->ListIndex(0);
      },
      [&] { edtComment->Text(""); },
      [&] { edtPhisicalDevice->Text(""); },
      [&] { edtUserServer->Text(Label("(None)")); },
      [&] {
        for (CheckBox* box : {chkEnableSMS, chkEnableSend, chkEnableReceive, chkEnableSpeaker,
                              chkEnableDebugFeature1, chkEnableDebugFeature2})
          box->Value(vbUnchecked);
        // Fax starts switched on, unlike the other options here.
        chkEnableFax->Value(vbChecked);
      },
      [&] { edtTSI->Text(""); },
      [&] { edtHeadline->Text(""); },
      [&] { optNone->Value(true); },
      [&] { optTone->Value(true); },
      [&] { edtGetExternalLine->Text(""); },
      [&] { edtGetInternalLine->Text(""); },
      [&] { chkEnableDID->Value(vbUnchecked); },
      [&] {
        for (TextBox* box : {edtMinDigits, edtMaxDigits, edtSkipDigits, edtWaitDigitTimeout}) box->Text("0");
      },
      [&] { edtNumberPrefix->Text(""); },
      [&] { edtCsiPrefix->Text(""); },
      [&] { edtAccountFactor->Text(Format(0, "#0.0000")); },
      [&] { edtAccountUnit->Text(""); },
      [&] {
        for (TextBox* box :
             {edtCallingPartyNumber, edtCallingPartySubaddress, edtCalledPartyNumber, edtCalledPartySubaddress})
          box->Text("");
      },
      [&] {
        for (CheckBox* box : {chkEnablePrint, chkEnableJournalPrint, chkEnableReceiveHardCopy, chkEnableSendHardCopy,
                              chkEnableScan})
          box->Value(vbUnchecked);
      },
      [&] { edtScannerUser->Text(Label("(None)")); },
      [&] { edtReservationTimeout->Text("1"); },
      [&] { edtScannerPageWait->Text("1"); },
      [&] { edtTelexKeyPadOne->Text(""); },
      [&] { edtTelexKeyPadTwo->Text(""); },
      [&] {
        chkEnableVoice->Value(vbUnchecked);
        chkEnableSilenceCompression->Value(vbUnchecked);
      },
      [&] { edtMaxRecordingTime->Text("0"); },
      [&] { edtSilenceTimeout->Text("0"); },
      [&] { edtExtraParameters->Text(""); },
  });
  // Errors passed over above are dropped, so that later code does not take them for its own.
  Err().Clear();
  // Done after the buttons are set: None and Tone are only shown, and DataWrite must not store
  // them as if somebody had chosen them.
  mGetLineTypeChosen = mDialTypeChosen = false;
  return true;
}

bool frmDeviceDetails::DataRead() {
  IDevice* device = mLineDevice.Get();
  // Without a line there is nothing to show, and false tells the caller that no values were read.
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
    Step([&] {
      // The number of configured lines means something only for a device that controls all its
      // lines, the same case in which the box is visible.
      if (DeviceValue(device, &IDevice::get_ControlsAllLines))
        edtMaxLines->Text(NumberText(DeviceValue(device, &IDevice::get_ConfiguredLines)));
    });
    Step([&] { edtComment->Text(Trim(TextProperty(device, &IDevice::get_Comment))); });
    Step([&] { edtPhisicalDevice->Text(Trim(TextProperty(device, &IDevice::get_PhysicalDevice))); });
    Step([&] {
      zt::com::ComPtr<IServer> server;
      CheckHresult(device->get_UserServer(server.Put()));
      edtUserServer->Text(ServerNameWithComment(server.Get()));
    });
    // Asked once and used for both the fax switch and the fax texts below.
    const bool can_fax = StepValue<bool>([&] { return Capable(device, &IDevice::get_CanFAX); });
    Step([&] {
      if (Capable(device, &IDevice::get_CanSMS))
        chkEnableSMS->Value(static_cast<int>(DeviceValue(device, &IDevice::get_EnableSMS)));
      if (can_fax) chkEnableFax->Value(static_cast<int>(DeviceValue(device, &IDevice::get_EnableFax)));
    });
    ReadChecks(device, {{chkEnableSend, &IDevice::get_EnableSend},
                        {chkEnableReceive, &IDevice::get_EnableReceive},
                        {chkEnableSpeaker, &IDevice::get_EnableSpeaker},
                        {chkEnableDebugFeature1, &IDevice::get_EnableDebugFeature1},
                        {chkEnableDebugFeature2, &IDevice::get_EnableDebugFeature2}});
    if (can_fax) {
      ReadTexts(device, {{edtTSI, &IDevice::get_TSI}});
      // Shown as stored: a headline may begin with blanks.
      Step([&] { edtHeadline->Text(TextProperty(device, &IDevice::get_Headline)); });
    }
    // A stored value that no option shows leaves the options as they were;
    // it is written back only when the administrator chooses an option.
    Step([&] {
      // The value is tested against both ends before it is used as an index, so a stored 4 or -1
      // touches no button and leaves the flag false.
      const SHORT get_line = DeviceValue(device, &IDevice::get_GetLineType);
      OptionButton* shown[] = {optNone, optDialStrings, optGround, optFlash};
      mGetLineTypeChosen = get_line >= kGetLineNone && get_line <= kGetLineFlash;
      if (mGetLineTypeChosen) shown[get_line]->Value(true);
    });
    Step([&] {
      const SHORT dial = DeviceValue(device, &IDevice::get_DialType);
      // The flag says whether the stored value is one the two buttons can show; DataWrite stores
      // the dial type only then or after a click.
      mDialTypeChosen = dial == kDialTone || dial == kDialPulse;
      if (dial == kDialTone) optTone->Value(true);
      if (dial == kDialPulse) optPulse->Value(true);
    });
    ReadTexts(device, {{edtGetExternalLine, &IDevice::get_GetExternalLine}});
    // Below database version 5 these properties are not asked for, and their boxes keep what they
    // hold.
    const bool version5 = HasDatabaseVersion5();
    if (version5) {
      ReadTexts(device, {{edtGetInternalLine, &IDevice::get_GetInternalLine}});
      ReadChecks(device, {{chkEnableDID, &IDevice::get_EnableDID}});
      ReadShorts(device, {{edtMinDigits, &IDevice::get_MinDigits},
                          {edtMaxDigits, &IDevice::get_MaxDigits},
                          {edtSkipDigits, &IDevice::get_SkipDigits},
                          {edtWaitDigitTimeout, &IDevice::get_WaitDigitTimeout}});
      ReadTexts(device, {{edtNumberPrefix, &IDevice::get_NumberPrefix}, {edtCsiPrefix, &IDevice::get_CsiPrefix}});
    }
    // The account fields belong to this group too: Accounting and ISDN are both opened by the ISDN
    // capability.
    if (StepValue<bool>([&] { return Capable(device, &IDevice::get_CanISDN); })) {
      Step([&] { edtAccountFactor->Text(Format(DeviceValue(device, &IDevice::get_AccountFactor), "#0.0000")); });
      ReadTexts(device, {{edtAccountUnit, &IDevice::get_AccountUnit},
                         {edtCallingPartyNumber, &IDevice::get_CallingPartyNumber},
                         {edtCallingPartySubaddress, &IDevice::get_CallingPartySubaddress},
                         {edtCalledPartyNumber, &IDevice::get_CalledPartyNumber},
                         {edtCalledPartySubaddress, &IDevice::get_CalledPartySubaddress}});
    }
    if (StepValue<bool>([&] { return Capable(device, &IDevice::get_CanPrint); }))
      ReadChecks(device, {{chkEnablePrint, &IDevice::get_EnablePrint},
                          {chkEnableJournalPrint, &IDevice::get_EnableJournalPrint},
                          {chkEnableReceiveHardCopy, &IDevice::get_EnableReceiveHardcopy},
                          {chkEnableSendHardCopy, &IDevice::get_EnableSendHardcopy}});
    if (StepValue<bool>([&] { return Capable(device, &IDevice::get_CanScan); })) {
      ReadChecks(device, {{chkEnableScan, &IDevice::get_EnableScan}});
      Step([&] {
        zt::com::ComPtr<IUser> user;
        CheckHresult(device->get_ScannerUser(user.Put()));
        edtScannerUser->Text(UserDisplayText(user.Get()));
      });
      ReadShorts(device, {{edtReservationTimeout, &IDevice::get_ScannerTimeout},
                          {edtScannerPageWait, &IDevice::get_ScannerPageWait}});
    }
    // The telex key pads are kept in the TSI and Headline properties, the same two that the fax
    // page uses.
    if (StepValue<bool>([&] { return Capable(device, &IDevice::get_CanTELEX); }))
      ReadTexts(device, {{edtTelexKeyPadOne, &IDevice::get_TSI}, {edtTelexKeyPadTwo, &IDevice::get_Headline}});
    if (StepValue<bool>([&] { return Capable(device, &IDevice::get_CanVOICE); })) {
      ReadChecks(device, {{chkEnableVoice, &IDevice::get_EnableVOICE},
                          {chkEnableSilenceCompression, &IDevice::get_EnableSilenceCompression}});
      // These two are LONG values, which the helper for SHORT properties does not take.
      Step([&] { edtMaxRecordingTime->Text(NumberText(DeviceValue(device, &IDevice::get_MaxRecordTime))); });
      Step([&] { edtSilenceTimeout->Text(NumberText(DeviceValue(device, &IDevice::get_SilenceTimeout))); });
    }
    if (version5) ReadTexts(device, {{edtExtraParameters, &IDevice::get_ExtraParameters}});
  });
}

// Writes the shown line step by step into the object; nothing is stored in the collection until
// StoreObject. Fields that the line's capabilities disabled are mostly passed over, but the
// general options are written as 0 then.
bool frmDeviceDetails::DataWrite() {
  IDevice* device = mLineDevice.Get();
  return RunTrapped([&] {
    // Whether the device controls all lines is asked of the device itself, while the number goes
    // to the line object.
    if (StepValue<bool>([&] { return DeviceValue(mDevice.Get(), &IDevice::get_ControlsAllLines) != 0; }))
      Step([&] { CheckHresult(device->put_ConfiguredLines(NumberOf<SHORT>(edtMaxLines->Text()))); });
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
    // What counts is that the switch is enabled, not that it is ticked: turning fax off still
    // stores the texts in the boxes.
    if (chkEnableFax->Enabled()) {
      Step([&] { PutText(device, &IDevice::put_TSI, Trim(edtTSI->Text())); });
      // Blanks are cut at the end only, because DataRead shows a headline with its leading blanks.
      Step([&] { PutText(device, &IDevice::put_Headline, RTrim(edtHeadline->Text())); });
    }
    // Left false for a stored value that the buttons cannot show, which is then not overwritten.
    if (mGetLineTypeChosen) {
      const std::pair<OptionButton*, short> get_line[] = {
          {optNone, kGetLineNone}, {optDialStrings, kGetLineDialStrings}, {optGround, kGetLineGround},
          {optFlash, kGetLineFlash}};
      // The button must be both selected and enabled, so an option the line cannot do is not
      // stored even if it is the one shown.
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
    const auto enabled = [](Control* container) { return container->Enabled(); };
    // The page's own enabled state stands for the capability or version behind it, so the
    // conditions of ApplyCapabilities are not repeated here.
    if (enabled(pages[2])) {
      if (chkEnableDID->Enabled()) WriteChecks(device, {{chkEnableDID, &IDevice::put_EnableDID}});
      WriteShorts(device, {{edtMinDigits, &IDevice::put_MinDigits},
                           {edtMaxDigits, &IDevice::put_MaxDigits},
                           {edtSkipDigits, &IDevice::put_SkipDigits},
                           {edtWaitDigitTimeout, &IDevice::put_WaitDigitTimeout}});
      // The prefixes are written as typed.
      if (edtNumberPrefix->Enabled()) Step([&] { PutText(device, &IDevice::put_NumberPrefix, edtNumberPrefix->Text()); });
      // Goes by the fax switch and not by the prefix box itself, so the text of a disabled prefix
      // box is written too while fax can be switched.
      if (chkEnableFax->Enabled()) Step([&] { PutText(device, &IDevice::put_CsiPrefix, edtCsiPrefix->Text()); });
    }
    if (enabled(pages[3])) {
      // Rounded to four decimals: "1.23456" becomes 12345.6, then 12346, and is stored as 1.2346.
      Step([&] { CheckHresult(device->put_AccountFactor(AccountFactorOf(edtAccountFactor->Text()))); });
      Step([&] { PutText(device, &IDevice::put_AccountUnit, Trim(edtAccountUnit->Text())); });
    }
    if (enabled(pages[4]))
      WriteTexts(device, {{edtCallingPartyNumber, &IDevice::put_CallingPartyNumber},
                          {edtCallingPartySubaddress, &IDevice::put_CallingPartySubaddress},
                          {edtCalledPartyNumber, &IDevice::put_CalledPartyNumber},
                          {edtCalledPartySubaddress, &IDevice::put_CalledPartySubaddress}});
    // A disabled printer switch keeps its stored value.
    if (enabled(pages[5]))
      for (const auto& [box, put] : std::initializer_list<std::pair<CheckBox*, HRESULT (IDevice::*)(LONG)>>{
               {chkEnablePrint, &IDevice::put_EnablePrint},
               {chkEnableJournalPrint, &IDevice::put_EnableJournalPrint},
               {chkEnableReceiveHardCopy, &IDevice::put_EnableReceiveHardcopy},
               {chkEnableSendHardCopy, &IDevice::put_EnableSendHardcopy}})
        if (box->Enabled()) WriteChecks(device, {{box, put}});
    if (enabled(pages[6])) {
      WriteChecks(device, {{chkEnableScan, &IDevice::put_EnableScan}});
      // The reservation time is skipped while its box is disabled, which is the case when no
      // scanner user is set.
      WriteShorts(device, {{edtReservationTimeout, &IDevice::put_ScannerTimeout},
                           {edtScannerPageWait, &IDevice::put_ScannerPageWait}});
    }
    // Written after the fax texts and into the same two properties, so on a line with both pages
    // enabled these values are the ones that stay.
    if (enabled(pages[7]))
      WriteTexts(device, {{edtTelexKeyPadOne, &IDevice::put_TSI}, {edtTelexKeyPadTwo, &IDevice::put_Headline}});
    if (enabled(picVoiceDetails)) {
      WriteChecks(device, {{chkEnableVoice, &IDevice::put_EnableVOICE}});
      // Asked of the line first, so a line that cannot compress silence is not sent the property
      // at all.
      if (StepValue<bool>([&] { return DeviceValue(device, &IDevice::get_CanSilenceCompression) != 0; }))
        WriteChecks(device, {{chkEnableSilenceCompression, &IDevice::put_EnableSilenceCompression}});
      for (TextBox* box : {edtMaxRecordingTime, edtSilenceTimeout}) {
        if (!box->Enabled()) continue;
        // NumberOf keeps the number inside a LONG, so a text beyond 2147483647 would be stored as
        // that limit.
        const LONG value = NumberOf<LONG>(box->Text());
        Step([&] {
          CheckHresult(box == edtMaxRecordingTime ? device->put_MaxRecordTime(value) : device->put_SilenceTimeout(value));
        });
      }
    }
    if (enabled(pages[9])) WriteTexts(device, {{edtExtraParameters, &IDevice::put_ExtraParameters}});
  });
}

// ------------------------------------------------------------------ rules

void frmDeviceDetails::ApplyCapabilities() {
  IDevice* device = mLineDevice.Get();
  if (!device) return;
  const auto can = [device](HRESULT (IDevice::*get)(LONG*)) { return DeviceValue(device, get) != 0; };
  const bool line_one = std::atoi(cboLine->Text().c_str()) == 1;
  EnableCombo(*cboDeviceType, line_one);
  cmdDelete->Enabled(!line_one);
  EnableCombo(*cboLine, true);
  const bool all_lines = DeviceValue(mDevice.Get(), &IDevice::get_ControlsAllLines) != 0;
  // A device that controls all its lines shows a number of lines, any other device a list to pick
  // a line from.
  cboLine->Visible(!all_lines);
  lblLine->Visible(!all_lines);
  for (Control* control : std::initializer_list<Control*>{edtMaxLines, updMaxLines, lblMaxLines})
    control->Visible(all_lines);
  // Everything is enabled first and the tests below take away what the line lacks. Without this, a
  // field disabled for one line would stay disabled for the next one that has it.
  EnableContainer(*tabDetails);
  struct Gate {
    Control* control;
    HRESULT (IDevice::*can)(LONG*);
  };
  for (const Gate& gate : {Gate{chkEnableSend, &IDevice::get_CanSend}, Gate{chkEnableReceive, &IDevice::get_CanReceive},
                           Gate{chkEnableSpeaker, &IDevice::get_CanSpeaker},
                           Gate{optDialStrings, &IDevice::get_CanDialstrings}, Gate{optGround, &IDevice::get_CanGround},
                           Gate{optFlash, &IDevice::get_CanFlash}, Gate{optTone, &IDevice::get_CanToneDial},
                           Gate{optPulse, &IDevice::get_CanPulseDial}, Gate{chkEnableDID, &IDevice::get_CanDID},
                           Gate{chkEnablePrint, &IDevice::get_CanPrint},
                           Gate{chkEnableJournalPrint, &IDevice::get_CanJournalPrint},
                           Gate{chkEnableReceiveHardCopy, &IDevice::get_CanReceiveHardcopy},
                           Gate{chkEnableSendHardCopy, &IDevice::get_CanSendHardcopy}})
    gate.control->Enabled(can(gate.can));
  // DIDCondition looks at the enabled state of the DID switch, which the loop above has just set,
  // so this must not move before it.
  const bool did = DIDCondition();
  for (TextBox* box : {edtMinDigits, edtMaxDigits, edtSkipDigits, edtWaitDigitTimeout, edtNumberPrefix})
    EnableText(*box, did);
  for (UpDown* updown : {updMinDigits, updMaxDigits, updSkipDigits, updWaitDigitTimeout}) updown->Enabled(did);
  EnableText(*edtCsiPrefix, did && chkEnableFax->Enabled());
  LONG high = 0;
  CheckHresult(Root().get_CompatHigh(&high));
  if (!Capable(device, &IDevice::get_CanFAX)) {
    {
      // The tick is taken away by code and not by the administrator, so it must not mark the line
      // as changed.
      Filling filling(*this);
      chkEnableFax->Value(vbUnchecked);
    }
    chkEnableFax->Enabled(false);
    for (TextBox* box : {edtTSI, edtHeadline, edtCsiPrefix}) EnableText(*box, false);
  } else if (high < 7) {
    // Installations before interface version 7 keep no CSI prefix.
    {
      Filling filling(*this);
      edtCsiPrefix->Text("");
    }
    EnableText(*edtCsiPrefix, false);
    // Below database version 5 a device keeps no prefixes at all.
    if (HasDatabaseVersion5()) PutText(device, &IDevice::put_CsiPrefix, "");
  }
  // Inbound Routing and Extras hold properties that DataRead asks for only from database version 5
  // on.
  if (!HasDatabaseVersion5()) {
    DisableContainer(*pages[2]);
    DisableContainer(*pages[9]);
  }
  // Accounting and ISDN share one capability; the other pages have their own.
  const std::pair<int, HRESULT (IDevice::*)(LONG*)> page_gates[] = {
      {3, &IDevice::get_CanISDN}, {4, &IDevice::get_CanISDN},  {5, &IDevice::get_CanPrint},
      {6, &IDevice::get_CanScan}, {7, &IDevice::get_CanTELEX}, {8, &IDevice::get_CanVOICE}};
  for (const auto& [page, gate] : page_gates)
    if (!Capable(device, gate)) DisableContainer(*pages[page]);
  // With just one of the two ways to dial there is nothing to choose, and the frame is hidden.
  fraDialType->Visible(can(&IDevice::get_CanToneDial) && can(&IDevice::get_CanPulseDial));
  if (!Capable(device, &IDevice::get_CanSMS)) chkEnableSMS->Enabled(false);
  // Comes last, since enabling the whole strip has also enabled fields that depend on a switch or
  // on a choice.
  UpdateDependentFields();
}

bool frmDeviceDetails::DIDCondition() {
  // A line that can do ISDN may have the digit and prefix fields even where the DID switch itself
  // is not available.
  return chkEnableDID->Enabled() || DeviceValue(mLineDevice.Get(), &IDevice::get_CanISDN) != 0;
}

// Enables the fields that follow another field's value. It changes no values, so it may run after
// a click as well as after a read.
void frmDeviceDetails::UpdateDependentFields() {
  // Anything but unticked counts as on.
  const bool fax = chkEnableFax->Value() != vbUnchecked;
  EnableText(*edtTSI, fax);
  EnableText(*edtHeadline, fax);
  EnableText(*edtGetExternalLine, optDialStrings->Value());
  EnableText(*edtGetInternalLine, HasDatabaseVersion5() && optDialStrings->Value());
  LONG high = 0;
  CheckHresult(Root().get_CompatHigh(&high));
  // The line is tested first because DIDCondition reads from it, and a click can come before there
  // is one.
  EnableText(*edtCsiPrefix, mLineDevice && DIDCondition() && high >= 7 && fax);
  // No user is recognised by the label's text, the same that ClearFields puts into the box, so the
  // two must go on using one label.
  const bool scanner_user = edtScannerUser->Text() != Label("(None)");
  EnableText(*edtReservationTimeout, scanner_user);
  updReservationTimeout->Enabled(scanner_user);
  const bool voice = chkEnableVoice->Value() != vbUnchecked;
  chkEnableSilenceCompression->Enabled(voice);
  EnableText(*edtMaxRecordingTime, voice);
  EnableText(*edtSilenceTimeout, voice);
}

// Checks the fields above the tabs, then the General page, then the numbers in table order, and
// stops at the first failure. Where the field sits on a tab, that tab is brought forward so the
// administrator sees what is meant.
bool frmDeviceDetails::ValidateFields() {
  if (FieldIsEmpty(*cboDeviceType, EmptyFieldMessage(*lblDeviceType))) return false;
  if (DeviceValue(mDevice.Get(), &IDevice::get_ControlsAllLines)) {
    if (FieldIsEmpty(*edtMaxLines, EmptyFieldMessage(*lblMaxLines))) return false;
    // The upper limit comes from the device: with a MaxLines of 8, 0 and 9 are turned down.
    if (!CheckFieldRange(*edtMaxLines, lblMaxLines->Caption(), 1, DeviceValue(mDevice.Get(), &IDevice::get_MaxLines)))
      return false;
  } else if (FieldIsEmpty(*cboLine, EmptyFieldMessage(*lblLine))) {
    return false;
  }
  if (FieldIsEmpty(*edtComment, EmptyFieldMessage(*lblComment))) {
    tabDetails->CurrentTab(kTabGeneral);
    return false;
  }
  // A device always has a user server, whether the box is enabled or not.
  if (edtUserServer->Text() == Label("(None)")) {
    Beep();
    MsgBox(EmptyFieldMessage(*lblUserServer), vbExclamation, Caption());
    tabDetails->CurrentTab(kTabGeneral);
    // The box is locked, but it still takes the focus to point at what is missing.
    SetFocusAndSelect(*edtUserServer);
    return false;
  }
  // The loop does not ask whether a page is enabled. The values ClearFields sets lie within the
  // limits, 0 for most rows and 1 for the two scanner rows that start at 1, so a page the line
  // does not use does not block a save.
  for (const RangeRow& row : kRangeRows) {
    TextBox& box = *(this->*row.box);
    const zt::ui::Label& caption = CaptionOf(row.label);
    // The empty test runs first, so a blank box gets the message about a missing entry and not the
    // one about the range.
    if (FieldIsEmpty(box, EmptyFieldMessage(caption)) || !CheckFieldRange(box, caption.Caption(), row.low, row.high)) {
      tabDetails->CurrentTab(row.tab);
      return false;
    }
  }
  return true;
}

void frmDeviceDetails::CTRLSetFocus() { SetFocusAndSelect(*cboDeviceType); }

}  // namespace zt::admin::gui
