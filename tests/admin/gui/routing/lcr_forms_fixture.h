// The least-cost-routing forms' tests: a table of zones seeded as the
// master's configuration values, remote and local user servers with users
// for the daemons, and the values read back on the master after each save.
#ifndef ZT_TESTS_ADMIN_GUI_ROUTING_LCR_FORMS_FIXTURE_H
#define ZT_TESTS_ADMIN_GUI_ROUTING_LCR_FORMS_FIXTURE_H

#include <map>
#include <string>
#include <vector>

#include "admin/gui/shell/display_texts.h"
#include "tests/admin/gui/details_form_fixture.h"
#include "tests/admin/gui/routing/routing_fixture.h"
#include "tests/admin/model/users/users_fixture.h"

namespace zt::admin::gui::testing {

// The two remote user servers (the second one is never called) and the
// master, which is a user server but not remote.
inline constexpr const char* kBranch = zttest::kSecondHost;
inline constexpr const char* kOffice = zttest::kOfflineHost;
inline constexpr const char* kSmsd = "Text gateway (smsd@127.0.0.2)";

// The users tests' seeding of a user on the master and its user server.
struct UserSeeds : zt::admin::testing::UsersTest {
  using UsersTest::SeedUser;
};

class LcrFormTest : public DetailsFormTest {
 protected:
  static constexpr int kSeededZones = 70;

  void SetUp() override {
    DetailsFormTest::SetUp();
    SeedUserServer(zttest::kHost, "rpc", "Master");
    SeedUserServer(kBranch, "rrpc", "Branch");
    SeedUserServer(kOffice, "rrpc", "Office");
    SeedUser(kBranch, "smsd", "Text gateway");
    SeedUser(kBranch, "pager", "Pager gateway");
    SeedUser(zttest::kHost, "faxd", "Fax gateway");
    SeedTable();
  }
  // Zones 0 to 69, "Zone <n>": 0 local, 1 routed to both servers, 2 a
  // daemon zone; a root logged on afresh reads it.
  void SeedTable() {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      std::erase_if(h.config, [](const auto& value) { return value.first.rfind("ROUTE", 0) == 0; });
    });
    std::map<std::string, std::string> table;
    for (int z = 0; z < kSeededZones; ++z) table["ROUTEC" + std::to_string(z)] = "Zone " + std::to_string(z);
    table["ROUTE1"] = kBranch;
    table["ROUTE1A"] = kOffice;
    table["ROUTE2"] = std::string("smsd@") + kBranch;
    Seed(table);
    gServersViewValid = false;
    gServersView.Reset();
    gAdministrator = LoggedOnRoot();
  }
  void TearDown() override {
    gServersView.Reset();
    gServersViewValid = false;
    DetailsFormTest::TearDown();
  }

  static void SeedUserServer(const std::string& host, const std::string& net_type, const std::string& comment) {
    RoutingSeeds::SeedRoles(host, zt::admin::testing::Roles{.user = true}, comment, net_type);
  }
  static void SeedUser(const std::string& host, const std::string& name, const std::string& comment) {
    UserSeeds::SeedUser(host, name, comment);
  }
  static void Seed(const std::map<std::string, std::string>& values) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      for (const auto& [key, value] : values) h.config[key] = value;
    });
  }
  static std::map<std::string, std::string> Stored() {
    return server().ReadHost<std::map<std::string, std::string>>(zttest::kHost,
                                                                 [](zttest::HostState& h) { return h.config; });
  }
  static std::string Stored(const std::string& key) {
    const auto values = Stored();
    const auto it = values.find(key);
    return it == values.end() ? "<none>" : it->second;
  }
  // "comment|primary|secondary" of a zone on the master; the daemon is the
  // primary's "user@host".
  static std::string StoredZone(int zone) {
    const std::string z = std::to_string(zone);
    return Stored("ROUTEC" + z) + "|" + Stored("ROUTE" + z) + "|" + Stored("ROUTE" + z + "A");
  }
  static std::vector<std::string> Log() {
    return server().ReadHost<std::vector<std::string>>(zttest::kHost,
                                                       [](zttest::HostState& h) { return h.admin.log; });
  }
  static int Count(const std::vector<std::string>& lines, const std::string& line) {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }

  // The master drops the connection at the next configuration put: the
  // root reads its table afresh at its next use. The error box is answered.
  void FailNextPut(int answer) {
    server().SetFault("vovor", kPutConfig, zttest::Fault::Drop().Times(1));
    Boxes().ExpectBox(kPutConfigDropped, zt::ui::vbRetryCancel + zt::ui::vbCritical, answer, {}, "utils");
  }

  static std::vector<std::string> Entries(const zt::ui::ComboBox& combo) {
    std::vector<std::string> entries;
    for (int i = 0; i < combo.ListCount(); ++i) entries.push_back(combo.List(i));
    return entries;
  }
  // The text replaced as a person does it.
  static void Retype(zt::ui::TextBox& field, const std::string& text) {
    Erase(field);
    zt::ui::testing::Type(field, text);
  }
};

}  // namespace zt::admin::gui::testing

#endif
