// The rows of the installation-wide nodes as a person selects them: the
// root's overview, the servers sorted, the whole collections from views
// kept while valid, the gateway users of an address in batches; and the
// zones of least-cost routing with their parts, rates and destinations.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "admin/gui/listview/rate_texts.h"
#include "admin/gui/shell/globals.h"
#include "tests/admin/gui/listview/listview_fixture.h"

namespace zt::admin::gui::testing {
namespace {

// The master's procedure that lists the groups.
constexpr uint32_t kGroupListProcedure = 33;

// The seeds write straight into the test server's host state and tell the window nothing, so data
// seeded after a list was read shows only when the window reads again.
class InstallationTest : public ListViewTest {
 protected:
  static void SeedGroup(const std::string& name, const std::string& comment) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_group g{};
      zttest::SetText(g.name, name);
      zttest::SetText(g.comment, comment);
      h.admin.master.groups[name] = g;
    });
  }
  // User i gets the address made from UserName(i) and a 7 followed by i, so user 0 has 70 and user
  // 12 has 712. The zero-padded names keep text order and number order the same.
  static void SeedGatewayUsers(const std::string& type, int count) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      for (int i = 0; i < count; ++i) h.store.gateway_users[{type, UserName(i) + "@x.org"}] = zttest::GatewayUser{"7" + std::to_string(i), 7};
    });
  }
  static void SeedConfig(const std::map<std::string, std::string>& values) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      for (const auto& [key, value] : values) h.config[key] = value;
    });
  }
  // Counts the calls that reached the server, which is how a test tells a list filled from the
  // kept view from one read anew.
  static int GroupLists() {
    return server().ReadHost<int>(zttest::kHost, [](zttest::HostState& h) { return h.CallCount("vovor", kGroupListProcedure); });
  }
  void RefreshView() { window_->MenuItem("mnuViewRefresh").Choose(); }
};

TEST_F(InstallationTest, TheRootShowsTheFiveCollectionsWhateverItemsToLoadSays) {
  OpenAt("Groups");
  zt::ui::testing::PressKey(*window_->tvTreeView, zt::ui::VK_HOME);
  ASSERT_EQ(window_->ShownKey(), "Administrator");
  // Reads as Key, Text, Tag and kind: these rows have no sub-items, and the empty third part is
  // the Tag.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Groups|Groups||Groups", "Routes|Routes||Routes",
                                              "NumberMappings|Number Mappings||NumberMappings",
                                              "Gateways|Gateways||Gateways", "Servers|Servers||Servers"}));
  EXPECT_EQ(EndItems(), -1);
  EXPECT_FALSE(PageDownToMore());
}

TEST_F(InstallationTest, ServersAreSortedByHostNameAndComeWholeInOneCall) {
  for (const char* host : {"faxc", "faxa", "faxb"}) SeedServer(host, Roles{true, false, true});
  for (int i = 0; i < 117; ++i) SeedServer("srv" + UserName(i), Roles{false, true, false});
  OpenAt("Servers");
  EXPECT_TRUE(List().Sorted());
  EXPECT_EQ(List().SortKey(), 0);
  EXPECT_EQ(List().SortOrder(), zt::ui::lvwAscending);
  ASSERT_EQ(List().Count(), 123);  // and the fixture's three
  EXPECT_EQ(EndItems(), -1);
  std::vector<std::string> hosts = Texts();
  EXPECT_TRUE(std::is_sorted(hosts.begin(), hosts.end()));
  const std::vector<std::string> rows = Rows();
  // The fixture's three addresses sort first, digits before letters, so faxa is at index 3. Roles
  // are given as user, device, printer: faxa lacks the device role and has No in the last of the
  // four columns, where srvu00000, a device server only, has Yes.
  EXPECT_EQ(rows[3], "faxa|faxa||No|Yes|Yes|No|faxa|Server");
  EXPECT_EQ(rows[4].substr(0, 5), "faxb|");
  EXPECT_EQ(rows[5].substr(0, 5), "faxc|");
  EXPECT_EQ(rows[6], "srvu00000|srvu00000||No|No|No|Yes|srvu00000|Server");
}

TEST_F(InstallationTest, GroupsAreReadOnceUntilViewRefresh) {
  SeedGroup("sales", "Sales");
  SeedGroup("admins", "Administrators");
  OpenAt("Groups");
  // A group's row has no Key, so it begins with the bar. The rows come by name although sales was
  // seeded first.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"|admins|Administrators||Group", "|sales|Sales||Group"}));
  EXPECT_EQ(EndItems(), -1);
  ClickNode("Routes");
  ClickNode("Groups");
  EXPECT_EQ(List().Count(), 2);
  EXPECT_EQ(GroupLists(), 1) << "the kept view walked again";

  SeedGroup("more", "Added");
  ClickNode("Routes");
  ClickNode("Groups");
  EXPECT_EQ(List().Count(), 2) << "no change known yet";
  RefreshView();
  ClickNode("Groups");
  EXPECT_EQ(Texts(), (std::vector<std::string>{"admins", "more", "sales"}));
  // One walk before the refresh and one after it, although Groups was selected four times.
  EXPECT_EQ(GroupLists(), 2);
}

TEST_F(InstallationTest, RoutesNumberMappingsAndGatewayAddressesShowTheirColumns) {
  server().WithHost(zttest::kHost, [](zttest::HostState& h) {
    ts_a_route_v1 r{};
    zttest::SetText(r.route_name, "night");
    zttest::SetText(r.extension, "12");
    zttest::SetText(r.tsi, "+49 30");
    h.admin.master.routes["night"] = r;
    h.config["SPECDIAL1"] = "0049=0";
  });
  OpenAt("Routes");
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Item(1).Text(), "night");
  EXPECT_EQ(List().Item(1).SubItems(2), "12");
  EXPECT_EQ(List().Item(1).SubItems(3), "+49 30");
  EXPECT_EQ(List().Item(1).SmallIcon(), "Route");
  EXPECT_EQ(EndItems(), -1);
  ClickNode("NumberMappings");
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Item(1).Text(), "0049");
  EXPECT_EQ(List().Item(1).SubItems(1), "0");
  EXPECT_EQ(List().Item(1).Key(), "");
  ClickNode("Gateways");
  EXPECT_EQ(Rows().front(), "OMGW|OMGW|OpenMail||Gateway");
  EXPECT_EQ(List().Count(), 6);
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(InstallationTest, GatewayUsersComeInBatchesWithTheAddressInKeyAndTag) {
  SeedGatewayUsers("SMTP", 120);
  OpenAt("SMTP");
  EXPECT_EQ(List().Count(), 50);
  EXPECT_EQ(EndItems(), 0);
  // The Key joins the address type, the word Gateways and the user's address. The 70 is the seeded
  // number of user 0, and the Tag repeats the type.
  EXPECT_EQ(Rows().front(), "SMTPGatewaysu00000@x.org|u00000@x.org|70|SMTP|GatewayUser");
  ASSERT_TRUE(PageDownToMore());
  EXPECT_EQ(List().Count(), 100);
  EXPECT_EQ(EndItems(), 0);
  ASSERT_TRUE(PageDownToMore());
  EXPECT_EQ(List().Count(), 120);
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(InstallationTest, AnAddressNoLongerFoundEndsItsListWithoutARow) {
  SeedGatewayUsers("SMTP", 60);
  OpenAt("SMTP");
  ASSERT_EQ(List().Count(), 50);
  // Ten users are still to come. Changing the node's text while its Key stays makes the next
  // request look for an address that does not exist.
  window_->tvTreeView->Item("SMTP").Text("GONE");
  // True because the end marker goes from 0 to -1, not because rows were added.
  EXPECT_TRUE(PageDownToMore());
  EXPECT_EQ(List().Count(), 50);
  EXPECT_EQ(EndItems(), -1);
  EXPECT_FALSE(PageDownToMore());
}

TEST_F(InstallationTest, ZonesComeInBatchesWithTheirIndexAndServers) {
  std::map<std::string, std::string> config;
  // With the two zones every table has, 70.
  for (int z = 0; z < 68; ++z) {
    config["ROUTE" + std::to_string(z)] = "faxr";
    config["ROUTEC" + std::to_string(z)] = "zone " + std::to_string(z);
  }
  // Zones go to remote user servers only.
  ServerRoleSeeds::SeedRoles("faxr", Roles{true, false, false}, "Remote", "rrpc");
  // The comment is empty, so this server's label is a blank and the host in brackets, where faxr
  // shows its comment in front.
  ServerRoleSeeds::SeedRoles("faxs", Roles{true, false, false}, "", "rrpc");
  config["ROUTE12A"] = "faxs";
  // Zone 13 keeps its text in ROUTEC13 but has no server, so its row still counts among the 70 and
  // shows (None).
  config.erase("ROUTE13");
  config["DEST0"] = "FAX:A0033,13";  // zone 13 exists through its destination
  SeedConfig(config);
  OpenAt("LCR");
  EXPECT_EQ(List().Count(), 50);
  EXPECT_EQ(EndItems(), 0);
  ASSERT_TRUE(PageDownToMore());
  ASSERT_EQ(List().Count(), 70);
  EXPECT_EQ(EndItems(), -1);
  const std::vector<std::string> rows = Rows();
  // The set drops repeats, so equal sizes prove that no row came twice over the two batches.
  EXPECT_EQ(std::set<std::string>(rows.begin(), rows.end()).size(), rows.size());
  zt::ui::ListItem* twelve = List().FindItem("zone 12");
  ASSERT_NE(twelve, nullptr);
  EXPECT_EQ(twelve->Key(), "zone12");
  EXPECT_EQ(twelve->Tag, "12");
  EXPECT_EQ(twelve->SmallIcon(), "Zone");
  EXPECT_EQ(twelve->SubItems(1), "No");
  EXPECT_EQ(twelve->SubItems(2), "Remote (faxr)");
  EXPECT_EQ(twelve->SubItems(3), " (faxs)");
  zt::ui::ListItem* thirteen = List().FindItem("zone 13");
  ASSERT_NE(thirteen, nullptr);
  EXPECT_EQ(thirteen->SubItems(2), "(None)");
  EXPECT_EQ(thirteen->SubItems(5), "(None)");
}

TEST_F(InstallationTest, AZoneShowsItsRatesAndDestinationsNodes) {
  SeedConfig({{"ROUTE12", std::string(zttest::kHost)}, {"ROUTEC12", "twelve"}});
  OpenAt("zone12");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Rates12|Rates|12|Rates", "Destinations12|Destinations|12|Destinations"}));
  EXPECT_EQ(EndItems(), -1);
}

// Fifty rates fill one batch exactly, so the first fill leaves the end marker at 0. Only the next
// request, which brings no row, sets it to -1.
TEST_F(InstallationTest, FiftyRatesComeWholeAndTheNextRequestEndsTheList) {
  std::map<std::string, std::string> config{{"ROUTE12", std::string(zttest::kHost)}, {"ROUTEC12", "twelve"}};
  // The digits before the comma are the weekdays with Monday as 1, then come the start and stop
  // times: 12345,0800-1700 shows as Mo to Fr, 08:00 and 17:00.
  for (int i = 0; i < 50; ++i) config["RATE12a" + std::to_string(i)] = "12345,0800-1700";
  SeedConfig(config);
  OpenAt("Rates12");
  EXPECT_EQ(List().Count(), 50);
  EXPECT_EQ(EndItems(), 0);
  // The fourth row is rate 3, so rates go by number. In text order, a0, a1, a10, a11, it would be
  // rate 11.
  EXPECT_EQ(Rows()[3], "Rate3|Mo,Tu,We,Th,Fr,|08:00|17:00|12|Rate");
  ASSERT_TRUE(PageDownToMore());
  EXPECT_EQ(List().Count(), 50);
  EXPECT_EQ(EndItems(), -1);
}

TEST_F(InstallationTest, DestinationsShowTheirPrefixTypeAndWhetherExternal) {
  // DEST0 holds the type before the colon, then the prefix, shown without its A, and after the
  // comma the zone index, which becomes the row's Tag.
  SeedConfig({{"ROUTE12", std::string(zttest::kHost)}, {"DEST0", "FAX:A0033,12"}, {"DESTC0", "France"}});
  OpenAt("Destinations12");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Destination0|0033|FAX|Yes|France|12|Destination"}));
  EXPECT_EQ(EndItems(), -1);
}

struct DaysCase {
  std::array<bool, 7> days;
  const char* text;
};
class RateDaysTable : public InstallationTest, public ::testing::WithParamInterface<DaysCase> {};
TEST_P(RateDaysTable, ListsTheLabelsOfTheDaysSet) {
  // No window is opened in this test, so the administrator is logged on here unless that has
  // already happened.
  if (!gAdministrator) gAdministrator = LoggedOnRoot();
  EXPECT_EQ(RateDaysText(GetParam().days), GetParam().text);
}
// Every day but Sunday brings its own comma, even when no day follows: Saturday alone gives "Sa,"
// and Sunday alone "Su". No day at all gives two dashes.
INSTANTIATE_TEST_SUITE_P(Days, RateDaysTable,
                         ::testing::Values(DaysCase{{1, 1, 1, 1, 1, 0, 0}, "Mo,Tu,We,Th,Fr,"},
                                           DaysCase{{1, 1, 1, 1, 1, 1, 1}, "Mo,Tu,We,Th,Fr,Sa,Su"},
                                           DaysCase{{0, 0, 0, 0, 0, 0, 1}, "Su"},
                                           DaysCase{{0, 0, 0, 0, 0, 1, 0}, "Sa,"},
                                           DaysCase{{0, 0, 0, 0, 0, 0, 0}, "--"}));

struct TimeCase {
  std::int16_t hour, minute;
  bool stop;
  const char* text;
};
class RateTimeTable : public ::testing::TestWithParam<TimeCase> {};
TEST_P(RateTimeTable, TwoDigitsEachOrEmptyForNoTimeOfDay) {
  EXPECT_EQ(RateTimeText(GetParam().hour, GetParam().minute, GetParam().stop), GetParam().text);
}
// As a stop, hour 24 gives 24:00 whatever its minutes, so 24:37 becomes 24:00; as a start it gives
// an empty text. The hours 25 and -1 and the minute 60 give an empty text too.
INSTANTIATE_TEST_SUITE_P(Times, RateTimeTable,
                         ::testing::Values(TimeCase{8, 5, false, "08:05"}, TimeCase{0, 0, false, "00:00"},
                                           TimeCase{23, 59, true, "23:59"}, TimeCase{24, 0, true, "24:00"},
                                           TimeCase{24, 37, true, "24:00"}, TimeCase{24, 0, false, ""},
                                           TimeCase{25, 0, false, ""}, TimeCase{25, 0, true, ""},
                                           TimeCase{8, 60, false, ""}, TimeCase{-1, 0, false, ""}));

}  // namespace
}  // namespace zt::admin::gui::testing
