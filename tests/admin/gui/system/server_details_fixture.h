// The server details dialog's tests: the master knows 127.0.0.2 as a user
// and printer server with a comment; the dialog is opened as the main
// window opens it, and the boxes it shows are titled with its caption.
#ifndef ZT_TESTS_ADMIN_GUI_SYSTEM_SERVER_DETAILS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_SYSTEM_SERVER_DETAILS_FIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/system/frm_server_details.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/gui/mainwnd/mainwnd_fixture.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui::testing {

// The seeding and the stored state as the object model's and the main
// window's tests have them.
struct ServerSeeds : zt::admin::testing::ServersTest {
  using ServersTest::Log;
  using ServersTest::SeedRoles;
  using ServersTest::SetValue;
  using ServersTest::StoredRoles;
  using ServersTest::StoredUserServer;
  using ServersTest::Value;
};
struct ServerUserSeeds : zt::admin::testing::UsersTest {
  using UsersTest::OnMaster;
  using UsersTest::SeedUser;
};
struct ServerPartSeeds : MainWindowTest {
  using MainWindowTest::DropServer;
  using MainWindowTest::SeedDevice;
  using MainWindowTest::SeedPrinter;
};

inline constexpr const char* kServerHost = zttest::kSecondHost;

class ServerDetailsTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    ServerSeeds::SeedRoles(kServerHost, Roles{true, false, true}, "second floor");
    ServerSeeds::SetValue(kServerHost, "DISPATCH", "20");
    ServerSeeds::SetValue(kServerHost, "DEBUGLEVEL", "3");
  }

  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmServerDetails&)>& script) {
    return OpenForm(*form_, request, [&](DetailsForm& f) { script(dynamic_cast<frmServerDetails&>(f)); });
  }
  std::string OpenServer(const std::string& host, const std::function<void(frmServerDetails&)>& script) {
    return Open({{"HostName", host}}, script);
  }

  // A box of the dialog: its text the label of the key, titled with the
  // dialog's caption.
  void ExpectBox(const std::string& key, int style, int answer, std::function<void()> during = {}) {
    Boxes().ExpectBox(Label(key), style, answer, std::move(during), Label("Server Details"));
  }
  void ExpectText(const std::string& text, int style, int answer = zt::ui::vbOK) {
    Boxes().ExpectBox(text, style, answer, {}, Label("Server Details"));
  }
  void ExpectDeleteQuestion(const char* key, int answer) {
    ExpectBox(key, zt::ui::vbYesNo + zt::ui::vbExclamation + zt::ui::vbDefaultButton2, answer);
  }
  void ExpectSaveQuestion(int answer) { ExpectBox("SaveChanges", zt::ui::vbYesNoCancel + zt::ui::vbQuestion, answer); }
  // "Field", the caption without its colon, "CannotBeEmpty".
  static std::string EmptyFieldText(const zt::ui::Label& caption) {
    return Label("Field") + WithoutTrailingColon(caption.Caption()) + Label("CannotBeEmpty");
  }

  // The master's changes for the server's parts, in order ("del_...").
  static std::vector<std::string> Removals() {
    std::vector<std::string> lines;
    for (const std::string& line : ServerSeeds::Log(zttest::kHost))
      if (line.find(" del_") != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::unique_ptr<frmServerDetails> form_ = std::make_unique<frmServerDetails>();
};

}  // namespace zt::admin::gui::testing

#endif
