/*
 * Runs the logon dialog and creates the root object that the logon goes through. Form_Load makes
 * the root, translates the form and presets the last host; DoLogon then hands host and password to
 * the root, in that order, before it calls LogOn. A refused password or host keeps the dialog open
 * for another try. Both a successful logon and Cancel only hide the form, because Main reads
 * LoggedOn after the modal Show returns and unloads the form itself.
 */
#include "admin/gui/startup/frm_login.h"

#include <cstdint>

#include "admin/gui/shell/errors.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/input_routines.h"
#include "admin/gui/shell/localize.h"
#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/shell/text_helpers.h"
#include "platform/com/activation.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/com_error.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/responder.h"
#include "platform/ui/forms/runtime.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;

constexpr const char* kLastAdminServer = "LastAdminServer";

// The two failures a person mends in a field of the dialog.
constexpr std::int32_t kWrongPassword = static_cast<std::int32_t>(0x80070005u);
constexpr std::int32_t kUnknownHost = static_cast<std::int32_t>(0x81002AF9u);

// The runtime's error for an object that cannot be created.
constexpr long kCannotCreateObject = 429;

// Looks up the class by its ProgID and creates it in process. The new object is held in a local
// pointer and reaches gAdministrator only on success, so a failure leaves the global as it was. A
// success code with a null pointer counts as a failure too, and each failure ends in the same
// raised error.
void CreateRoot() {
  CLSID clsid{};
  HRESULT hr = CLSIDFromProgID(u"Zentra.Administrator", &clsid);
  if (SUCCEEDED(hr)) {
    zt::com::ComPtr<IAdministrator> root;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAdministrator, root.PutVoid());
    if (SUCCEEDED(hr) && root) {
      gAdministrator = root;
      return;
    }
  }
  Err().Raise(kCannotCreateObject, App().Title, "The object Zentra.Administrator cannot be created");
}

}  // namespace

void frmLogin::Design() {
  Caption("Login");
  Move(0, 0, 4800, 2160);
  // A fixed border: the size stays, with no minimize or maximize button.
  BorderStyle(vbFixedDialog);
  StartUpPosition(vbStartUpScreen);
  lblHostName = Add<zt::ui::Label>("lblHostName", {240, 300, 1320, 285});
  lblHostName->Caption("&Host Name");
  edtHostName = Add<TextBox>("edtHostName", {1680, 240, 2760, 315});
  lblPassword = Add<zt::ui::Label>("lblPassword", {240, 780, 1320, 285});
  lblPassword->Caption("&Password");
  edtPassword = Add<TextBox>("edtPassword", {1680, 720, 2760, 315});
  edtPassword->PasswordChar("*");
  cmdOK = Add<CommandButton>("cmdOK", {1680, 1320, 1275, 375});
  cmdOK->Caption("OK");
  cmdOK->Default(true);
  cmdOK->Click = [this] { DoLogon(); };
  cmdCancel = Add<CommandButton>("cmdCancel", {3165, 1320, 1275, 375});
  cmdCancel->Caption("Cancel");
  cmdCancel->Cancel(true);
  cmdCancel->Click = [this] {
    logged_on_ = false;
    Hide();
  };
}

void frmLogin::Form_Load() {
  logged_on_ = false;
  if (!Trap(CreateRoot)) {
    ReportError(Err().Number, Err().Description, Err().Source);
    Err().Clear();
  }
  // Without the root nothing can be translated, and the host is not preset.
  if (!gAdministrator || !LocalizeForm(*this)) return;
  const std::string host = Trim(GetCompanySetting(kCompany, kLastAdminServer, ""));
  edtHostName->Text(host);
  // The whole preset host is selected, so that typing replaces it.
  edtHostName->SelStart(0);
  edtHostName->SelLength(Len(host));
}

void frmLogin::DoLogon() {
  RunTrapped([this] {
    Step([this] {
      OwnedBstr host(BstrFromUtf8(edtHostName->Text()));
      CheckHresult(Root().put_HostName(host.b));
    });
    Step([this] {
      // The flag marks the BSTR as secret, so its destructor wipes it when this step ends, also
      // when CheckHresult raises.
      OwnedBstr password(BstrFromUtf8(edtPassword->Text()), true);
      CheckHresult(Root().put_Password(password.b));
    });
    // A return inside the step's lambda would leave only that lambda, so the refusal is carried
    // out to DoLogon's own body in this flag.
    bool refused = false;
    Step([&] {
      try {
        CheckHresult(Root().LogOn());
      } catch (const VbError& error) {
        // Narrowed to a signed 32-bit value to match the constants: 0x80070005 compares as
        // -2147024891.
        const auto number = static_cast<std::int32_t>(error.Number());
        // Other errors are thrown on, out of this step; only the two that a field can mend are
        // handled here.
        if (number != kWrongPassword && number != kUnknownHost) throw;
        // The administrator mends the field the object model refused.
        MsgBox(AppendErrorCode(error.Description(), error.Number()), vbExclamation, error.Source());
        SetFocusAndSelect(number == kWrongPassword ? *edtPassword : *edtHostName);
        Err().Clear();
        refused = true;
      }
    });
    if (refused) return;
    // Set before Hide, since Main reads it once the dialog has closed. Saving the host comes last,
    // so a failure there does not undo the logon.
    logged_on_ = true;
    Hide();
    // What is remembered is the object's own host name, not the typed text.
    Step([] { SaveCompanySetting(kCompany, kLastAdminServer, TextProperty(&Root(), &IAdministrator::get_HostName)); });
  });
}

}  // namespace zt::admin::gui
