// The installation settings dialog's tests: the master 127.0.0.1 and
// 127.0.0.2 are user servers with users, the master holds a setting of
// each kind, and the dialog is opened as the main window opens it. The
// boxes it shows are titled with its caption.
#ifndef ZT_TESTS_ADMIN_GUI_SYSTEM_ADMINISTRATOR_DETAILS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_SYSTEM_ADMINISTRATOR_DETAILS_FIXTURE_H

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "admin/gui/shell/labels.h"
#include "admin/gui/shell/text_helpers.h"
#include "admin/gui/system/frm_administrator_details.h"
#include "platform/ui/messages.h"
#include "platform/ui/responder.h"
#include "platform/ui/testing/input.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui::testing {

struct AdministratorSeeds : zt::admin::testing::UsersTest {
  using UsersTest::SeedUser;
  using UsersTest::SeedUserServer;
};

// The dialog as the tests watch it: what its fields showed as it closed.
class WatchedAdministratorDetails : public frmAdministratorDetails {
 public:
  std::string shown_at_close;

  // The fields as a person reads them: the three numbers, the mail
  // language, the error-to-busy entry, "LCR on" or "LCR off", the version
  // range and the three users, joined by "|".
  std::string Shown() const {
    std::string shown;
    for (const zt::ui::TextBox* text : {edtAddressBookBlocksize, edtJournalBlocksize, edtLoginIdleTimeout,
                                        edtMailLanguageIdentifier})
      shown += text->Text() + "|";
    shown += cboMapErrorToBusy->Text() + "|";
    shown += chkDisableLeastCostRouting->Value() == zt::ui::vbChecked ? "LCR on|" : "LCR off|";
    for (const zt::ui::TextBox* text : {edtCompatibility, edtReceiveCopyUser, edtSendCopyUser}) shown += text->Text() + "|";
    return shown + edtSMTPGwUsr->Text();
  }

 protected:
  void Form_Unload(int& Cancel) override {
    shown_at_close = Shown();
    frmAdministratorDetails::Form_Unload(Cancel);
  }
};

class AdministratorDetailsTest : public DetailsFormTest {
 protected:
  void SetUp() override {
    DetailsFormTest::SetUp();
    AdministratorSeeds::SeedUserServer(zttest::kHost);
    AdministratorSeeds::SeedUserServer(zttest::kSecondHost);
    AdministratorSeeds::SeedUser(zttest::kSecondHost, "anna", "Anna");
    AdministratorSeeds::SeedUser(zttest::kSecondHost, "carl", "Carl");
    AdministratorSeeds::SeedUser(zttest::kHost, "bert", "Bert");
    Reseed();
  }

  // The seeded settings stored again, every other value gone, and the
  // master's log cleared.
  static void Reseed() {
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      h.config.clear();
      h.admin.log.clear();
    });
    for (const auto& [name, value] : std::map<std::string, std::string>{{"PHONEBOOKB", "40"},
                                                                        {"JOURNALBLK", "30"},
                                                                        {"LOGTIMEOUT", "12"},
                                                                        {"MAIL_LANG", "de"},
                                                                        {"ERR2BUSY", "3"},
                                                                        {"REC_CP", "anna@127.0.0.2"},
                                                                        {"SMTPnative", "bert@127.0.0.1"}})
      SetConfig(name, value);
  }

  // Shows the dialog as the main window does; the script runs once the
  // start-up has run. The reply's value.
  std::string Open(const std::function<void(WatchedAdministratorDetails&)>& script) {
    return OpenForm(*form_, {}, [&](DetailsForm& f) { script(dynamic_cast<WatchedAdministratorDetails&>(f)); });
  }

  static void SetConfig(const std::string& name, std::optional<std::string> value) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      if (value)
        h.config[name] = *value;
      else
        h.config.erase(name);
    });
  }
  static std::optional<std::string> Config(const std::string& name) {
    return server().ReadHost<std::optional<std::string>>(
        zttest::kHost, [&](zttest::HostState& h) -> std::optional<std::string> {
          auto it = h.config.find(name);
          if (it == h.config.end()) return std::nullopt;
          return it->second;
        });
  }
  // The master's changes of configuration values, in order:
  // "put_config NAME" or "del_config NAME".
  static std::vector<std::string> ConfigChanges() {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost, [](zttest::HostState& h) {
      std::vector<std::string> changes;
      for (const std::string& entry : h.admin.log)
        if (entry.rfind("vovor put_config ", 0) == 0 || entry.rfind("vovor del_config ", 0) == 0)
          changes.push_back(entry.substr(6));
      return changes;
    });
  }
  static std::string AdminPassword() {
    return server().ReadHost<std::string>(zttest::kHost, [](zttest::HostState& h) { return h.admin_password; });
  }

  // A box of the dialog, titled with its caption.
  void ExpectText(const std::string& text, int style, int answer = zt::ui::vbOK, std::function<void()> during = {}) {
    Boxes().ExpectBox(text, style, answer, std::move(during), Label("Administrator Details"));
  }
  void ExpectBox(const std::string& key, int style, int answer = zt::ui::vbOK) { ExpectText(Label(key), style, answer); }
  // The object model's report of its own refusal: OK only, titled with its
  // source.
  void ExpectRefusal(const std::string& description, const char* number = "80070005") {
    Boxes().ExpectBox(description + " (" + number + ").", zt::ui::vbOKOnly + zt::ui::vbCritical, zt::ui::vbOK, {},
                      "Administrator");
  }

  // The field's whole text typed over, as a person selects it and types.
  static void Retype(zt::ui::TextBox& field, const std::string& text) {
    field.SetFocus();
    field.SelStart(0);
    field.SelLength(static_cast<int>(field.Text().size()));
    if (text.empty())
      zt::ui::testing::PressKey(field, zt::ui::VK_DELETE);
    else
      zt::ui::testing::Type(field, text);
  }
  // The entry of the list chosen with the keys: Home, then Down.
  static void ChooseEntry(zt::ui::ComboBox& combo, int index) {
    combo.SetFocus();
    zt::ui::testing::PressKey(combo, zt::ui::VK_HOME);
    for (int i = 0; i < index; ++i) zt::ui::testing::PressKey(combo, zt::ui::VK_DOWN);
  }

  // What the dialog shows for the seeded settings.
  static constexpr const char* kSeededShown =
      "40|30|12|de|3|LCR on|1..8|Anna (anna@127.0.0.2)|(None)|Bert (bert@127.0.0.1)";

  std::unique_ptr<WatchedAdministratorDetails> form_ = std::make_unique<WatchedAdministratorDetails>();
};

}  // namespace zt::admin::gui::testing

#endif
