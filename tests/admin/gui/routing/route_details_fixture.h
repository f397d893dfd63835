// The route details' tests: the selections' servers, users and groups, a
// master answering the compatibility level of the installation under test,
// routes seeded on it and read back, and the form opened as the main window
// opens it.
#ifndef ZT_TESTS_ADMIN_GUI_ROUTING_ROUTE_DETAILS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_ROUTING_ROUTE_DETAILS_FIXTURE_H

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "admin/gui/listview/kept_views.h"
#include "admin/gui/routing/route_details.h"
#include "tests/admin/gui/routing/route_seeds.h"
#include "tests/admin/gui/routing/routing_fixture.h"
#include "tests/admin/gui/users/selections_fixture.h"

namespace zt::admin::gui::testing {

class RouteDetailsTest : public SelectionsTest {
 protected:
  void TearDown() override {
    form_.reset();
    SelectionsTest::TearDown();
  }

  // The installation answers the level as its highest (its database
  // version); the program logs on anew and its shared views start over.
  void InstallationAt(int level) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) { h.compat_highest = level; });
    form_.reset();
    ReleaseKeptViews();
    gAdministrator = LoggedOnRoot();
  }

  frmRouteDetails& Form() {
    if (!form_) form_ = std::make_unique<frmRouteDetails>();
    return *form_;
  }

  // The form opened for the request; the script runs once the start-up has
  // run and must close the form. The reply, or "open".
  std::string Open(const std::vector<ParameterPair>& request, const std::function<void(frmRouteDetails&)>& script) {
    frmRouteDetails& form = Form();
    gParameters = request;
    bool left_open = false;
    Boxes().ExpectModal("frmRouteDetails", [&](zt::ui::Form& shown) {
      zt::ui::AdvanceClock(1);
      if (shown.Loaded()) script(dynamic_cast<frmRouteDetails&>(shown));
      if (shown.Loaded()) {
        ADD_FAILURE() << "the script left the form open";
        left_open = true;
        shown.Hide();
      }
    });
    form.Show(zt::ui::vbModal, &Caller());
    if (left_open) return "open";
    const std::string reply = gParameters.size() == 1 ? gParameters[0].Value : "<none>";
    gParameters.clear();
    return reply;
  }
  std::string OpenRoute(const std::string& name, const std::function<void(frmRouteDetails&)>& script) {
    return Open({{"RouteName", name}}, script);
  }
  // A new route under the name typed and confirmed with Enter.
  std::string OpenNew(const std::string& name, const std::function<void(frmRouteDetails&)>& script) {
    return Open({{"New", ""}}, [&](frmRouteDetails& f) {
      zt::ui::testing::Type(*f.edtRouteName, name);
      PressKey(*f.edtRouteName, zt::ui::VK_RETURN);
      script(f);
    });
  }

  // The route form's selection buttons pressed; the script drives the
  // selection once its start-up has run.
  void ChooseRouteUser(frmRouteDetails& f, const std::function<void(frmUserSelection&)>& script) {
    Choose<frmUserSelection>(*f.cmdUserSelection, "frmUserSelection", script);
  }
  void ChooseRouteGroup(frmRouteDetails& f, const std::function<void(frmGroupSelection&)>& script) {
    Choose<frmGroupSelection>(*f.cmdGroupSelection, "frmGroupSelection", script);
  }

  static std::vector<std::string> Entries(const zt::ui::ComboBox& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.ListCount(); ++i) entries.push_back(list.List(i));
    return entries;
  }
  // How the poll list and the selections show a server without comment.
  static std::string Entry(const std::string& host) { return " (" + host + ")"; }

  std::unique_ptr<frmRouteDetails> form_;
};

}  // namespace zt::admin::gui::testing

#endif
