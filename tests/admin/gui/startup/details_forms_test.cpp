// The details forms behind the main window's objects, opened as a person
// opens them from the tree and the list: a save makes the window rebuild
// its tree and show the saved object in the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/startup/frm_main_window.h"
#include "admin/gui/users/frm_gateway_user.h"
#include "platform/ui/messages.h"
#include "platform/ui/timers.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::testing::Click;
using zt::ui::testing::PressKey;
using zt::ui::testing::Type;

class DetailsFormsTest : public ListViewTest {
 protected:
  void SetUp() override {
    ListViewTest::SetUp();
    server().WithHost(zttest::kHost, [](zttest::HostState& h) {
      h.store.gateway_users[{"SMTP", "a@x.org"}] = zttest::GatewayUser{"7", 7};
    });
  }
  frmMain& OpenWithForms(const std::string& key) {
    frmMain& w = OpenAt(key);
    AddDetailsForms(w);
    return w;
  }
  // The way a person opens the form; the form's script after its start-up.
  void ExpectForm(const std::string& name, const std::function<void(zt::ui::Form&)>& script) {
    Boxes().ExpectModal(name, [script](zt::ui::Form& form) {
      zt::ui::AdvanceClock(1);
      script(form);
    });
  }
};

struct OpenCase {
  const char* how;
  const char* row;  // the list's row clicked first; "" for none
  std::function<void(frmMain&)> open;
  std::function<void(zt::ui::Form&)> edit;
  const char* shown;  // how the list shows the saved object afterwards
};

TEST_F(DetailsFormsTest, AGatewayUserSavedFromTheTreeOrTheListRebuildsTheTreeAndShowsInTheList) {
  const auto extension_to = [](const char* typed) {
    return [typed](zt::ui::Form& form) {
      auto& f = dynamic_cast<frmGatewayUser&>(form);
      ASSERT_EQ(f.mEditState, EditStateLoaded);
      Type(*f.edtExtension, typed);
      Click(*f.cmdOK);
    };
  };
  const OpenCase cases[] = {
      {"New on the gateway address's node", "", [](frmMain& w) { w.MenuItem("mnuFileNew").Choose(); },
       [](zt::ui::Form& form) {
         auto& f = dynamic_cast<frmGatewayUser&>(form);
         Type(*f.edtMailAddress, " c@x.org");
         PressKey(*f.edtMailAddress, zt::ui::VK_RETURN);
         Type(*f.edtExtension, "30");
         Click(*f.cmdOK);
       },
       "c@x.org|30"},
      {"Enter on the row", "SMTPGatewaysa@x.org", [this](frmMain&) { PressKey(List(), zt::ui::VK_RETURN); },
       extension_to("8"), "a@x.org|8"},
      {"Properties of the row", "SMTPGatewaysa@x.org", [](frmMain& w) { w.MenuItem("mnuFileProperties").Choose(); },
       extension_to("9"), "a@x.org|9"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.how);
    frmMain& w = OpenWithForms("SMTP");
    if (*c.row) ClickRow(c.row);
    // A printer that comes meanwhile shows only in a tree built anew.
    SeedPrinter("lpnew", zttest::kHost);
    ExpectForm("frmGatewayUser", c.edit);
    c.open(w);
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_TRUE(Has(std::string(zttest::kHost) + "Printerslpnew")) << "the tree is rebuilt";
    EXPECT_EQ(w.ShownKey(), "SMTP");
    bool shown = false;
    for (const std::string& row : Rows()) shown |= row.find("|" + std::string(c.shown) + "|") != std::string::npos;
    EXPECT_TRUE(shown) << ::testing::PrintToString(Rows());
    EXPECT_TRUE(gParameters.empty());
    Restart();
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.printers.erase("lpnew"); });
  }
}

}  // namespace
}  // namespace zt::admin::gui::testing
