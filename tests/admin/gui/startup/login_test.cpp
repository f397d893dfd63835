// Start-up and logon over real RPC, the dialog driven with keys and clicks:
// the remembered host, each failure of the logon with its box and focus,
// cancel, and the main window that follows.
#include <gtest/gtest.h>

#include "admin/gui/shell/frm_find.h"
#include "admin/gui/shell/globals.h"
#include "admin/gui/startup/frm_main_window.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/startup/startup_fixture.h"
#include "tests/platform/base/scoped_env.h"

namespace zt::admin::gui {
namespace {

using namespace zt::ui;
using zt::ui::testing::Click;
using zt::ui::testing::Type;
using zt::admin::testing::Bstr;

// The tests run Main, the program's start-up, and drive the logon dialog from a script registered
// beforehand, since Main returns only after the dialog is finished. A script types a host and
// password, expects the boxes that a failure brings and either logs on or cancels. Afterwards the
// test looks at Main's result, at gMainForm and at the remembered host. The call count for the
// password check shows whether, and how often, the server was asked.
constexpr uint32_t kCheckAdminPassword = 66;
constexpr const char* kRpcFailure = "The RPC call failed.\r\no_check_admpw_1: RPC: Remote system error (81002733).";

class LoginTest : public testing::StartupTest {
 protected:
  static frmLogin& Login(Form& form) { return dynamic_cast<frmLogin&>(form); }
};

TEST_F(LoginTest, ASuccessfulLogonShowsTheMainWindowAndRemembersTheHost) {
  EXPECT_EQ(LastAdminServer(), "<none>");
  Boxes().ExpectModal("frmLogin", [](Form& form) {
    EXPECT_EQ(Login(form).edtHostName->Text(), "") << "first start: nothing to preset";
    EXPECT_EQ(form.Caption(), "Login");
    EXPECT_EQ(Login(form).lblHostName->Caption(), "&Host Name:");
    EXPECT_EQ(Login(form).edtPassword->ShownText(), "");
    TypeLogon(form, zttest::kHost, kPassword);
  });
  ASSERT_TRUE(Main());
  ASSERT_TRUE(gMainForm);
  EXPECT_TRUE(gMainForm->Visible());
  EXPECT_EQ(gMainForm->Caption(), "MORVELIN Administrator");
  EXPECT_EQ(LastAdminServer(), zttest::kHost);
  // The dialog and the splash are gone; the main window is left, and the
  // find dialog loaded hidden for the program's run.
  ASSERT_EQ(Forms().size(), 2u);
  EXPECT_EQ(Forms()[0], gMainForm.get());
  ASSERT_EQ(Forms()[1], FindDialog());
  EXPECT_FALSE(FindDialog()->Visible());
}

TEST_F(LoginTest, TheNextStartPresetsTheRememberedHostSelectedSoTypingReplacesIt) {
  SaveCompanySetting(kCompany, "LastAdminServer", "  127.0.0.1 ");
  Boxes().ExpectModal("frmLogin", [](Form& form) {
    frmLogin& login = Login(form);
    EXPECT_EQ(login.edtHostName->Text(), "127.0.0.1");
    EXPECT_EQ(login.edtHostName->SelStart(), 0);
    EXPECT_EQ(login.edtHostName->SelLength(), 9);
    Type(*login.edtPassword, kPassword);
    Click(*login.cmdOK);
  });
  ASSERT_TRUE(Main());
  EXPECT_EQ(LastAdminServer(), "127.0.0.1");
}

TEST_F(LoginTest, AHostTypedWithBlanksIsPassedAsTypedAndTheObjectsOwnNameIsRemembered) {
  Boxes().ExpectModal("frmLogin", [this](Form& form) {
    // The two spaces on each side of the address are one from the sentence and one that was typed,
    // which shows that the name was passed on unchanged.
    Boxes().ExpectBox("The host  127.0.0.1  can not be found (81002AF9).", vbExclamation, vbOK, {}, "Administrator");
    TypeLogon(form, " 127.0.0.1 ", kPassword);
    Bstr host;
    EXPECT_EQ(gAdministrator->get_HostName(host.Out()), S_OK);
    EXPECT_EQ(host.Text(), " 127.0.0.1 ") << "not trimmed";
    // This attempt runs in the same dialog after the failure. Only its host, "localhost", is
    // remembered.
    TypeLogon(form, "localhost", kPassword);
  });
  ASSERT_TRUE(Main());
  EXPECT_EQ(LastAdminServer(), "localhost");
}

TEST_F(LoginTest, AWrongPasswordShowsItsBoxAndSelectsThePasswordForTheNextAttempt) {
  Boxes().ExpectModal("frmLogin", [this](Form& form) {
    frmLogin& login = Login(form);
    Boxes().ExpectBox("The password is wrong (80070005).", vbExclamation, vbOK, {}, "Administrator");
    TypeLogon(form, zttest::kHost, "wrong");
    EXPECT_TRUE(form.Visible()) << "the dialog stays";
    EXPECT_FALSE(login.LoggedOn());
    EXPECT_EQ(form.ActiveControl(), login.edtPassword);
    // Five is the length of "wrong": the whole password is selected, so the typing further down
    // replaces it without clearing the field.
    EXPECT_EQ(login.edtPassword->SelLength(), 5);
    EXPECT_EQ(login.edtHostName->Text(), zttest::kHost);
    // A refused logon must not change the remembered host.
    EXPECT_EQ(LastAdminServer(), "<none>");
    Type(*login.edtPassword, kPassword);  // replaces the selected text
    Click(*login.cmdOK);
  });
  ASSERT_TRUE(Main());
  EXPECT_EQ(LastAdminServer(), zttest::kHost);
}

TEST_F(LoginTest, AHostThatDoesNotResolveShowsItsBoxAndSelectsTheHostName) {
  Boxes().ExpectModal("frmLogin", [this](Form& form) {
    frmLogin& login = Login(form);
    Boxes().ExpectBox("The host no-such-host.invalid can not be found (81002AF9).", vbExclamation, vbOK, {},
                      "Administrator");
    // Names ending in .invalid are reserved and do not resolve, so the lookup fails on any
    // network. The name has 20 characters, which is the selection length expected below.
    TypeLogon(form, "no-such-host.invalid", kPassword);
    EXPECT_EQ(form.ActiveControl(), login.edtHostName);
    EXPECT_EQ(login.edtHostName->SelLength(), 20);
    Click(*login.cmdCancel);
  });
  EXPECT_FALSE(Main());
}

TEST_F(LoginTest, AServerThatStopsAnsweringOffersRetryAndRetryLogsOnOnceItIsBack) {
  // The fault is set before Main, so the first password check meets it. The box's callback removes
  // it, and the retry then succeeds within the same click on OK.
  server().SetFault("vovor", kCheckAdminPassword, zttest::Fault::SystemError());
  Boxes().ExpectModal("frmLogin", [this](Form& form) {
    Boxes().ExpectBox(kRpcFailure, vbRetryCancel + vbCritical, vbRetry, [] { server().ClearFaults(); },
                      "Administrator");
    TypeLogon(form, zttest::kHost, kPassword);
  });
  ASSERT_TRUE(Main());
  EXPECT_EQ(LastAdminServer(), zttest::kHost);
  // One call failed and one succeeded. A third would mean that the logon was repeated more than
  // the user asked for.
  EXPECT_EQ(Calls("vovor", kCheckAdminPassword), 2);
}

TEST_F(LoginTest, CancellingTheRetryKeepsTheDialogOpenForAnotherAttempt) {
  server().SetFault("vovor", kCheckAdminPassword, zttest::Fault::SystemError());
  Boxes().ExpectModal("frmLogin", [this](Form& form) {
    Boxes().ExpectBox(kRpcFailure, vbRetryCancel + vbCritical, vbCancel, {}, "Administrator");
    TypeLogon(form, zttest::kHost, kPassword);
    EXPECT_TRUE(form.Visible());
    // The fault is cleared only after the box was cancelled, so the second attempt comes from the
    // click below. Nothing is typed again, which shows that the host and password were kept.
    server().ClearFaults();
    Click(*Login(form).cmdOK);
  });
  ASSERT_TRUE(Main());
}

TEST_F(LoginTest, WithoutTheObjectModelTheDialogIsUntranslatedAndOnlyCancelLeadsOn) {
  SaveCompanySetting(kCompany, "LastAdminServer", zttest::kHost);
  // Without its ProgID the object cannot be created, and the program has to go on with
  // gAdministrator empty.
  ASSERT_EQ(RegDeleteTree(HKEY_CLASSES_ROOT, "Zentra.Administrator"), ERROR_SUCCESS);
  // The number in brackets is hexadecimal: 1AD is 429, Visual Basic's error for an object that
  // cannot be created. The 5B further down is 91, its error for an object variable that is not
  // set.
  Boxes().ExpectBox("The object Zentra.Administrator cannot be created (1AD).", vbCritical, vbOK);
  Boxes().ExpectModal("frmLogin", [this](Form& form) {
    frmLogin& login = Login(form);
    EXPECT_EQ(login.lblHostName->Caption(), "&Host Name") << "untranslated";
    EXPECT_EQ(login.edtHostName->Text(), "") << "not preset";
    Boxes().ExpectBox("Object variable or With block variable not set (5B).", vbCritical, vbOK);
    TypeLogon(form, zttest::kHost, kPassword);
    EXPECT_TRUE(form.Visible());
    Click(*login.cmdCancel);
  });
  EXPECT_FALSE(Main());
  EXPECT_FALSE(gMainForm);
  // The test removed the registration that the other tests rely on, so the library is asked to
  // register itself again once Main has ended.
  auto reg = reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library(), "DllRegisterServer"));
  ASSERT_EQ(reg(), S_OK);
}

// Cancel, Escape and the close box end the program: no window, no setting.
TEST_F(LoginTest, EveryWayOfCancellingEndsWithoutAWindowOrASetting) {
  const std::function<void(Form&)> ways[] = {
      [](Form& form) { Click(*Login(form).cmdCancel); },
      [](Form& form) { zt::ui::testing::PressKey(*Login(form).edtHostName, 0x1B); },
      [](Form& form) { zt::ui::testing::CloseBox(form); },
  };
  for (const auto& way : ways) {
    Boxes().ExpectModal("frmLogin", [&](Form& form) {
      // A host is typed before cancelling, so that a program that saved it anyway would be caught
      // below.
      Type(*Login(form).edtHostName, zttest::kHost);
      way(form);
    });
    // The script holds way by reference, which is sound because Main runs it before this turn of
    // the loop ends.
    EXPECT_FALSE(Main());
    EXPECT_FALSE(gMainForm);
    EXPECT_TRUE(Forms().empty());
    EXPECT_EQ(LastAdminServer(), "<none>");
    EXPECT_EQ(Calls("vovor", kCheckAdminPassword), 0);
  }
}

TEST_F(LoginTest, TheLabelsAccessKeysMoveTheFocusToTheirFields) {
  SaveCompanySetting(kCompany, "LastAdminServer", zttest::kHost);
  Boxes().ExpectModal("frmLogin", [](Form& form) {
    frmLogin& login = Login(form);
    EXPECT_TRUE(login.edtHostName->HasFocus());
    // The letter comes from the label in front of the field, and the label passes the focus on to
    // it. "&Host Name:" makes H the key for the host in the same way.
    zt::ui::testing::PressKey(*login.edtHostName, 'P', vbAltMask);
    EXPECT_TRUE(login.edtPassword->HasFocus());
    Type(*login.edtPassword, kPassword);
    zt::ui::testing::PressKey(*login.edtPassword, 'H', vbAltMask);
    ASSERT_TRUE(login.edtHostName->HasFocus());
    EXPECT_EQ(login.edtHostName->SelLength(), static_cast<int>(std::string(zttest::kHost).size()))
        << "the host comes selected, ready to be typed over";
    // Enter in the host field logs on as well, as the password has already been typed.
    zt::ui::testing::PressKey(*login.edtHostName, 0x0D);
  });
  ASSERT_TRUE(Main());
}

TEST_F(LoginTest, EnterInThePasswordFieldLogsOn) {
  Boxes().ExpectModal("frmLogin", [](Form& form) {
    Type(*Login(form).edtHostName, zttest::kHost);
    Type(*Login(form).edtPassword, kPassword);
    zt::ui::testing::PressKey(*Login(form).edtPassword, 0x0D);
  });
  ASSERT_TRUE(Main());
}

TEST_F(LoginTest, ClosingTheMainWindowLogsOffAndUnloadsEveryWindow) {
  Boxes().ExpectModal("frmLogin", [](Form& form) { TypeLogon(form, zttest::kHost, kPassword); });
  ASSERT_TRUE(Main());
  zt::ui::testing::CloseBox(*gMainForm);
  // Unloading the window does not destroy the object, so gMainForm can still be asked for its
  // state.
  EXPECT_FALSE(gMainForm->Loaded());
  EXPECT_TRUE(Forms().empty());
  Bstr value;
  // The administrator object is still there too, but a read through it now fails because the logon
  // has ended.
  EXPECT_NE(gAdministrator->get_Config(Bstr("LOGOID"), value.Out()), S_OK) << "logged off";
}

struct SeparatorCase {
  const char* stored;  // nullptr: no value
  char expected;
};

TEST_F(LoginTest, TheDecimalSeparatorComesFromTheRegionalSettingsElseTheLocale) {
  // The C locale has a point as its decimal separator, which fixes the fallback whatever the
  // machine's own settings are.
  ScopedEnv locale("LC_ALL", "C");
  const SeparatorCase cases[] = {{",", ','}, {".", '.'}, {nullptr, '.'}, {"", '.'}};
  for (const SeparatorCase& c : cases) {
    // The value of the previous case must go first; otherwise the case with no stored value would
    // read the "." left by the one before it.
    RegDeleteTree(HKEY_CURRENT_USER, "Control Panel");
    if (c.stored) {
      HKEY key = nullptr;
      ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Control Panel\\International", &key), ERROR_SUCCESS);
      // The size includes the terminating null, so "," is stored as two bytes.
      RegSetValueEx(key, "sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(c.stored),
                    static_cast<DWORD>(std::strlen(c.stored) + 1));
      RegCloseKey(key);
    }
    InitDecimalSeparator();
    EXPECT_EQ(gDecimalSeparator, c.expected) << (c.stored ? c.stored : "(none)");
    // The allowed characters are the ten digits followed by the separator, so a stored "," gives
    // "0123456789,".
    EXPECT_EQ(gDecimalDigits, std::string("0123456789") + c.expected);
  }
}

}  // namespace
}  // namespace zt::admin::gui
