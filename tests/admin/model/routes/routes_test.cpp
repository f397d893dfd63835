// Routes, Route and RoutesView over real RPC: the procedures, kinds and
// field widths of each compatibility level as the master saw them, the
// refusals and statuses of the master, and a view walked both ways.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/admin/model/routes/routes_fixture.h"

namespace zt::admin::testing {
namespace {

using Strings = std::vector<std::string>;

// One row holds what a pass of Item, Add, CreateView and Remove must leave at the master. requests
// is empty for level 4, whose procedures 38 to 41 record nothing there.
struct LevelCase {
  int level;
  uint32_t get, put, list, del;  // the procedures used
  Strings requests;              // the versioned calls, kind and trailing number
  const char* extension;         // what 15 digits leave
};

// Each pass makes five calls: Item reads, Add writes, CreateView lists and then reads the one
// listed route, Remove deletes. The delete goes out as kind 0 even at level 7, where the other
// calls use kind 1.
TEST_F(RoutesTest, EachLevelUsesItsProceduresKindAndExtensionWidth) {
  const LevelCase cases[] = {
      {4, 39, 38, 40, 41, {}, "1234567890"},
      {6, 92, 91, 93, 110, {"get kind 0", "put kind 0", "list kind 0", "get kind 0", "del kind 0"}, "1234567890"},
      {7, 92, 91, 93, 110,
       {"get kind 1 number 1", "put kind 1", "list kind 1 number 0", "get kind 1 number 1", "del kind 0"},
       "123456789012345"},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.level);
    LogOnAt(c.level);
    // Calls and requests pile up over the rounds, so they are cleared after the logon. The routes
    // themselves stay, which is why each round has to remove "front" for the next one to find it
    // new.
    ClearCalls();
    ComPtr<IRoute> route = Item("front");
    ASSERT_TRUE(route);
    EXPECT_EQ(IsNew(route.Get()), TRUE);
    ASSERT_EQ(route->put_MatchExtension(Bstr("123456789012345")), S_OK);
    // These 23 characters are cut to 20 at each level, losing the last three digits; the comment
    // below is cut to 30. Only the extension's width depends on the level.
    ASSERT_EQ(route->put_MatchTSI(Bstr("+49 30 1234567890123456")), S_OK);
    ASSERT_EQ(route->put_Comment(Bstr("the front desk, all day and all night")), S_OK);
    // The cut shows before Add, so a caller can already see what will be stored.
    EXPECT_EQ(Get(route.Get(), &IRoute::get_MatchExtension), c.extension);
    ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
    EXPECT_EQ(IsNew(route.Get()), FALSE);

    const ts_a_route_v1 stored = Stored("front");
    EXPECT_EQ(zttest::Text(stored.extension), c.extension);
    EXPECT_EQ(zttest::Text(stored.tsi), "+49 30 1234567890123");
    EXPECT_EQ(zttest::Text(stored.comment), "the front desk, all day and al");

    ComPtr<IRoutesView> view;
    ASSERT_EQ(routes_->get_CreateView(view.Put()), S_OK) << TakeError().description;
    ComPtr<IRoute> listed;
    ASSERT_EQ(view->get_GetFirst(listed.Put()), S_OK);
    ASSERT_TRUE(listed);
    EXPECT_EQ(Get(listed.Get(), &IRoute::get_MatchExtension), c.extension);
    // The object from the view is removed, not the one that was added, so a listed route must be
    // complete enough to delete by. It counts as new again afterwards.
    ASSERT_EQ(routes_->Remove(listed.Get()), S_OK) << TakeError().description;
    EXPECT_FALSE(OnMaster("front"));
    EXPECT_EQ(IsNew(listed.Get()), TRUE);

    for (uint32_t procedure : {c.get, c.put, c.list, c.del}) EXPECT_GE(Calls("vovor", procedure), 1) << procedure;
    // One read is for Item and one for the listed route; Add and Remove read nothing.
    EXPECT_EQ(Calls("vovor", c.get), 2);
    // The procedures of both generations are checked, so a level 4 round that touched 91, 92, 93
    // or 110 would fail here.
    for (uint32_t other : {38u, 39u, 40u, 41u, 91u, 92u, 93u, 110u}) {
      if (other != c.get && other != c.put && other != c.list && other != c.del) {
        EXPECT_EQ(Calls("vovor", other), 0) << other;
      }
    }
    // The order counts as well as the content: the list must come before the read of the listed
    // route.
    EXPECT_EQ(Requests(), c.requests);
  }
}

TEST_F(RoutesTest, TheKeyIsCutToTenAndAnUnknownNameGivesANewRoute) {
  LogOnAt(7);
  SeedRoute("ABCDEFGHIJ", "4711");
  // Twelve characters are cut to ABCDEFGHIJ before the lookup, so the seeded route is found.
  ComPtr<IRoute> route = Item("ABCDEFGHIJKL");
  EXPECT_EQ(IsNew(route.Get()), FALSE);
  EXPECT_EQ(Get(route.Get(), &IRoute::get_MatchExtension), "4711");
  // An unknown name is no error: the new route carries the cut key, NOSUCHROUT, as its name.
  route = Item("NOSUCHROUTE_");
  EXPECT_EQ(IsNew(route.Get()), TRUE);
  EXPECT_EQ(Get(route.Get(), &IRoute::get_RouteName), "NOSUCHROUT");
  EXPECT_EQ(Get(route.Get(), &IRoute::get_MatchExtension), "");

  ComPtr<IRoute> none;
  // An empty key is refused instead of giving a new route without a name.
  EXPECT_EQ(routes_->get_Item(Bstr(""), none.Put()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Key is too short");
}

TEST_F(RoutesTest, PollPropertiesNeedLevelFive) {
  LogOnAt(4);
  ComPtr<IRoute> route = Item("old");
  LONG document = 0;
  EXPECT_EQ(route->get_PollDocument(&document), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "This property is not supported on your server version");
  EXPECT_EQ(route->put_PollDocument(5), E_ACCESSDENIED);
  ComPtr<IServer> poll;
  EXPECT_EQ(route->get_PollServer(poll.Put()), E_ACCESSDENIED);
  // The same server is accepted at level 6 below, so this refusal comes from the level and not
  // from the server.
  EXPECT_EQ(route->putref_PollServer(ServerItem(zttest::kSecondHost).Get()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "This property is not supported on your server version");

  LogOnAt(6);
  // The logon replaced routes_, so the route has to be fetched again from the new root.
  route = Item("poll");
  // A negative number shows that the sign survives the way to the master and back.
  ASSERT_EQ(route->put_PollDocument(-4711), S_OK);
  ASSERT_EQ(route->putref_PollServer(ServerItem(zttest::kSecondHost).Get()), S_OK) << TakeError().description;
  ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Stored("poll").poll_document, -4711);
  EXPECT_EQ(zttest::Text(Stored("poll").poll_server), zttest::kSecondHost);
  route = Item("poll");
  ASSERT_EQ(route->get_PollDocument(&document), S_OK);
  EXPECT_EQ(document, -4711);
}

// Serves the store and the delete tables alike; text is the whole error description, line break
// included.
struct RefusalCase {
  int level;
  uint32_t procedure;
  const char* text;
};

TEST_F(RoutesTest, AStoreTheMasterRefusesFailsWithItsText) {
  const RefusalCase cases[] = {
      {4, 38, "Can not store the route.\r\nThere may be a conflict with a existing route"},
      {6, 91, "Can not store the route.\r\nEC_3"},
      {7, 91, "Can not store the route.\r\nEC_3"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.level);
    LogOnAt(c.level);
    // The fault waits for the store procedure, so the read made by Item passes and Add meets the
    // refusal. Levels 6 and 7 show the status 3 as EC_3, while level 4 has a fixed text without a
    // number.
    server().SetFault("vovor", c.procedure, zttest::Fault::Refuse(3).Times(1));
    ComPtr<IRoute> route = Item("refused");
    EXPECT_EQ(routes_->Add(route.Get()), E_INVALIDARG);
    EXPECT_EQ(TakeError().description, c.text);
    // A failed store must not mark the route as saved.
    EXPECT_EQ(IsNew(route.Get()), TRUE);
    EXPECT_FALSE(OnMaster("refused"));
  }
}

// A status or flag the master answers is never taken for success.
TEST_F(RoutesTest, AReadListOrDeleteTheMasterRefusesFails) {
  const RefusalCase deletes[] = {
      {4, 41, "The master did not delete the route kept"},
      {6, 110, "Can not delete the route kept.\r\nEC_9"},
  };
  for (const RefusalCase& c : deletes) {
    SCOPED_TRACE(c.level);
    LogOnAt(c.level);
    // The refused delete leaves this record on the master, so the level 7 read further down is for
    // a route that exists.
    SeedRoute("kept");
    ComPtr<IRoute> route = Item("kept");
    server().SetFault("vovor", c.procedure, zttest::Fault::Refuse(9).Times(1));
    // A refused delete is E_FAIL, unlike a refused store, which is E_INVALIDARG.
    EXPECT_EQ(routes_->Remove(route.Get()), E_FAIL);
    EXPECT_EQ(TakeError().description, c.text);
    EXPECT_EQ(IsNew(route.Get()), FALSE) << "the route is still there";
    EXPECT_TRUE(OnMaster("kept"));
  }

  LogOnAt(7);
  // A refused read must not pass for an unknown name, which would return S_OK and a new, empty
  // route.
  server().SetFault("vovor", 92, zttest::Fault::Refuse(9).Times(1));
  ComPtr<IRoute> route;
  EXPECT_EQ(routes_->get_Item(Bstr("kept"), route.Put()), E_FAIL);
  EXPECT_EQ(TakeError().description, "Can not read the route kept.\r\nEC_9");
  EXPECT_FALSE(route);

  // A refused list fails as a whole; an empty view would look like a master without routes.
  server().SetFault("vovor", 93, zttest::Fault::Refuse(9).Times(1));
  ComPtr<IRoutesView> view;
  EXPECT_EQ(routes_->get_CreateView(view.Put()), E_FAIL);
  EXPECT_EQ(TakeError().description, "Can not read the routes.\r\nEC_9");
}

TEST_F(RoutesTest, ARouteIsReadInTheKindTheMasterAnswers) {
  LogOnAt(6);
  SeedRoute("wide", "123456789012345", "+49 30 99", zttest::kSecondHost, "anna", "sales");
  // At level 6 the client asks for kind 0, but the master now answers with kind 1. The 15 digits
  // must survive, although kind 0 would keep only ten.
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.route_answer_kind = 1; });
  ComPtr<IRoute> route = Item("wide");
  EXPECT_EQ(IsNew(route.Get()), FALSE);
  EXPECT_EQ(Get(route.Get(), &IRoute::get_MatchExtension), "123456789012345");
  EXPECT_EQ(Get(route.Get(), &IRoute::get_MatchTSI), "+49 30 99");
  // Only the comment changes; the extension, user and group must come back from the save as they
  // were read.
  ASSERT_EQ(route->put_Comment(Bstr("changed")), S_OK);
  ASSERT_EQ(routes_->Add(route.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(Requests().back(), "put kind 1") << "stored in the kind it came in";
  const ts_a_route_v1 stored = Stored("wide");
  EXPECT_EQ(zttest::Text(stored.extension), "123456789012345");
  EXPECT_EQ(zttest::Text(stored.user_name), "anna");
  EXPECT_EQ(zttest::Text(stored.group_name), "sales");
  EXPECT_EQ(zttest::Text(stored.comment), "changed");
}

TEST_F(RoutesTest, RemovingANewRouteCallsNothing) {
  LogOnAt(7);
  ComPtr<IRoute> route = Item("fresh");
  // Item has already called the master, so the count starts after it.
  ClearCalls();
  // The master has no such route, so removing it succeeds without a call.
  EXPECT_EQ(routes_->Remove(route.Get()), S_OK);
  EXPECT_EQ(IsNew(route.Get()), TRUE);
  EXPECT_EQ(Calls("vovor", 110), 0);
  EXPECT_EQ(routes_->Remove(nullptr), E_INVALIDARG);
  EXPECT_EQ(routes_->Add(nullptr), E_INVALIDARG);
}

TEST_F(RoutesTest, AViewOverFortyRoutesWalksBothWays) {
  LogOnAt(7);
  Strings names;
  for (int i = 0; i < 40; ++i) {
    // Room for the ten characters a route name may have and the terminator.
    char name[11];
    // The leading zero makes text order equal number order, route09 before route10, so names can
    // be compared with the walk directly.
    std::snprintf(name, sizeof name, "route%02d", i);
    names.push_back(name);
    // The extension follows from the index, route07 with 107, which ties each route's data to its
    // name.
    SeedRoute(name, std::to_string(100 + i));
  }
  ClearCalls();
  ComPtr<IRoutesView> view;
  ASSERT_EQ(routes_->get_CreateView(view.Put()), S_OK) << TakeError().description;
  EXPECT_EQ(Calls("vovor", 93), 1);
  EXPECT_EQ(Calls("vovor", 92), 40) << "every route is read by its own Load";

  Strings forward, backward;
  ComPtr<IRoute> route;
  ASSERT_EQ(view->get_GetFirst(route.Put()), S_OK);
  // The end of the walk is S_OK with a null route, not an error.
  while (route) {
    forward.push_back(Get(route.Get(), &IRoute::get_RouteName));
    // The name was pushed just above, so the index is size - 1: the first route gives 100 + 1 - 1
    // = 100.
    EXPECT_EQ(Get(route.Get(), &IRoute::get_MatchExtension), std::to_string(100 + forward.size() - 1));
    ASSERT_EQ(view->get_GetNext(route.Put()), S_OK);
  }
  ASSERT_EQ(view->get_GetLast(route.Put()), S_OK);
  while (route) {
    // Inserting at the front turns the backward walk round, so both lists compare with names.
    backward.insert(backward.begin(), Get(route.Get(), &IRoute::get_RouteName));
    ASSERT_EQ(view->get_GetPrevious(route.Put()), S_OK);
  }
  EXPECT_EQ(forward, names);
  EXPECT_EQ(backward, names);

  ComPtr<IRoutesView> copy;
  // The original has walked off its front by now; the copy must still find the last route.
  ASSERT_EQ(view->Clone(copy.Put()), S_OK);
  ASSERT_EQ(copy->get_GetLast(route.Put()), S_OK);
  EXPECT_EQ(Get(route.Get(), &IRoute::get_RouteName), "route39");
}

TEST_F(RoutesTest, RoutesOfTheOldMasterAreListed) {
  LogOnAt(4);
  SeedRoute("a1", "11");
  SeedRoute("b2", "22");
  ComPtr<IRoutesView> view;
  ASSERT_EQ(routes_->get_CreateView(view.Put()), S_OK) << TakeError().description;
  Strings names;
  ComPtr<IRoute> route;
  ASSERT_EQ(view->get_GetFirst(route.Put()), S_OK);
  while (route) {
    names.push_back(Get(route.Get(), &IRoute::get_RouteName) + "=" + Get(route.Get(), &IRoute::get_MatchExtension));
    ASSERT_EQ(view->get_GetNext(route.Put()), S_OK);
  }
  EXPECT_EQ(names, (Strings{"a1=11", "b2=22"}));
  EXPECT_EQ(Calls("vovor", 40), 1);
  // One read for each of the two listed routes, through the unversioned procedure.
  EXPECT_EQ(Calls("vovor", 39), 2);
}

// The administration program binds by these DISPIDs; a late-bound caller
// reaches the same members.
TEST_F(RoutesTest, RouteMembersAnswerThroughIDispatchByTheirDispids) {
  LogOnAt(7);
  ComPtr<IRoute> route = Item("late");
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(route->QueryInterface(IID_IDispatch, dispatch.PutVoid()), S_OK);
  struct Name {
    const char16_t* name;
    DISPID id;
  };
  for (const Name& n : {Name{u"Load", 1}, Name{u"Delete", 3}, Name{u"RouteName", 4}, Name{u"MatchExtension", 6},
                        Name{u"User", 8}, Name{u"IsNew", 10}, Name{u"PollServer", 11}, Name{u"PollDocument", 12}}) {
    // GetIDsOfNames takes pointers to non-const text, hence the cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(n.name)};
    DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, n.id);
  }
  Bstr extension("0815");
  // From here on the members are reached by number alone: 6 is MatchExtension, 12 PollDocument and
  // 10 IsNew.
  EXPECT_EQ(Invoke(route.Get(), 6, DISPATCH_PROPERTYPUT, {zt::admin::testing::Text(extension)}), S_OK);
  EXPECT_EQ(Invoke(route.Get(), 12, DISPATCH_PROPERTYPUT, {zt::admin::testing::Long(77)}), S_OK);
  VARIANT value;
  VariantInit(&value);
  ASSERT_EQ(Invoke(route.Get(), 6, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  ASSERT_EQ(value.vt, VT_BSTR);
  EXPECT_EQ(zt::com::BstrToAnsi(value.bstrVal), "0815");
  // The caller owns the returned BSTR and must free it before the variant is used again.
  VariantClear(&value);
  ASSERT_EQ(Invoke(route.Get(), 12, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  EXPECT_EQ(value.lVal, 77);
  ASSERT_EQ(Invoke(route.Get(), 10, DISPATCH_PROPERTYGET, {}, &value), S_OK);
  // IsNew is a LONG holding TRUE, which is 1, and not VARIANT_TRUE, which is -1.
  EXPECT_EQ(value.lVal, TRUE);
}

// Each text names the property that does hand the object out: Administrator.Routes for Route and
// Routes, Routes.CreateView for the view.
TEST_F(RoutesTest, ObjectsMadeDirectlyAreRefused) {
  ExpectRefusalOfDirectObject(CLSID_Route, 4, "The only way to get a Route object is the\r\nAdministrator.Routes property");
  ExpectRefusalOfDirectObject(CLSID_Routes, 5,
                              "The only way to get a Routes object is the\r\nAdministrator.Routes property");
  ExpectRefusalOfDirectObject(CLSID_RoutesView, 2,
                              "The only way to get a RoutesView object is the\r\nRoutes.CreateView property");
}

}  // namespace
}  // namespace zt::admin::testing
