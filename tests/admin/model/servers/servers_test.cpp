// Servers, Server and ServersView over real RPC to the test server's master
// and to the lambda of each host, used through their interfaces only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/admin/model/servers/servers_fixture.h"

namespace zt::admin::testing {
namespace {

// One expected row of a view. The check compares by index, so the order of the rows in the array
// is part of what is tested.
struct Listed {
  const char* host;
  Roles roles;
};

TEST_F(ServersTest, TheViewListsEveryHostOnceUserServersFirst) {
  // The master's order (its tables are sorted) differs from the view's.
  SeedRoles("127.0.0.2", Roles{true, false, false});
  SeedRoles("127.0.0.1", Roles{true, true, false});
  SeedRoles("b-device", Roles{false, true, false});
  SeedRoles("a-printer", Roles{false, false, true});
  // The second spelling adds no row, and its printer role is not merged either: the expected
  // b-device row has the device role only.
  SeedRoles("B-DEVICE", Roles{false, false, true});  // b-device again, in capitals
  SeedRoles("127.0.0.1", Roles{false, false, true});
  const Listed expected[] = {
      {"127.0.0.1", {true, true, true}},
      {"127.0.0.2", {true, false, false}},
      {"b-device", {false, true, false}},
      {"a-printer", {false, false, true}},
  };
  std::vector<ComPtr<IServer>> items = ViewItems();
  // This has to stop the test on a mismatch, because the loop below uses the same index for both
  // lists and a longer view would read past the end of expected.
  ASSERT_EQ(items.size(), std::size(expected));
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(expected[i].host);
    EXPECT_EQ(HostOf(items[i].Get()), expected[i].host);
    EXPECT_EQ(RolesOf(items[i].Get()), expected[i].roles);
    EXPECT_EQ(Flag(items[i].Get(), &IServer::get_IsNew), FALSE);
  }
}

// A host the master holds as user server and, in another letter case, as
// device server is one server, named as the user-server list names it.
TEST_F(ServersTest, AUserServerAndItsDeviceServerInAnotherCaseAreOneServerNamedByTheUserList) {
  // Both directions are tried, capitals in the user list and capitals in the device list, so a
  // rule such as "take the lower-case name" would fail one of the two cases.
  const struct {
    const char* user;
    const char* device;
  } cases[] = {{"Mixed-Host", "mixed-host"}, {"upper-lower", "UPPER-LOWER"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.user);
    // Empties the master's tables between cases. Without it the host of the first case would still
    // be listed in the second and the size would be 2.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin = {}; });
    SeedRoles(c.user, Roles{true, false, false});
    SeedRoles(c.device, Roles{false, true, false});
    std::vector<ComPtr<IServer>> items = ViewItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(HostOf(items[0].Get()), c.user);
    EXPECT_EQ(Flag(items[0].Get(), &IServer::get_IsUserServer), TRUE);
  }
}

TEST_F(ServersTest, AnEmptyInstallationGivesAnEmptyView) {
  EXPECT_TRUE(ViewItems().empty());
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(servers_->get__NewEnum(unknown.Put()), S_OK);
  ComPtr<IEnumVARIANT> e;
  ASSERT_EQ(unknown.As(&e), S_OK);
  VARIANT item;
  // Starts at a value Next must not leave behind, so the 0 checked below shows that Next wrote the
  // count itself even though it returned S_FALSE.
  ULONG fetched = 7;
  EXPECT_EQ(e->Next(1, &item, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
}

// Asking for a host the master does not know is no error. The caller gets an unsaved Server with
// default values, and only the collections that need a saved server refuse, with the text that
// points to Add.
TEST_F(ServersTest, AHostWithoutRolesIsANewServer) {
  ComPtr<IServer> item = Item("fresh-host");
  ASSERT_TRUE(item);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsNew), TRUE);
  EXPECT_EQ(RolesOf(item.Get()), Roles{});
  Bstr comment, net;
  EXPECT_EQ(item->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "");
  EXPECT_EQ(item->get_NetType(net.Out()), S_OK);
  EXPECT_EQ(net.Text(), "rpc");
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsOffline), FALSE);
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsRemote), FALSE);
  ComPtr<IEvents> events;
  EXPECT_EQ(item->get_Events(events.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kMustAdd);
  ComPtr<IProcesses> processes;
  EXPECT_EQ(item->get_Processes(processes.Put()), E_ACCESSDENIED);
  ErrorReport error = TakeError();
  EXPECT_EQ(error.description, kMustAdd);
  EXPECT_EQ(error.source, "Server");

  ComPtr<IServer> none;
  // A refused key leaves the out pointer null, and the error names the collection as its source,
  // not the Server as above.
  EXPECT_EQ(servers_->get_Item(Bstr(""), none.Put()), E_INVALIDARG);
  error = TakeError();
  EXPECT_EQ(error.description, "The Key is too short");
  EXPECT_EQ(error.source, "Servers");
  EXPECT_FALSE(none);
}

// The role is seeded under the 35-character name and asked for with 40 characters. Finding it
// shows that the name is cut before the master is asked, not just when it is shown.
TEST_F(ServersTest, TheHostNameIsCutTo35Characters) {
  const std::string long_name(40, 'h');
  SeedRoles(long_name.substr(0, 35), Roles{false, true, false});
  ComPtr<IServer> item = Item(long_name);
  EXPECT_EQ(HostOf(item.Get()), long_name.substr(0, 35));
  EXPECT_EQ(RolesOf(item.Get()), (Roles{false, true, false}));
}

TEST_F(ServersTest, ANewPrinterServerPutsItsRoleAndStartsItsProgram) {
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(item->put_IsPrinterServer(7), S_OK);  // any non-zero value is TRUE
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsPrinterServer), TRUE);
  // A put changes the object alone. The master's tables stay as they were until Add sends the
  // roles.
  EXPECT_EQ(StoredRoles(zttest::kSecondHost), Roles{}) << "nothing before Add";
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Flag(item.Get(), &IServer::get_IsNew), FALSE);
  EXPECT_EQ(StoredRoles(zttest::kSecondHost), (Roles{false, false, true}));
  EXPECT_EQ(Log(zttest::kHost, "vovor"), std::vector<std::string>{"vovor put_pi 127.0.0.2"});
  // The host's own lambda starts the printer program, and nothing else.
  EXPECT_EQ(Log(zttest::kSecondHost), std::vector<std::string>{"lambda start_proc pi"});
  EXPECT_EQ(Log(zttest::kHost, "lambda"), std::vector<std::string>{});
}

TEST_F(ServersTest, ANewUserServerIsWrittenWithItsFieldsAndStartsBothPrograms) {
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  // The user role has to be put before the comment, since put_Comment is refused on a server that
  // is not a user server.
  ASSERT_EQ(item->put_IsUserServer(TRUE), S_OK);
  // Forty characters are accepted without an error, but the stored record holds the first 30, as
  // checked below.
  ASSERT_EQ(item->put_Comment(Bstr(std::string(40, 'c'))), S_OK);
  ASSERT_EQ(item->put_IsDeviceServer(TRUE), S_OK);
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  const ts_o_alpha stored = StoredUserServer(zttest::kSecondHost);
  EXPECT_EQ(zttest::Text(stored.comment), std::string(30, 'c'));
  EXPECT_EQ(zttest::Text(stored.net_type), "rpc");
  // Add writes the roles in its own order, not in the order of the puts: the user role was put
  // first here and is written last. Together with the unchanged save below, the order is pi,
  // theta, alpha.
  EXPECT_EQ(Log(zttest::kHost, "vovor"),
            (std::vector<std::string>{"vovor put_theta 127.0.0.2", "vovor put_alpha 127.0.0.2"}));
  // The device program starts after the user programs; a new device role
  // has no devices to start yet.
  EXPECT_EQ(Log(zttest::kSecondHost), (std::vector<std::string>{"lambda start_proc alpha", "lambda start_proc sigma",
                                                                 "lambda start_proc theta"}));
  EXPECT_EQ(Value(zttest::kSecondHost, "DISPATCH"), "<missing>") << "a new user server gets no settings yet";

  ComPtr<IServer> again = Item(zttest::kSecondHost);
  EXPECT_EQ(RolesOf(again.Get()), (Roles{true, true, false}));
  EXPECT_EQ(Flag(again.Get(), &IServer::get_IsOffline), FALSE);
}

// A save does not compare the roles with what the master holds: both records are written again.
// Programs start only for a role the server gains with the save, so the host's own log stays
// empty.
TEST_F(ServersTest, SavingAnUnchangedServerWritesItsRolesAndStartsNothing) {
  SeedRoles(zttest::kSecondHost, Roles{false, true, true});
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Log(zttest::kHost, "vovor"),
            (std::vector<std::string>{"vovor put_pi 127.0.0.2", "vovor put_theta 127.0.0.2"}));
  EXPECT_EQ(Log(zttest::kSecondHost), std::vector<std::string>{});
}

// One put of a net type: the value, the result expected from the put, and what IsRemote answers
// afterwards.
struct NetTypeCase {
  const char* value;
  HRESULT hr;
  LONG remote;
};

// The comparison has two rules. A put accepts rpc and rrpc in any letter case, but the server
// counts as local only when the text is exactly "rpc" in small letters, so "RPC" is accepted and
// is remote.
TEST_F(ServersTest, NetTypesAreRpcOrRrpcInAnyCaseAndOnlyTheExactRpcIsLocal) {
  SeedRoles("remote-host", Roles{false, true, false});
  ComPtr<IServer> item = Item("remote-host");
  ASSERT_EQ(item->put_IsUserServer(TRUE), S_OK);
  const NetTypeCase cases[] = {
      {"rrpc", S_OK, TRUE}, {"RRPC", S_OK, TRUE}, {"RPC", S_OK, TRUE},
      {"tcp", E_INVALIDARG, TRUE}, {"", E_INVALIDARG, TRUE}, {"rpc", S_OK, FALSE},
  };
  // The cases share one item and their order matters. After "tcp" is refused the server is still
  // remote because the "RPC" put before it is kept.
  for (const NetTypeCase& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(item->put_NetType(Bstr(c.value)), c.hr);
    if (FAILED(c.hr)) {
      EXPECT_EQ(TakeError().description, "Invalid net property");
    }
    EXPECT_EQ(Flag(item.Get(), &IServer::get_IsRemote), c.remote);
  }
  // The last case left the server local, so it is made remote again for the refusal and the save
  // below.
  ASSERT_EQ(item->put_NetType(Bstr("RPC")), S_OK);
  SHORT level = 0;
  EXPECT_EQ(item->get_DebugLevel(&level), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "Property not valid for a remote user (alpha) server");
  // A remote user server is written, and its programs are not this host's to start.
  ASSERT_EQ(servers_->Add(item.Get()), S_OK) << TakeError().description;
  // The spelling is stored as it was put, not changed to small letters. That matters because
  // IsRemote depends on it.
  EXPECT_EQ(zttest::Text(StoredUserServer("remote-host").net_type), "RPC");
  EXPECT_EQ(Log("127.0.0.1", "lambda"), std::vector<std::string>{});
}

// The host has no roles here. Writing a user server's field and reading one of its settings are
// both refused with the same text.
TEST_F(ServersTest, ACommentNeedsTheUserRole) {
  ComPtr<IServer> item = Item("plain");
  EXPECT_EQ(item->put_Comment(Bstr("x")), E_ACCESSDENIED);
  ErrorReport error = TakeError();
  EXPECT_EQ(error.description, "Property only valid if user (alpha) server");
  EXPECT_EQ(error.source, "Server");
  LONG count = 0;
  EXPECT_EQ(item->get_DispatchCount(&count), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "Property only valid if user (alpha) server");
}

// A child collection's getter and the text expected while the server lacks the role that goes with
// it.
struct ChildCase {
  const char* what;
  HRESULT (*get)(IServer*);
  const char* refusal;
};

// The getters differ in the interface they return, so their member pointers have different types
// and could not share a table. Taking the getter as a template argument gives every instance the
// same plain function type. The child is released on return, as only the HRESULT is wanted.
template <class I, HRESULT (IServer::*Get)(I**)>
HRESULT GetChild(IServer* item) {
  ComPtr<I> child;
  return (item->*Get)(child.Put());
}

// The refusal has two stages. Without the role the text names the missing role; with the role put
// but not yet saved it becomes kMustAdd. The same item goes through both stages, so the first loop
// must run before the puts.
TEST_F(ServersTest, ChildCollectionsNeedTheirRoleSavedFirst) {
  const ChildCase cases[] = {
      {"Printers", &GetChild<IPrinters, &IServer::get_Printers>, "This is not a printer server"},
      {"Users", &GetChild<IUsers, &IServer::get_Users>, "This is not a user server"},
      {"Devices", &GetChild<IDevices, &IServer::get_Devices>, "This is not a theta server"},
  };
  ComPtr<IServer> item = Item("children");
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.get(item.Get()), E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, c.refusal);
  }
  for (auto put : {&IServer::put_IsPrinterServer, &IServer::put_IsUserServer, &IServer::put_IsDeviceServer})
    ASSERT_EQ((item.Get()->*put)(TRUE), S_OK);
  for (const ChildCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.get(item.Get()), E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, kMustAdd);
  }
}

// The host has a saved printer role and a device role that was only put. Remove refuses the whole
// request, and the printer role is still stored afterwards, so no part of the server has been
// deleted by then.
TEST_F(ServersTest, DeletingAServerWithARoleNeverSavedFailsWithTheSavedRoleText) {
  SeedRoles(zttest::kSecondHost, Roles{false, false, true});
  ComPtr<IServer> item = Item(zttest::kSecondHost);
  ASSERT_EQ(item->put_IsDeviceServer(TRUE), S_OK);
  EXPECT_EQ(servers_->Remove(item.Get()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kMustAdd);
  EXPECT_EQ(StoredRoles(zttest::kSecondHost), (Roles{false, false, true}));
}

// A server that was never saved has no record to delete, so Remove succeeds although a role was
// put. The master's whole log is compared, not just one program's lines, to show that it was asked
// to change nothing.
TEST_F(ServersTest, DeletingANewServerCallsNothing) {
  ComPtr<IServer> item = Item("never-saved");
  ASSERT_EQ(item->put_IsUserServer(TRUE), S_OK);
  EXPECT_EQ(servers_->Remove(item.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Log(zttest::kHost), std::vector<std::string>{});
  EXPECT_EQ(servers_->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(servers_->Remove(nullptr), E_INVALIDARG);
}

// An RPC procedure number of the master to make fail, and the stub name that the error text must
// then give.
struct RefusalCase {
  uint32_t procedure;
  const char* stub;
};

// The master's boolean answers count: a refused put is a failure, and a
// failure part-way says what was already written.
TEST_F(ServersTest, ARefusedRolePutFailsAndNamesTheStepsAlreadyWritten) {
  const RefusalCase cases[] = {{27, "o_put_pi_1"}, {23, "o_put_theta_1"}};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.stub);
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin = {}; });
    ComPtr<IServer> item = Item(zttest::kSecondHost);
    // Both roles are put in each case, so the save has two writes to make and the refused one
    // decides how far it gets.
    ASSERT_EQ(item->put_IsPrinterServer(TRUE), S_OK);
    ASSERT_EQ(item->put_IsDeviceServer(TRUE), S_OK);
    server().SetFault("vovor", c.procedure, zttest::Fault::Refuse(0));
    EXPECT_EQ(servers_->Add(item.Get()), E_FAIL);
    ErrorReport error = TakeError();
    // Finding the text at position 0 with rfind is a test for a prefix. The rest of the
    // description is left open here because it differs between the two cases.
    EXPECT_EQ(error.description.rfind(std::string("The master refused ") + c.stub + " for the host 127.0.0.2", 0), 0u)
        << error.description;
    EXPECT_EQ(error.source, "Server");
    // The printer role is written before the device role. Refusing procedure 27 stops at the first
    // write, so nothing was done before it; refusing 23 comes after the printer role has been
    // written, and the text must say so.
    const bool pi_written = c.procedure != 27;
    EXPECT_EQ(error.description.find("Done before this: the printer server role was written.") != std::string::npos,
              pi_written)
        << error.description;
    EXPECT_EQ(Flag(item.Get(), &IServer::get_IsNew), TRUE) << "a failed save keeps the object as it was";
    EXPECT_EQ(Log(zttest::kSecondHost), std::vector<std::string>{}) << "no program starts";
    server().ClearFaults();
  }
}

// Both collections speak to the same master, yet a Server belongs to the collection object that
// handed it out. The empty log shows that the refusal comes before any change is asked for.
TEST_F(ServersTest, AServerOfAnotherCollectionIsRefused) {
  ComPtr<IServer> item = Item("owned");
  ComPtr<IAdministrator> other_root = LoggedOnRoot();
  ComPtr<IServers> other;
  ASSERT_EQ(other_root->get_Servers(other.Put()), S_OK);
  for (auto step : {&IServers::Add, &IServers::Remove}) {
    EXPECT_EQ((other.Get()->*step)(item.Get()), E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, "The Server object does not belong to this Servers collection");
  }
  EXPECT_EQ(Log(zttest::kHost), std::vector<std::string>{});
}

TEST_F(ServersTest, FailedListCallsReportTheProcedure) {
  // The last case fails the read of one host's device role, not a list. That read needs a host to
  // be made for, which this record supplies.
  SeedRoles("one", Roles{false, true, false});
  const RefusalCase cases[] = {{21, "o_get_alpha_ll_1"}, {25, "o_get_theta_ll_1"}, {29, "o_get_pi_ll_1"},
                               {24, "o_get_theta_1"}};
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.stub);
    server().SetFault("vovor", c.procedure, zttest::Fault::SystemError().Times(1));
    ComPtr<IServersView> view;
    HRESULT hr = servers_->get_CreateView(view.Put());
    // Bit 31, which marks an HRESULT as a failure, and bit 24 must both be set. The other bits are
    // left open, and hr is printed in hexadecimal when the test fails.
    const HRESULT rpc_bits = static_cast<HRESULT>(0x81000000u);
    EXPECT_EQ(hr & rpc_bits, rpc_bits) << std::hex << hr;
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description.rfind(std::string("The RPC call failed.\r\n") + c.stub, 0), 0u) << error.description;
    EXPECT_FALSE(view);
    server().ClearFaults();
  }
}

// A view reads its servers' role records ahead, together, list by list; a
// read that fails fails the view as that server's own load fails alone: the
// same HRESULT, text and source. Afterwards all is well.
TEST_F(ServersTest, ARoleReadMadeAheadThatFailsFailsTheViewAsTheServersOwnLoadWould) {
  for (const char* host : {"h1", "h2", "h3", "h4"}) SeedRoles(host, Roles{true, true, false});
  SeedRoles("p1", Roles{false, false, true});
  const struct {
    uint32_t procedure;
    int after;
  } cases[] = {{20, 0}, {20, 3}, {24, 1}, {28, 0}, {28, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.procedure << " after " << c.after);
    ComPtr<IServer> lone;
    ComPtr<IServersView> view;
    // The first call loads h1 alone and gives the failure to compare with; the second builds the
    // whole view, whose failure must match it.
    ExpectViewFailsAsLoneLoad(
        c.procedure, c.after, [&] { return servers_->get_Item(Bstr("h1"), lone.Put()); },
        [&] { return servers_->get_CreateView(view.Put()); });
    // The five are h1 to h4 and p1. The seeds stay in place through all the cases, so a full view
    // after each failure shows that nothing of the failure remains.
    EXPECT_EQ(ViewItems().size(), 5u);
  }
}

// COM lets a client create these classes directly, but such an object has no collection or root
// behind it. Its methods must answer with the text that names the proper way to get one.
TEST_F(ServersTest, ObjectsNotHandedOverRefuseWithTheirMessage) {
  const struct {
    const char* prog_id;
    const char* text;
  } cases[] = {
      {"ZentraAX.Servers", "The only way to get a Servers object is the\r\nAdministrator.Servers property"},
      {"ZentraAX.Server", "The only way to get a Server object is the\r\nServers.Item property"},
      {"ZentraAX.ServersView", "The only way to get a ServersView object is the\r\nServers.CreateView property"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prog_id);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(zt::com::AnsiToWide(c.prog_id).c_str(), &clsid), S_OK);
    ComPtr<IDispatch> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
    ComPtr<IServers> servers;
    ComPtr<IServer> item;
    ComPtr<IServersView> view;
    // Starts as a failure that is not the expected one, so an object supporting none of the three
    // interfaces fails the check after the chain.
    HRESULT hr = E_FAIL;
    if (SUCCEEDED(object.As(&servers))) {
      hr = servers->get_Item(Bstr("x"), item.Put());
    } else if (SUCCEEDED(object.As(&item))) {
      EXPECT_EQ(item->Start(), E_ACCESSDENIED);
      EXPECT_EQ(TakeError().description, c.text);
      Bstr name;
      hr = item->get_HostName(name.Out());
    } else if (SUCCEEDED(object.As(&view))) {
      hr = view->get_GetFirst(item.Put());
    }
    EXPECT_EQ(hr, E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, c.text);
  }
}

// The cached collection is compared by pointer, so a second get_Servers must return the very same
// object.
TEST_F(ServersTest, TheRootCachesItsServersAndAViewAcceptsAnOuterObject) {
  ComPtr<IServers> again;
  ASSERT_EQ(root_->get_Servers(again.Put()), S_OK);
  EXPECT_EQ(again.Get(), servers_.Get());
  ComPtr<IUnknown> inner;
  // COM requires IID_IUnknown when an outer object is given, so both calls ask for it. ServersView
  // accepts the outer object, while Server refuses with CLASS_E_NOAGGREGATION.
  EXPECT_EQ(CoCreateInstance(CLSID_ServersView, root_.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown, inner.PutVoid()),
            S_OK);
  EXPECT_EQ(CoCreateInstance(CLSID_Server, root_.Get(), CLSCTX_INPROC_SERVER, IID_IUnknown, inner.PutVoid()),
            CLASS_E_NOAGGREGATION);
}

// The inner block bounds the lifetime of the view's items and the single item, so the module can
// be asked once while they live and once after they are gone.
TEST_F(ServersTest, ReleasingEveryObjectLeavesNothingAlive) {
  SeedRoles(zttest::kSecondHost, Roles{true, true, true});
  {
    std::vector<ComPtr<IServer>> items = ViewItems();
    ASSERT_EQ(items.size(), 1u);
    ComPtr<IServer> item = Item(zttest::kSecondHost);
    // The fixture holds these two until the test ends, so they must be dropped by hand, or the
    // module could not report itself free after the block. Dropping them while the item is alive
    // also tests that the item keeps working without them.
    root_.Reset();
    servers_.Reset();
    // A server keeps its root and its collection.
    Bstr name;
    EXPECT_EQ(item->get_HostName(name.Out()), S_OK) << TakeError().description;
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zt::admin::testing
