/*
 * Shows the server time-out and event severity for editing and stores them on OK. Form_Load fills
 * the severity list and then both fields, preferring the stored settings. The buttons only set
 * ok_pressed_ and unload; Form_Unload does the checking and saving, and can refuse to close.
 * Whoever opened the dialog learns from gParameters whether something was saved.
 */
#include "admin/gui/startup/frm_options.h"

#include <cstdint>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

// The greatest value of a SHORT, the type in which the object model gives the time-out.
constexpr int kMaxTimeout = 32767;
// Enough for the five digits of 32767. A text such as 99999 fits as well, so ValidateFields still
// has to check the range.
constexpr int kTimeoutChars = 5;

// The splash made the application title the product title, which names the
// program's settings key.
std::string MainFormSetting(const char* key, const SettingValue& fallback) {
  return Trim(GetRegSetting(kCompany, App().Title, kMainFormSection, key, fallback));
}

}  // namespace

void frmOptions::Design() {
  Caption("Options");
  Move(0, 0, 4800, 3300);
  // A fixed border: the size stays, with no minimize or maximize button.
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpOwner);
  fraGeneral = Add<Frame>("fraGeneral", {120, 120, 4440, 900});
  fraGeneral->Caption("General");
  // Positions count from the enclosing frame, which is why this label and lblSeverity can both sit
  // at 240, 420.
  lblServerTimeout = Add<zt::ui::Label>("lblServerTimeout", {240, 420, 2160, 285}, fraGeneral);
  lblServerTimeout->Caption("Server Timeout");
  edtServerTimeout = Add<TextBox>("edtServerTimeout", {2520, 360, 1200, 315}, fraGeneral);
  edtServerTimeout->KeyPress = [this](int& KeyAscii) {
    FilterKeyPress(*edtServerTimeout, kFilterDigits, kTimeoutChars, KeyAscii);
  };
  updServerTimeout = Add<UpDown>("updServerTimeout", {3720, 360, 255, 315}, fraGeneral);
  fraEvents = Add<Frame>("fraEvents", {120, 1140, 4440, 900});
  fraEvents->Caption("Events");
  lblSeverity = Add<zt::ui::Label>("lblSeverity", {240, 420, 2160, 285}, fraEvents);
  lblSeverity->Caption("Severity");
  cboSeverity = Add<ComboBox>("cboSeverity", {2520, 360, 1800, 315}, fraEvents);
  cboSeverity->Style(vbComboDropdownList);
  cmdOK = Add<CommandButton>("cmdOK", {1920, 2280, 1215, 375});
  cmdOK->Caption("&OK");
  cmdOK->Default(true);
  cmdOK->Click = [this] {
    ok_pressed_ = true;
    Unload();
  };
  cmdCancel = Add<CommandButton>("cmdCancel", {3300, 2280, 1215, 375});
  cmdCancel->Caption("&Cancel");
  cmdCancel->Cancel(true);
  cmdCancel->Click = [this] {
    // An OK refused by ValidateFields leaves the flag true, so it must be cleared here or the
    // unload would try to save.
    ok_pressed_ = false;
    Unload();
  };
}

void frmOptions::InitControls() {
  edtServerTimeout->MaxLength(kTimeoutChars);
  BindUpDown(*updServerTimeout, *edtServerTimeout, 0, kMaxTimeout);
}

void frmOptions::SEVERITYComboFill() {
  RunTrapped([this] { Step([this] { SeverityComboFill(*cboSeverity); }); });
}

void frmOptions::Form_Load() {
  if (!LocalizeForm(*this)) return;
  InitControls();
  // The list must be filled before the severity is looked up below, since the lookup goes through
  // its entries.
  SEVERITYComboFill();
  ok_pressed_ = false;
  SHORT timeout = 0;
  // Without a root object E_POINTER takes the place of the call's result, so CheckHresult raises
  // in that case as well.
  CheckHresult(gAdministrator ? gAdministrator->get_ServerTimeout(&timeout) : E_POINTER);
  // The object's time-out is only the fallback; a stored setting takes precedence over it.
  edtServerTimeout->Text(MainFormSetting(kServerTimeoutKey, static_cast<int>(timeout)));
  const std::int16_t severity = CInt(Val(MainFormSetting(kSeverityKey, 0)));
  // A severity that no entry carries gives -1, which leaves the list without a selection.
  cboSeverity->ListIndex(ComboIndexOfItemData(*cboSeverity, severity));
}

// Stops at the first check that fails, so the range is tested only on a time-out that is not
// empty.
bool frmOptions::ValidateFields() {
  if (FieldIsEmpty(*edtServerTimeout, EmptyFieldMessage(*lblServerTimeout))) return false;
  if (!CheckFieldRange(*edtServerTimeout, lblServerTimeout->Caption(), 0, kMaxTimeout)) return false;
  if (FieldIsEmpty(*cboSeverity, EmptyFieldMessage(*lblSeverity))) return false;
  return true;
}

void frmOptions::Form_Unload(int& Cancel) {
  if (ok_pressed_) {
    if (!ValidateFields()) {
      // A nonzero Cancel keeps the form open for correction; gParameters is not touched on this
      // path.
      Cancel = 1;
      return;
    }
    const double timeout = Val(edtServerTimeout->Text());
    // The object model comes first: if it refuses the time-out, CheckHresult raises and neither
    // setting is written.
    CheckHresult(gAdministrator ? gAdministrator->put_ServerTimeout(CInt(timeout)) : E_POINTER);
    SaveRegSetting(kCompany, App().Title, kMainFormSection, kServerTimeoutKey, timeout);
    SaveRegSetting(kCompany, App().Title, kMainFormSection, kSeverityKey,
                   static_cast<long>(cboSeverity->ItemData(cboSeverity->ListIndex())));
  }
  // Reached after a save and after Cancel alike, so the flag tells the two apart.
  gParameters = {{"Refresh", BoolText(ok_pressed_)}};
}

}  // namespace zt::admin::gui
