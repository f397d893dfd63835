// The windows' tests: the object model and the test server as the shared
// routines' tests have them, the list's loader control registered once for
// the suite, and each test started as a new user.
#ifndef ZT_TESTS_ADMIN_GUI_NEW_USER_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_NEW_USER_FIXTURE_H

#include "platform/registry/registry.h"
#include "tests/admin/gui/loader_registration.h"
#include "tests/admin/gui/shell/shell_model_fixture.h"

namespace zt::admin::gui::testing {

class NewUserTest : public ShellModelTest {
 protected:
  static void SetUpTestSuite() {
    ShellModelTest::SetUpTestSuite();
    RegisterLoaderControl();
  }
  void SetUp() override {
    ShellModelTest::SetUp();
    // The suite shares one registry folder: each test starts as a new user.
    RegDeleteTree(HKEY_CURRENT_USER, "Software\\Velmora");
  }
};

}  // namespace zt::admin::gui::testing

#endif
