// The start-up's tests: a new user's start, an installation whose logo
// identifier is ZENTRA, and Main run as the program runs it.
#ifndef ZT_TESTS_ADMIN_GUI_STARTUP_STARTUP_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_STARTUP_STARTUP_FIXTURE_H

#include <functional>
#include <string>

#include <gmock/gmock.h>

#include "admin/gui/shell/registry_settings.h"
#include "admin/gui/startup/frm_login.h"
#include "admin/gui/startup/main.h"
#include "tests/admin/gui/new_user_fixture.h"

namespace zt::admin::gui::testing {

class StartupTest : public NewUserTest {
 protected:
  void SetUp() override {
    NewUserTest::SetUp();
    RegDeleteTree(HKEY_CURRENT_USER, "Control Panel");
    zt::ui::App().Title = "MORVELIN";
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.config["LOGOID"] = "ZENTRA"; });
  }
  void TearDown() override {
    SetWindowShownHook({});
    gMainForm.reset();
    NewUserTest::TearDown();
  }

  // The logon as a person makes it: the host typed over whatever is there,
  // the password, then OK.
  static void TypeLogon(zt::ui::Form& form, const std::string& host, const std::string& password) {
    auto& login = dynamic_cast<frmLogin&>(form);
    login.edtHostName->Text("");
    zt::ui::testing::Type(*login.edtHostName, host);
    login.edtPassword->Text("");
    zt::ui::testing::Type(*login.edtPassword, password);
    zt::ui::testing::Click(*login.cmdOK);
  }

  // Opens the dialog modally, as its window opens it; the script drives it
  // and must close it.
  template <class Dialog>
  void OpenDialog(const std::function<void(Dialog&)>& script) {
    Dialog dialog;
    Boxes().ExpectModal(dialog.Name(), [script](zt::ui::Form& form) { script(dynamic_cast<Dialog&>(form)); });
    dialog.Show(zt::ui::vbModal);
  }

  static std::string LastAdminServer() { return GetCompanySetting(kCompany, "LastAdminServer", "<none>"); }
};

}  // namespace zt::admin::gui::testing

#endif
