// Loading and saving the least-cost routing table through LCR over real RPC
// to the test server's master: the exact order of puts and deletes, what
// loading makes of stored values, and what a failed save leaves behind.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/admin/model/lcr/lcr_fixture.h"

namespace zt::admin::testing {
namespace {

std::vector<std::string> ExampleSaveLog() {
  std::vector<std::string> log = {
      "put_config DEST0",  "put_config DESTC0", "del_config ROUTE0",  "del_config ROUTE0A",
      "put_config ROUTEC0", "put_config DEST1",  "put_config DESTC1",  "del_config RATE0a0",
      "del_config ROUTE1", "del_config ROUTE1A", "del_config ROUTEC1", "put_config ROUTE2",
      "put_config ROUTE2A", "put_config ROUTEC2", "put_config DEST2",  "put_config DESTC2",
      "put_config RATE2a0", "put_config RATE2a1", "del_config RATE2a2",
  };
  for (int z = 3; z <= 99; ++z) {
    log.push_back("del_config ROUTE" + std::to_string(z));
    log.push_back("del_config ROUTE" + std::to_string(z) + "A");
    log.push_back("del_config ROUTEC" + std::to_string(z));
  }
  log.push_back("del_config DEST3");
  for (std::string& line : log) line = "vovor " + line;
  return log;
}

TEST_F(LcrTest, SavingTheExampleTablePutsAndDeletesInItsExactOrder) {
  Seed(kExampleStore);
  ComPtr<ILCR> lcr = Lcr();
  ASSERT_TRUE(lcr);
  ClearLog();
  ASSERT_EQ(lcr->Save(), S_OK) << TakeError().description;
  EXPECT_EQ(Log(), ExampleSaveLog());
  EXPECT_EQ(Stored(), kExampleStore);  // written back value for value
}

TEST_F(LcrTest, TheExampleTableLoadsWithTheSpecialZonesNamedByTheLoader) {
  Seed(kExampleStore);
  ComPtr<IZones> zones = ZonesOf(Lcr().Get());
  ComPtr<IZone> reject = ZoneOf(zones.Get(), -3);
  EXPECT_EQ(CommentOf(reject.Get()), "Reject");
  EXPECT_EQ(DestinationTexts(reject.Get()), std::vector<std::string>{"SMS:A0190 (premium)"});
  EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), -4).Get()), "Illegal");
  ComPtr<IZone> local = ZoneOf(zones.Get(), 0);
  EXPECT_EQ(CommentOf(local.Get()), "Local");
  EXPECT_EQ(Flag(local.Get(), &IZone::get_IsLocal), TRUE);
  EXPECT_EQ(DestinationTexts(local.Get()), std::vector<std::string>{"FAX:N0 (national)"});
  ComPtr<IZone> branch = ZoneOf(zones.Get(), 2);
  EXPECT_EQ(Flag(branch.Get(), &IZone::get_IsLocal), FALSE);
  EXPECT_EQ(DestinationTexts(branch.Get()), std::vector<std::string>{"FAX:A0049 (Germany)"});
  EXPECT_EQ(RateTexts(branch.Get()), (std::vector<std::string>{"12345,1800-2400", "67,0000-2400"}));
  EXPECT_EQ(Flag(ZoneOf(zones.Get(), 1).Get(), &IZone::get_IsNew), TRUE);
}

// Zones named only by their comment, zones whose rates end at different
// lengths, a daemon zone and the last zone: loaded and saved unchanged, the
// master holds exactly the values it held.
TEST_F(LcrTest, ASparseTableLoadsAndSavesBackValueForValue) {
  std::map<std::string, std::string> store = kExampleStore;
  store.insert({
      {"ROUTEC41", "Archive"},
      {"ROUTE57", "robot@srva"}, {"ROUTEC57", "Robots"}, {"DEST3", "PAGER:N0171,57"}, {"DESTC3", "mobile"},
      {"RATE57a0", "7,0000-0600"},
      {"ROUTE99", "srvd"}, {"ROUTE99A", "srve"}, {"ROUTEC99", "Last"},
  });
  for (int r = 0; r < 5; ++r) store["RATE41a" + std::to_string(r)] = "1234" + std::to_string(r % 2 + 5) + ",0" + std::to_string(r) + "00-2000";
  Seed(store);
  ComPtr<ILCR> lcr = Lcr();
  ASSERT_TRUE(lcr);
  ComPtr<IZones> zones = ZonesOf(lcr.Get());
  ComPtr<IZone> archive = ZoneOf(zones.Get(), 41);
  EXPECT_EQ(CommentOf(archive.Get()), "Archive");
  EXPECT_EQ(RateTexts(archive.Get()).size(), 5u);
  EXPECT_EQ(RateTexts(archive.Get()).back(), "12345,0400-2000");
  ComPtr<IZone> robots = ZoneOf(zones.Get(), 57);
  EXPECT_EQ(Flag(robots.Get(), &IZone::get_IsDaemon), TRUE);
  EXPECT_EQ(DestinationTexts(robots.Get()), std::vector<std::string>{"SMS:N0171 (mobile)"});
  EXPECT_EQ(RateTexts(robots.Get()), std::vector<std::string>{"7,0000-0600"});
  EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), 99).Get()), "Last");
  ASSERT_EQ(lcr->Save(), S_OK) << TakeError().description;
  EXPECT_EQ(Stored(), store);
}

TEST_F(LcrTest, AnEmptyStoreHasOnlyTheTwoSpecialZones) {
  ComPtr<IZonesView> view;
  ASSERT_EQ(ZonesOf(Lcr().Get())->get_CreateView(view.Put()), S_OK);
  std::vector<std::string> names;
  ComPtr<IZone> zone;
  for (view->get_GetFirst(zone.Put()); zone; view->get_GetNext(zone.Put())) {
    names.push_back(CommentOf(zone.Get()));
    EXPECT_EQ(DestinationTexts(zone.Get()).size(), 0u);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Illegal", "Reject"}));
}

TEST_F(LcrTest, LoadingFillsWhatStorageLeavesOpen) {
  Seed({
      {"DEST0", "fax:X1,1"},      // neither A nor N: skipped
      {"DEST1", "FAX:A1,100"},    // no such zone: skipped
      {"DEST2", "FAX:A0033,7"},   // zone 7 exists through it
      {"DEST3", "pager:A0170,5"}, // the stored pager type shows as SMS
      {"DEST4", "FAX:N6,6"},
      {"DESTC4", ""},
      {"DEST6", "FAX:N9,9"},      // after the empty DEST5: never read
      {"ROUTE5", "daemon@srva"},
      {"ROUTE5A", "srvc"},
      {"RATE7a0", "8,0800-1700"},  // skipped, RATE7a1 still read
      {"RATE7a1", "12345,0800-1700"},
  });
  ComPtr<IZones> zones = ZonesOf(Lcr().Get());
  ComPtr<IZone> seven = ZoneOf(zones.Get(), 7);
  EXPECT_EQ(CommentOf(seven.Get()), "Zone7");
  EXPECT_EQ(Flag(seven.Get(), &IZone::get_IsLocal), TRUE);
  EXPECT_EQ(DestinationTexts(seven.Get()), std::vector<std::string>{"FAX:A0033 (Dest2)"});
  EXPECT_EQ(RateTexts(seven.Get()), std::vector<std::string>{"12345,0800-1700"});
  ComPtr<IZone> five = ZoneOf(zones.Get(), 5);
  EXPECT_EQ(DestinationTexts(five.Get()), std::vector<std::string>{"SMS:A0170 (Dest3)"});
  EXPECT_EQ(Flag(five.Get(), &IZone::get_IsDaemon), TRUE);
  EXPECT_EQ(Flag(five.Get(), &IZone::get_IsLocal), FALSE);
  EXPECT_EQ(DestinationTexts(ZoneOf(zones.Get(), 6).Get()), std::vector<std::string>{"FAX:N6 (Dest4)"});
  EXPECT_EQ(Flag(ZoneOf(zones.Get(), 9).Get(), &IZone::get_IsNew), TRUE);
  EXPECT_EQ(Flag(ZoneOf(zones.Get(), 1).Get(), &IZone::get_IsNew), TRUE);

  ClearLog();
  ASSERT_EQ(Lcr()->Save(), S_OK);
  EXPECT_EQ(StoredValue("DEST0"), "PAGER:A0170,5");  // zone 5 is written first
  EXPECT_EQ(StoredValue("ROUTE5"), "daemon@srva");
  EXPECT_EQ(StoredValue("ROUTE5A"), "<none>");  // a daemon zone has no secondary server
}

TEST_F(LcrTest, AFailedReadMakesNoLcrObject) {
  server().SetFault("vovor", 49, zttest::Fault::SystemError().After(3));
  ComPtr<ILCR> lcr;
  EXPECT_NE(root_->get_LCR(lcr.Put()), S_OK);
  EXPECT_FALSE(lcr);
  server().ClearFaults();
  EXPECT_TRUE(Lcr());  // asked again, the root loads anew
}

// An object whose table was never read has the two special zones and
// refuses to save: it would replace the master's table with an empty one.
TEST_F(LcrTest, ATableNeverReadHasItsSpecialZonesAndRefusesToSave) {
  Seed(kExampleStore);
  ComPtr<ILCR> lcr;
  ASSERT_EQ(CoCreateInstance(CLSID_LCR, nullptr, CLSCTX_INPROC_SERVER, IID_ILCR, lcr.PutVoid()), S_OK);
  server().SetFault("vovor", 49, zttest::Fault::SystemError().After(3));
  EXPECT_NE(lcr->Create(root_.Get()), S_OK);
  TakeError();
  server().ClearFaults();
  ComPtr<IZones> zones = ZonesOf(lcr.Get());
  EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), -4).Get()), "Illegal");
  EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), -3).Get()), "Reject");
  EXPECT_EQ(lcr->Save(), E_FAIL);
  EXPECT_EQ(TakeError().description,
            "The least-cost routing table was never read from the server; load it before saving");
  EXPECT_EQ(StoredValue("ROUTEC2"), "Branch");
  ASSERT_EQ(lcr->Create(root_.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(lcr->Save(), S_OK) << TakeError().description;
}

// A failed save leaves the table in memory exactly as it was, edits
// included, so that Retry writes them all: whether it failed half-way or
// with the master gone (every call failing, reads as well).
TEST_F(LcrTest, AFailedSaveKeepsEveryEditAndRetryWritesThemAll) {
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, zttest::Fault>> faults;
  } cases[] = {
      {"the sixth put fails", {{48, zttest::Fault::SystemError().After(5).Times(1)}}},
      {"the master is gone",
       {{48, zttest::Fault::SystemError()}, {49, zttest::Fault::SystemError()}, {50, zttest::Fault::SystemError()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.config.clear(); });
    Seed(kExampleStore);
    ComPtr<IAdministrator> root = LoggedOnRoot();  // a table of its own
    ComPtr<ILCR> lcr = Lcr(root.Get());
    ComPtr<IZones> zones = ZonesOf(lcr.Get());
    ComPtr<IZone> local = ZoneOf(zones.Get(), 0);
    ASSERT_EQ(local->put_Comment(Bstr("Home")), S_OK);
    ComPtr<IZone> branch = ZoneOf(zones.Get(), 2);
    ASSERT_EQ(branch->put_Comment(Bstr("Office")), S_OK);
    ComPtr<IZone> added = ZoneOf(zones.Get(), 4);
    ASSERT_EQ(added->put_Comment(Bstr("Night")), S_OK);
    ASSERT_EQ(zones->Add(added.Get()), S_OK) << TakeError().description;
    for (const auto& [procedure, fault] : c.faults) server().SetFault("vovor", procedure, fault);
    EXPECT_NE(lcr->Save(), S_OK);
    EXPECT_NE(TakeError().description, "");
    EXPECT_EQ(StoredValue("ROUTEC2"), "Branch") << "not written";
    // Nothing in memory changed: the edits, the special zones, the rates.
    EXPECT_EQ(CommentOf(local.Get()), "Home");
    EXPECT_EQ(CommentOf(branch.Get()), "Office");
    EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), 4).Get()), "Night");
    EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), -4).Get()), "Illegal");
    EXPECT_EQ(DestinationTexts(ZoneOf(zones.Get(), -3).Get()), std::vector<std::string>{"SMS:A0190 (premium)"});
    EXPECT_EQ(RateTexts(branch.Get()), (std::vector<std::string>{"12345,1800-2400", "67,0000-2400"}));

    server().ClearFaults();
    ASSERT_EQ(lcr->Save(), S_OK) << TakeError().description;
    EXPECT_EQ(StoredValue("ROUTEC0"), "Home");
    EXPECT_EQ(StoredValue("ROUTEC2"), "Office");
    EXPECT_EQ(StoredValue("ROUTEC4"), "Night");
    EXPECT_EQ(StoredValue("RATE2a1"), "67,0000-2400");
    EXPECT_EQ(StoredValue("DEST0"), "PAGER:A0190,-3");
  }
}

// A call the master answered with an error leaves the connection as it
// was: the root hands out the same table again, edits and all, and a save
// of it writes them. Only a broken connection makes the root start afresh.
TEST_F(LcrTest, TheRootKeepsItsTableWithItsEditsAfterAFailedCall) {
  const struct {
    const char* name;
    zttest::Fault fault;
    bool kept;
  } cases[] = {
      {"a system error", zttest::Fault::SystemError().Times(1), true},
      {"no such procedure", zttest::Fault::ProcUnavailable().Times(1), true},
      {"the connection dropped", zttest::Fault::Drop().Times(1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.config.clear(); });
    Seed(kExampleStore);
    ComPtr<IAdministrator> root = LoggedOnRoot();
    ComPtr<ILCR> lcr = Lcr(root.Get());
    ASSERT_EQ(ZoneOf(ZonesOf(lcr.Get()).Get(), 2)->put_Comment(Bstr("Office")), S_OK);
    server().SetFault("vovor", 48, c.fault);
    EXPECT_NE(lcr->Save(), S_OK);
    TakeError();
    ComPtr<ILCR> again = Lcr(root.Get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again.Get() == lcr.Get(), c.kept);
    EXPECT_EQ(CommentOf(ZoneOf(ZonesOf(again.Get()).Get(), 2).Get()), c.kept ? "Office" : "Branch");
    ASSERT_EQ(again->Save(), S_OK) << TakeError().description;
    EXPECT_EQ(StoredValue("ROUTEC2"), c.kept ? "Office" : "Branch");
  }
}

// Loading again is how unsaved edits are dropped; a load that fails leaves
// the table as it was, and the next load works.
TEST_F(LcrTest, AFailedLoadLeavesTheTableAndLoadingAgainWorks) {
  Seed(kExampleStore);
  ComPtr<ILCR> lcr = Lcr();
  ComPtr<IZone> branch = ZoneOf(ZonesOf(lcr.Get()).Get(), 2);
  ASSERT_EQ(branch->put_Comment(Bstr("Office")), S_OK);
  server().SetFault("vovor", 49, zttest::Fault::SystemError().After(3).Times(1));
  EXPECT_NE(lcr->Create(root_.Get()), S_OK);
  TakeError();
  ComPtr<IZones> zones = ZonesOf(lcr.Get());
  EXPECT_EQ(CommentOf(branch.Get()), "Office");
  EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), 0).Get()), "Local");
  EXPECT_EQ(CommentOf(ZoneOf(zones.Get(), -3).Get()), "Reject");
  ASSERT_EQ(lcr->Create(root_.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(CommentOf(branch.Get()), "Branch");
  EXPECT_EQ(lcr->Save(), S_OK) << TakeError().description;
  EXPECT_EQ(StoredValue("ROUTEC2"), "Branch");
}

TEST_F(LcrTest, LoadingAgainDropsUnsavedEdits) {
  Seed(kExampleStore);
  ComPtr<ILCR> lcr = Lcr();
  ComPtr<IZones> zones = ZonesOf(lcr.Get());
  ComPtr<IZone> branch = ZoneOf(zones.Get(), 2);
  ASSERT_EQ(branch->put_Comment(Bstr("Office")), S_OK);
  ComPtr<IRates> rates = RatesOf(branch.Get());
  ComPtr<IRate> first;
  ASSERT_EQ(rates->get_Item(0, first.Put()), S_OK);
  ASSERT_EQ(lcr->Create(root_.Get()), S_OK);
  EXPECT_EQ(CommentOf(branch.Get()), "Branch");
  // A rate copied from the table before it was loaded again is stale.
  EXPECT_EQ(rates->Add(first.Get()), E_INVALIDARG);
  EXPECT_EQ(RateTexts(branch.Get()), (std::vector<std::string>{"12345,1800-2400", "67,0000-2400"}));
}

TEST_F(LcrTest, ZonesOutliveTheLogOffThatReleasesTheLcrObject) {
  Seed(kExampleStore);
  ComPtr<IZone> branch;
  ComPtr<IRates> rates;
  {
    ComPtr<IZones> zones = ZonesOf(Lcr().Get());
    branch = ZoneOf(zones.Get(), 2);
    rates = RatesOf(branch.Get());
  }
  ASSERT_EQ(root_->LogOff(), S_OK);
  // The table stays with the objects that use it.
  EXPECT_EQ(CommentOf(branch.Get()), "Branch");
  EXPECT_EQ(CountOf(rates.Get()), 2);
  ComPtr<IRate> rate;
  EXPECT_EQ(rates->get_Item(1, rate.Put()), S_OK);
  EXPECT_EQ(RateText(rate.Get()), "67,0000-2400");
}

TEST_F(LcrTest, RatesAndDestinationsReadBackAfterANewLogon) {
  ComPtr<ILCR> lcr = Lcr();
  ComPtr<IZones> zones = ZonesOf(lcr.Get());
  ComPtr<IZone> zone = ZoneOf(zones.Get(), -1);
  ASSERT_EQ(zone->put_Comment(Bstr("Night")), S_OK);
  ASSERT_EQ(zones->Add(zone.Get()), S_OK);
  ComPtr<IDestinations> dests = DestinationsOf(zone.Get());
  for (const char* prefix : {"0033", "0044", "0049"}) {
    ComPtr<IDestination> d;
    ASSERT_EQ(dests->get_Item(-1, d.Put()), S_OK);
    ASSERT_EQ(d->put_Prefix(Bstr(prefix)), S_OK);
    ASSERT_EQ(d->put_Comment(Bstr(std::string("to ") + prefix)), S_OK);
    ASSERT_EQ(dests->Add(d.Get()), S_OK);
  }
  ComPtr<IDestination> second;
  ASSERT_EQ(dests->get_Item(1, second.Put()), S_OK);
  ASSERT_EQ(second->put_Type(Bstr("SMS")), S_OK);
  ASSERT_EQ(second->put_External(FALSE), S_OK);
  ASSERT_EQ(dests->Add(second.Get()), S_OK);
  ComPtr<IDestination> first;
  ASSERT_EQ(dests->get_Item(0, first.Put()), S_OK);
  ASSERT_EQ(dests->Remove(first.Get()), S_OK);
  ComPtr<IRates> rates = RatesOf(zone.Get());
  ComPtr<IRate> rate;
  ASSERT_EQ(rates->get_Item(-1, rate.Put()), S_OK);
  ASSERT_EQ(rate->put_Sat(TRUE), S_OK);
  ASSERT_EQ(rate->put_StartHour(20), S_OK);
  ASSERT_EQ(rate->put_StopHour(24), S_OK);
  ASSERT_EQ(rates->Add(rate.Get()), S_OK);
  ASSERT_EQ(lcr->Save(), S_OK) << TakeError().description;
  ASSERT_EQ(root_->LogOff(), S_OK);

  ComPtr<IAdministrator> again = LoggedOnRoot();
  ComPtr<IZone> loaded = ZoneOf(ZonesOf(Lcr(again.Get()).Get()).Get(), 0);
  EXPECT_EQ(CommentOf(loaded.Get()), "Night");
  EXPECT_EQ(DestinationTexts(loaded.Get()),
            (std::vector<std::string>{"SMS:N0044 (to 0044)", "FAX:A0049 (to 0049)"}));
  EXPECT_EQ(RateTexts(loaded.Get()), std::vector<std::string>{"6,2000-2400"});
}

TEST_F(LcrTest, RemovingAZoneDeletesItsRoutingButLeavesItsRatesUnread) {
  Seed(kExampleStore);
  ComPtr<ILCR> lcr = Lcr();
  ComPtr<IZones> zones = ZonesOf(lcr.Get());
  ASSERT_EQ(zones->Remove(ZoneOf(zones.Get(), 2).Get()), S_OK);
  ASSERT_EQ(lcr->Save(), S_OK);
  EXPECT_EQ(StoredValue("ROUTE2"), "<none>");
  EXPECT_EQ(StoredValue("ROUTEC2"), "<none>");
  EXPECT_EQ(StoredValue("DEST2"), "<none>");
  EXPECT_EQ(StoredValue("RATE2a0"), "12345,1800-2400");
  ComPtr<IAdministrator> again = LoggedOnRoot();
  EXPECT_EQ(Flag(ZoneOf(ZonesOf(Lcr(again.Get()).Get()).Get(), 2).Get(), &IZone::get_IsNew), TRUE);
}

}  // namespace
}  // namespace zt::admin::testing
