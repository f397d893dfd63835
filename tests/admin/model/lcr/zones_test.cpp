// Zones, Zone and ZonesView: zone entries by number, new zones, the special
// zones, routing to servers and daemons, and the walk in number order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/model/lcr/lcr_fixture.h"

namespace zt::admin::testing {
namespace {

// Each test starts with zones_, the zone collection of the fixture's own logon. A zone is asked
// for by number, changed on its own object and put into the table with Add. Save on the LCR then
// writes the table to the ROUTE values that the tests read back. The seeding helpers put hosts and
// users into the fake server before a test asks the model for them.
class ZonesTest : public LcrTest {
 protected:
  // The base set-up has to run first, because the collection comes from it. A fatal failure here
  // keeps the test body from running with a null zones_.
  void SetUp() override {
    LcrTest::SetUp();
    zones_ = ZonesOf(Lcr().Get());
    ASSERT_TRUE(zones_);
  }
  // A host on the master as a user server; "rrpc" makes it remote.
  static void SeedUserServer(const std::string& host, const std::string& net_type) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_alpha r{};
      zttest::SetText(r.host, host);
      zttest::SetText(r.net_type, net_type);
      h.admin.master.user_servers[host] = r;
    });
  }
  // A user is seeded in two places: in the master's user table under the pair of host and name,
  // and as an account on the host itself.
  static void SeedUser(const std::string& host, const std::string& name) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      ts_o_user_rec r{};
      zttest::SetText(r.HostName, host);
      zttest::SetText(r.UserName, name);
      h.admin.master.users[{host, name}] = r;
    });
    server().WithHost(host, [&](zttest::HostState& h) { h.AddUser(name, "pw"); });
  }
  ComPtr<IServer> ServerOf(const char* host) {
    ComPtr<IServers> servers;
    EXPECT_EQ(root_->get_Servers(servers.Put()), S_OK);
    ComPtr<IServer> server;
    EXPECT_EQ(servers->get_Item(Bstr(host), server.Put()), S_OK);
    return server;
  }
  // A name that was never seeded still yields a user object here, which the daemon test relies on.
  // A null result means that the user list or the item could not be had.
  ComPtr<IUser> UserOf(const char* host, const char* name) {
    ComPtr<IUsers> users;
    EXPECT_EQ(ServerOf(host)->get_Users(users.Put()), S_OK) << TakeError().description;
    ComPtr<IUser> user;
    if (users) {
      EXPECT_EQ(users->get_Item(Bstr(name), user.Put()), S_OK) << TakeError().description;
    }
    return user;
  }
  static std::string HostOf(IServer* server) {
    Bstr host;
    EXPECT_EQ(server->get_HostName(host.Out()), S_OK);
    return host.Text();
  }
  // Each call makes its own view, so a walk starts at an end of the list and not where an earlier
  // one stopped. The end is recognised by a null zone; the return codes of the view are not looked
  // at.
  std::vector<SHORT> Walk(bool forward) {
    ComPtr<IZonesView> view;
    EXPECT_EQ(zones_->get_CreateView(view.Put()), S_OK);
    std::vector<SHORT> numbers;
    ComPtr<IZone> zone;
    for (forward ? view->get_GetFirst(zone.Put()) : view->get_GetLast(zone.Put()); zone;
         forward ? view->get_GetNext(zone.Put()) : view->get_GetPrevious(zone.Put())) {
      SHORT n = 0;
      zone->get_Index(&n);
      numbers.push_back(n);
    }
    return numbers;
  }

  ComPtr<IZones> zones_;
};

TEST_F(ZonesTest, NumbersOutsideTheZonesAreRefused) {
  // -2 and -5 lie just beside the special zones -3 and -4, and 100 is one past the highest number,
  // 99. -1 is left out because it asks for a new zone.
  for (SHORT bad : {SHORT{-2}, SHORT{-5}, SHORT{100}, SHORT{-99}}) {
    SCOPED_TRACE(bad);
    ComPtr<IZone> zone;
    EXPECT_EQ(zones_->get_Item(bad, zone.Put()), E_INVALIDARG);
    EXPECT_FALSE(zone);
  }
  EXPECT_EQ(CommentOf(ZoneOf(zones_.Get(), -4).Get()), "Illegal");
}

TEST_F(ZonesTest, TwoNewZonesAskedForBeforeAddGetTwoEntries) {
  // The number is chosen when the zone is asked for, not when it is added. The first object holds
  // 0 while it is alive, so the second gets 1 although the table is still empty.
  ComPtr<IZone> first = ZoneOf(zones_.Get(), -1);
  ComPtr<IZone> second = ZoneOf(zones_.Get(), -1);
  SHORT a = -1, b = -1;
  ASSERT_EQ(first->get_Index(&a), S_OK);
  ASSERT_EQ(second->get_Index(&b), S_OK);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(Flag(first.Get(), &IZone::get_IsNew), TRUE);
  ASSERT_EQ(first->put_Comment(Bstr("first")), S_OK);
  ASSERT_EQ(second->put_Comment(Bstr("second")), S_OK);
  ASSERT_EQ(zones_->Add(second.Get()), S_OK);
  first.Reset();  // never added: leaves no trace
  // Zone 0 comes back as new and with an empty comment: the text "first" was kept on the released
  // object and never reached the table.
  EXPECT_EQ(Flag(ZoneOf(zones_.Get(), 0).Get(), &IZone::get_IsNew), TRUE);
  EXPECT_EQ(CommentOf(ZoneOf(zones_.Get(), 0).Get()), "");
  EXPECT_EQ(CommentOf(ZoneOf(zones_.Get(), 1).Get()), "second");
  // Asking for zone 0 just above did not enter it, so the walk shows the two special zones and the
  // one zone that was added.
  EXPECT_EQ(Walk(true), (std::vector<SHORT>{-4, -3, 1}));
}

TEST_F(ZonesTest, ANewZoneFailsWhenAllHundredAreInUse) {
  // Every round adds its zone before the next one asks, so the hundred rounds use up the numbers 0
  // to 99.
  for (int z = 0; z < 100; ++z) {
    ComPtr<IZone> zone = ZoneOf(zones_.Get(), -1);
    ASSERT_EQ(zones_->Add(zone.Get()), S_OK);
  }
  ComPtr<IZone> none;
  // The request itself is valid, so a full table answers E_FAIL and not the E_INVALIDARG of a
  // number out of range.
  EXPECT_EQ(zones_->get_Item(-1, none.Put()), E_FAIL);
  // Removing 42 leaves a single gap, so the next new zone must get that number back.
  ASSERT_EQ(zones_->Remove(ZoneOf(zones_.Get(), 42).Get()), S_OK);
  ComPtr<IZone> again = ZoneOf(zones_.Get(), -1);
  SHORT n = 0;
  ASSERT_EQ(again->get_Index(&n), S_OK);
  EXPECT_EQ(n, 42);
}

TEST_F(ZonesTest, TheSpecialZonesStayAndHaveNoRates) {
  ComPtr<IZone> reject = ZoneOf(zones_.Get(), -3);
  EXPECT_EQ(zones_->Remove(reject.Get()), E_INVALIDARG);
  // IsNew stays FALSE after the refused Remove, so the zone still counts as an entry of the table.
  EXPECT_EQ(Flag(reject.Get(), &IZone::get_IsNew), FALSE);
  ComPtr<IRates> rates;
  // Having no rates is not an error: the call succeeds and hands back null, so a caller has to
  // test the pointer and not just the result.
  EXPECT_EQ(ZoneOf(zones_.Get(), -4)->get_Rates(rates.Put()), S_OK);
  EXPECT_FALSE(rates);
  // Destinations differ from rates here: a special zone does hand out a collection, and it is
  // empty.
  ComPtr<IDestinations> dests = DestinationsOf(reject.Get());
  ASSERT_TRUE(dests);
  EXPECT_EQ(CountOf(dests.Get()), 0);
}

TEST_F(ZonesTest, TheViewVisitsTheSpecialZonesFirstThenAscending) {
  // The zones are added out of order, so the ascending walk cannot come from the order of the Add
  // calls.
  for (SHORT z : {SHORT{7}, SHORT{3}, SHORT{99}}) ASSERT_EQ(zones_->Add(ZoneOf(zones_.Get(), z).Get()), S_OK);
  EXPECT_EQ(Walk(true), (std::vector<SHORT>{-4, -3, 3, 7, 99}));
  EXPECT_EQ(Walk(false), (std::vector<SHORT>{99, 7, 3, -3, -4}));
  // Through the enumerator as a scripting client walks it.
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(zones_->get__NewEnum(unknown.Put()), S_OK);
  ComPtr<IEnumVARIANT> e;
  ASSERT_EQ(unknown.As(&e), S_OK);
  VARIANT items[10];
  ULONG fetched = 0;
  // Ten items are asked for and five exist (-4, -3, 3, 7, 99), so Next reports S_FALSE together
  // with the number it filled in.
  EXPECT_EQ(e->Next(10, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 5u);
  // Just the filled entries are cleared, because the array was not initialised and the rest holds
  // no valid variants.
  for (ULONG i = 0; i < fetched; ++i) VariantClear(&items[i]);
}

TEST_F(ZonesTest, CommentsAreCutToEightyCharacters) {
  ComPtr<IZone> zone = ZoneOf(zones_.Get(), 4);
  // The cut is silent: 100 characters are accepted with S_OK and 80 are kept, already before Add
  // or Save.
  ASSERT_EQ(zone->put_Comment(Bstr(std::string(100, 'c'))), S_OK);
  EXPECT_EQ(CommentOf(zone.Get()), std::string(80, 'c'));
  // A null BSTR is a valid empty string in COM, so it clears the comment.
  ASSERT_EQ(zone->put_Comment(nullptr), S_OK);
  EXPECT_EQ(CommentOf(zone.Get()), "");
}

TEST_F(ZonesTest, ServersMustBeRemoteUserServers) {
  SeedUserServer("127.0.0.2", "rrpc");
  SeedUserServer("127.0.0.1", "rpc");
  ComPtr<IZone> zone = ZoneOf(zones_.Get(), 2);
  EXPECT_EQ(zone->putref_PrimaryServer(ServerOf("127.0.0.1").Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "Server must be IsRemote and IsUserServer.");
  EXPECT_EQ(Flag(zone.Get(), &IZone::get_IsLocal), TRUE);
  ASSERT_EQ(zone->putref_PrimaryServer(ServerOf("127.0.0.2").Get()), S_OK);
  ASSERT_EQ(zone->putref_SecondaryServer(ServerOf("127.0.0.2").Get()), S_OK);
  EXPECT_EQ(Flag(zone.Get(), &IZone::get_IsLocal), FALSE);
  ComPtr<IServer> primary;
  ASSERT_EQ(zone->get_PrimaryServer(primary.Put()), S_OK);
  ASSERT_TRUE(primary);
  EXPECT_EQ(HostOf(primary.Get()), "127.0.0.2");
  ASSERT_EQ(zones_->Add(zone.Get()), S_OK);
  ComPtr<ILCR> lcr = Lcr();
  ASSERT_EQ(lcr->Save(), S_OK);
  // The primary server goes to ROUTE plus the zone number, the secondary to the same name with an
  // "A" behind it. Save finds the zone because Add put it into the table that this LCR shares with
  // zones_.
  EXPECT_EQ(StoredValue("ROUTE2"), "127.0.0.2");
  EXPECT_EQ(StoredValue("ROUTE2A"), "127.0.0.2");

  // A local zone again: both servers go.
  ASSERT_EQ(zone->put_IsLocal(TRUE), S_OK);
  EXPECT_EQ(Flag(zone.Get(), &IZone::get_IsLocal), TRUE);
  ComPtr<IServer> secondary;
  ASSERT_EQ(zone->get_SecondaryServer(secondary.Put()), S_OK);
  EXPECT_FALSE(secondary);
  // A stored server that is no longer a remote user server reads as none.
  Seed({{"ROUTE3", "127.0.0.1"}, {"ROUTEC3", "Old"}});
  ComPtr<IAdministrator> again = LoggedOnRoot();
  ComPtr<IZone> old = ZoneOf(ZonesOf(Lcr(again.Get()).Get()).Get(), 3);
  ASSERT_EQ(old->get_PrimaryServer(primary.Put()), S_OK);
  EXPECT_FALSE(primary);
}

TEST_F(ZonesTest, ADaemonIsAnExistingUserKeptAsUserAtHost) {
  SeedUserServer("127.0.0.2", "rrpc");
  SeedUser("127.0.0.2", "smsd");
  ComPtr<IZone> zone = ZoneOf(zones_.Get(), 5);
  ComPtr<IUser> unknown = UserOf("127.0.0.2", "nobody");
  ASSERT_TRUE(unknown);
  // The object for "nobody" can be had, so the check that the user exists happens when the daemon
  // is set, and it answers E_ACCESSDENIED rather than E_INVALIDARG.
  EXPECT_EQ(zone->putref_Daemon(unknown.Get()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You must give a existing user as daemon user");
  ASSERT_EQ(zone->putref_Daemon(UserOf("127.0.0.2", "smsd").Get()), S_OK);
  EXPECT_EQ(Flag(zone.Get(), &IZone::get_IsDaemon), TRUE);
  EXPECT_EQ(Flag(zone.Get(), &IZone::get_IsLocal), FALSE);
  ComPtr<IUser> daemon;
  ASSERT_EQ(zone->get_Daemon(daemon.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(daemon);
  Bstr name;
  daemon->get_UserName(name.Out());
  EXPECT_EQ(name.Text(), "smsd");
  ASSERT_EQ(zones_->Add(zone.Get()), S_OK);
  ASSERT_EQ(Lcr()->Save(), S_OK);
  // The daemon uses the same kind of value as a primary server, here ROUTE5, with the user name
  // and "@" in front of the host.
  EXPECT_EQ(StoredValue("ROUTE5"), "smsd@127.0.0.2");

  // A daemon whose host is gone reads as none, without a failure.
  Seed({{"ROUTE6", "smsd@gone-host"}, {"ROUTEC6", "Gone"}});
  ComPtr<IAdministrator> again = LoggedOnRoot();
  ComPtr<IZone> gone = ZoneOf(ZonesOf(Lcr(again.Get()).Get()).Get(), 6);
  EXPECT_EQ(gone->get_Daemon(daemon.Put()), S_OK);
  EXPECT_FALSE(daemon);
  // Setting the flag succeeds but has no effect without a usable daemon user, so it still reads
  // FALSE afterwards.
  ASSERT_EQ(gone->put_IsDaemon(TRUE), S_OK);
  EXPECT_EQ(Flag(gone.Get(), &IZone::get_IsDaemon), FALSE);
}

TEST_F(ZonesTest, AZoneOfAnotherTableIsRefused) {
  ComPtr<IAdministrator> other = LoggedOnRoot();
  ComPtr<IZone> foreign = ZoneOf(ZonesOf(Lcr(other.Get()).Get()).Get(), 8);
  // A zone belongs to the table it was asked from. The number 8 is free in both tables, yet the
  // foreign object is refused, and zone 8 here stays new.
  EXPECT_EQ(zones_->Add(foreign.Get()), E_INVALIDARG);
  EXPECT_EQ(zones_->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(Flag(ZoneOf(zones_.Get(), 8).Get(), &IZone::get_IsNew), TRUE);
}

TEST_F(ZonesTest, ObjectsMadeDirectlyAreRefusedWithTheirMessages) {
  struct Case {
    const CLSID& clsid;
    // The dispatch id of the member that is called on the directly made object; it differs from
    // class to class.
    DISPID getter;
    const char* refusal;
  };
  const Case cases[] = {
      {CLSID_Zones, 6, "The only way to get a Zones object is the\r\nLCR.Zones property"},
      {CLSID_Zone, 3, "The only way to get a Zone object is the\r\nZones.Item property"},
      {CLSID_ZonesView, 3, "The only way to get a ZonesView object is the\r\nZones.CreateView property"},
      {CLSID_Rates, 5, "The only way to get a Rates object is the\r\nZone.Rates property"},
      {CLSID_Rate, 2, "The only way to get a Rate object is the\r\nRates.Item property"},
      {CLSID_RatesView, 2, "The only way to get a RatesView object is the\r\nRates.CreateView property"},
      {CLSID_Destinations, 5, "The only way to get a Destinations object is the\r\nZone.Destinations property"},
      {CLSID_Destination, 4, "The only way to get a Destination object is the\r\nDestinations.Item property"},
      {CLSID_DestinationsView, 2,
       "The only way to get a DestinationsView object is the\r\nDestinations.CreateView property"},
  };
  for (const Case& c : cases) ExpectRefusalOfDirectObject(c.clsid, c.getter, c.refusal);
  // A directly made destination still tells its number.
  ComPtr<IDestination> dest;
  ASSERT_EQ(CoCreateInstance(CLSID_Destination, nullptr, CLSCTX_INPROC_SERVER, IID_IDestination, dest.PutVoid()),
            S_OK);
  INT index = 0;
  // The number is the exception among the refusals above: the call succeeds on an object that no
  // zone handed out and replaces the preset 0 with -99.
  EXPECT_EQ(dest->get_Index(&index), S_OK);
  EXPECT_EQ(index, -99);
}

}  // namespace
}  // namespace zt::admin::testing
