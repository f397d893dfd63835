/*
 * Lays out, fills, checks and saves the installation settings dialog, straight from and to the
 * properties of the root object. One table, kNumberSettings, drives the three number rows through
 * design, limits, clearing, reading, checking and writing, so a change to a row takes effect in
 * all of these steps. Design has to run first, because the other steps reach the controls through
 * the member pointers it fills. The user fields have a table of their own and follow the other
 * settings in design, reading and writing.
 */
#include "admin/gui/system/frm_administrator_details.h"

#include <cstdint>
#include <initializer_list>

#include "admin/gui/shell/display_texts.h"
#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/frm_change_password.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/runtime.h"
#include "platform/ui/responder.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using Self = frmAdministratorDetails;

// Upper limit of the arrows and of the range check. It has ten digits, as many as
// kSettingNumberChars lets in, so 9999999999 can be typed and is turned down by ValidateFields.
constexpr std::int32_t kLongMax = 2147483647;
constexpr int kMapErrorToBusyEntries = 10;  // "off", then 1 to 9

constexpr int kNumberWidth = 1200;
constexpr int kArrowsWidth = 255;

// The three number fields, each a right-aligned text box with its arrows:
// control names after the setting, the caption's label key, the member,
// the lowest value taken and the text of the empty state.
struct NumberSetting {
  const char* name;
  const char* caption;
  TextBox* Self::*edit;
  UpDown* Self::*arrows;
  zt::ui::Label* Self::*label;
  HRESULT (IAdministrator::*get)(LONG*);
  HRESULT (IAdministrator::*put)(LONG);
  std::int32_t low;
  const char* empty;
};

// The lowest value and the empty text agree in each row, 2 for the block sizes and 0 for the
// time-out, so a cleared dialog holds numbers that lie within the range.
constexpr NumberSetting kNumberSettings[] = {
    {"AddressBookBlocksize", "Address Book Blocksize:", &Self::edtAddressBookBlocksize,
     &Self::updAddressBookBlocksize, &Self::lblAddressBookBlocksize, &IAdministrator::get_AddressbookBlockSize,
     &IAdministrator::put_AddressbookBlockSize, 2, "2"},
    {"JournalBlocksize", "Journal Blocksize:", &Self::edtJournalBlocksize, &Self::updJournalBlocksize,
     &Self::lblJournalBlocksize, &IAdministrator::get_JournalBlockSize, &IAdministrator::put_JournalBlockSize, 2, "2"},
    {"LoginIdleTimeout", "Login Idle Timeout:", &Self::edtLoginIdleTimeout, &Self::updLoginIdleTimeout,
     &Self::lblLoginIdleTimeout, &IAdministrator::get_LoginIdleTimeout, &IAdministrator::put_LoginIdleTimeout, 0, "0"},
};

LONG Setting(HRESULT (IAdministrator::*get)(LONG*)) { return Value<LONG>(&Root(), get); }

}  // namespace

frmAdministratorDetails::frmAdministratorDetails()
    : DetailsForm("frmAdministratorDetails", DetailsKeys{"", "", "", kFilterAny}) {}

void frmAdministratorDetails::Design() {
  Caption("Administrator Details");
  Move(0, 0, 7200, 5655);
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  fraGeneralData = Add<Frame>("fraGeneralData", {120, 60, 6840, 4800});
  fraGeneralData->Caption("General Data");
  SetFieldContainer(*fraGeneralData);

  int top = kRowTop;
  // Takes top by reference, so a caption lands on the row reached at that moment; top may move on
  // only after the row's field is placed.
  auto caption = [&](const std::string& name, const char* key) { return AddCaption(name, key, top); };
  for (const NumberSetting& s : kNumberSettings) {
    this->*s.label = caption(s.name, s.caption);
    TextBox* edit = Add<TextBox>(std::string("edt") + s.name, {kFieldLeft, top, kNumberWidth, kFieldHeight}, fraGeneralData);
    edit->Alignment(vbRightJustify);
    edit->KeyPress = [edit](int& KeyAscii) { FilterKeyPress(*edit, kFilterDigits, kSettingNumberChars, KeyAscii); };
    Track(*edit);
    this->*s.edit = edit;
    this->*s.arrows = Add<UpDown>(std::string("upd") + s.name,
                                   {kFieldLeft + kNumberWidth, top, kArrowsWidth, kFieldHeight}, fraGeneralData);
    top += kRowStep;
  }
  lblMailLanguageIdentifier = caption("MailLanguageIdentifier", "Mail Language Identifier:");
  edtMailLanguageIdentifier =
      Add<TextBox>("edtMailLanguageIdentifier", {kFieldLeft, top, 1500, kFieldHeight}, fraGeneralData);
  edtMailLanguageIdentifier->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtMailLanguageIdentifier, kFilterAny, kMailLanguageChars, KeyAscii);
  };
  Track(*edtMailLanguageIdentifier);
  top += kRowStep;
  lblMapErrorToBusy = caption("MapErrorToBusy", "Map Error To Busy:");
  cboMapErrorToBusy = Add<ComboBox>("cboMapErrorToBusy", {kFieldLeft, top, 1200, kFieldHeight}, fraGeneralData);
  cboMapErrorToBusy->Style(vbComboDropdownList);
  Track(*cboMapErrorToBusy);
  top += kRowStep;
  // Its caption stands at its left, where the other fields have theirs.
  chkDisableLeastCostRouting = Add<CheckBox>(
      "chkDisableLeastCostRouting", {kCaptionLeft, top, kFieldLeft - kCaptionLeft + 255, 285}, fraGeneralData);
  chkDisableLeastCostRouting->Caption("Least Cost Routing");
  chkDisableLeastCostRouting->Alignment(vbRightJustify);
  Track(*chkDisableLeastCostRouting);
  top += kRowStep;
  lblCompatibility = caption("Compatibility", "Compatibility:");
  edtCompatibility = Add<TextBox>("edtCompatibility", {kFieldLeft, top, 1500, kFieldHeight}, fraGeneralData);
  // Shown for information: the box is locked and grey, and DataWrite has no put for it.
  edtCompatibility->Locked(true);
  edtCompatibility->BackColor(vbButtonFace);
  top += kRowStep;
  // Seven rows lie above, so the user fields start at 360 + 7 * 420 = 3300, and the last of them
  // ends at 3300 + 2 * 420 + 315 = 4455, inside the frame's height of 4800.
  DesignUserFields(top);

  AddFormButtons({120, 4980, 6840, 555});
  cmdChangePassword = Add<CommandButton>("cmdChangePassword", {120, 90, 2055, 375}, picFormButtons);
  cmdChangePassword->Caption("&Change Password...");
  cmdChangePassword->Click = [this] { ChangeAdministratorPassword(); };
}

zt::ui::Label* frmAdministratorDetails::AddCaption(const std::string& name, const char* key, int top) {
  zt::ui::Label* label = Add<zt::ui::Label>("lbl" + name, {kCaptionLeft, top + 45, kCaptionWidth, 285}, fraGeneralData);
  label->Caption(key);
  return label;
}

void frmAdministratorDetails::InitFieldLimits() {
  Filling filling(*this);
  for (const NumberSetting& s : kNumberSettings) {
    (this->*s.edit)->MaxLength(kSettingNumberChars);
    BindUpDown(*(this->*s.arrows), *(this->*s.edit), s.low, kLongMax);
  }
  edtMailLanguageIdentifier->MaxLength(kMailLanguageChars);
  for (TextBox* user : {edtReceiveCopyUser, edtSendCopyUser, edtSMTPGwUsr}) user->MaxLength(kSettingUserChars);
}

void frmAdministratorDetails::MAPERRORTOBUSYComboFill() {
  Filling filling(*this);
  RunTrapped([this] {
    cboMapErrorToBusy->Clear();
    for (std::intptr_t entry = 0; entry < kMapErrorToBusyEntries; ++entry)
      Step([&] {
        // The numbers are numbers in every language.
        cboMapErrorToBusy->AddItem(entry == 0 ? Label("off") : std::to_string(entry));
        // The item data is the value the master stores, and DataRead finds the entry by it and not
        // by its text: entry 0 shows the label for off, entry 3 shows "3". NewIndex is the place
        // of the item just added.
        cboMapErrorToBusy->ItemData(cboMapErrorToBusy->NewIndex(), entry);
      });
  });
}

bool frmAdministratorDetails::ClearFields() {
  for (const NumberSetting& s : kNumberSettings) (this->*s.edit)->Text(s.empty);
  for (TextBox* text : {edtMailLanguageIdentifier, edtCompatibility, edtReceiveCopyUser, edtSendCopyUser, edtSMTPGwUsr})
    text->Text("");
  // With no entry selected ValidateFields refuses the save until one is chosen.
  cboMapErrorToBusy->ListIndex(-1);
  chkDisableLeastCostRouting->Value(vbChecked);
  return true;
}

bool frmAdministratorDetails::DataRead() {
  for (const NumberSetting& s : kNumberSettings)
    (this->*s.edit)->Text(std::to_string(Setting(s.get)));
  edtMailLanguageIdentifier->Text(Trim(TextProperty(&Root(), &IAdministrator::get_MailLanguageIdentifier)));
  // A value no entry has selects none; the save then asks for one.
  cboMapErrorToBusy->ListIndex(ComboIndexOfItemData(*cboMapErrorToBusy, Setting(&IAdministrator::get_MapErrorToBusy)));
  // The box says that least-cost routing is on.
  chkDisableLeastCostRouting->Value(Setting(&IAdministrator::get_DisableLeastCostRouting) == 0 ? vbChecked
                                                                                              : vbUnchecked);
  edtCompatibility->Text(
      RangeText(Setting(&IAdministrator::get_CompatLow), Setting(&IAdministrator::get_CompatHigh)));
  // Besides filling the boxes this sets the changed flags back to false, so a later save leaves
  // the users nobody touched alone.
  ReadUserFields();
  return true;
}

bool frmAdministratorDetails::ValidateFields() {
  for (const NumberSetting& s : kNumberSettings) {
    TextBox& edit = *(this->*s.edit);
    const zt::ui::Label& label = *(this->*s.label);
    // The empty test comes first, so a blank box gets its own message. DataWrite depends on both
    // tests, as its CLng needs a number that fits a LONG.
    if (FieldIsEmpty(edit, EmptyFieldMessage(label)) || !CheckFieldRange(edit, label.Caption(), s.low, kLongMax))
      return false;
  }
  // DataWrite takes the item data at ListIndex, which is -1 while nothing is selected, so a
  // selection is required here.
  return !FieldIsEmpty(*cboMapErrorToBusy, EmptyFieldMessage(*lblMapErrorToBusy));
}

// Each put reaches the master before the next one starts; a Retry repeats
// only the put that failed.
bool frmAdministratorDetails::DataWrite() {
  for (const NumberSetting& s : kNumberSettings)
    Step([&] { CheckHresult((Root().*s.put)(CLng((this->*s.edit)->Text()))); });
  Step([&] {
    OwnedBstr language(BstrFromUtf8(Trim(edtMailLanguageIdentifier->Text())));
    CheckHresult(Root().put_MailLanguageIdentifier(language.b));
  });
  Step([&] {
    CheckHresult(Root().put_MapErrorToBusy(static_cast<LONG>(cboMapErrorToBusy->ItemData(cboMapErrorToBusy->ListIndex()))));
  });
  Step([&] {
    // The property says disabled where the box says enabled, so a checked box writes 0 and an
    // unchecked one -1, the Basic True. DataRead takes any value other than 0 as disabled.
    CheckHresult(Root().put_DisableLeastCostRouting(chkDisableLeastCostRouting->Value() == vbChecked ? 0 : -1));
  });
  WriteUserFields();
  return true;
}

void frmAdministratorDetails::CTRLSetFocus() { SetFocusAndSelect(*edtAddressBookBlocksize); }

void frmAdministratorDetails::ReleaseObject() {
  mReceiveCopyUser.Reset();
  mSendCopyUser.Reset();
  mSMTPGatewayUser.Reset();
}

// The password is changed from the fields' state only, as they are.
void frmAdministratorDetails::ArrangeState(EditState state) {
  (void)state;
  // The button copies the frame's enabled flag and not the state passed in, so the frame must
  // already stand in its new state when this runs.
  cmdChangePassword->Enabled(fraGeneralData->Enabled());
}

bool frmAdministratorDetails::ReloadSettings() {
  SetEditState(EditStateLoaded);
  // A read that failed leaves the fields disabled.
  return fraGeneralData->Enabled();
}

void frmAdministratorDetails::ChangeAdministratorPassword() {
  // The callback hands the new password to the root by itself, apart from DataWrite, so closing
  // the dialog without a save does not take it back.
  ChangePasswordWith(*this, [](BSTR password) { return Root().ChangePassword(password); });
}

}  // namespace zt::admin::gui
