// Groups, Group and GroupsView over real RPC to the test server's master,
// used through their interfaces only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "admin/model/interfaces/member_interfaces.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {
namespace {

// Changes go in through groups_ and are checked in the test server's own state, so a test sees
// what reached the master and not merely what an object remembers.
class GroupsTest : public ModelTest {
 protected:
  // The fatal checks stop SetUp at the first failure, and gtest then skips the test body, so the
  // tests use root_ and groups_ without checking them again.
  void SetUp() override {
    ModelTest::SetUp();
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
    groups_ = GroupsOf(root_.Get());
    ASSERT_TRUE(groups_);
  }

  // Groups on the master, seeded directly.
  void Seed(int count) {
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      for (int i = 0; i < count; ++i) {
        // The number is padded to three digits, 7 giving "g007", so up to 999 the order of the
        // names as text is also their numeric order. The tests that expect g000 first and g039
        // last rest on this.
        char name[16];
        std::snprintf(name, sizeof name, "g%03d", i);
        ts_o_group g{};
        zttest::SetText(g.name, name);
        zttest::SetText(g.comment, std::string("comment ") + name);
        h.admin.master.groups[name] = g;
      }
    });
  }
  // Reads the host's own map, so it counts groups that were really stored, whatever the client's
  // objects say.
  size_t StoredCount() {
    return server().ReadHost<size_t>(zttest::kHost, [](zttest::HostState& h) { return h.admin.master.groups.size(); });
  }
  // "<missing>" tells a group that is not on the master from one whose comment is empty.
  std::string StoredComment(const std::string& name) {
    return server().ReadHost<std::string>(zttest::kHost, [&](zttest::HostState& h) {
      auto it = h.admin.master.groups.find(name);
      return it == h.admin.master.groups.end() ? std::string("<missing>") : zttest::Text(it->second.comment);
    });
  }

  // An unknown name is no error: get_Item answers S_OK with a new, unsaved group, and IsNew tells
  // the two cases apart. TakeError stands in the failure message, which gtest evaluates only when
  // the check fails, so a passing call leaves the error alone.
  ComPtr<IGroup> Item(const char* key) {
    ComPtr<IGroup> group;
    EXPECT_EQ(groups_->get_Item(Bstr(key), group.Put()), S_OK) << TakeError().description;
    return group;
  }
  static std::string NameOf(IGroup* group) {
    Bstr name;
    EXPECT_EQ(group->get_GroupName(name.Out()), S_OK);
    return name.Text();
  }
  static LONG IsNew(IGroup* group) {
    // -1 is neither TRUE nor FALSE, so a getter that writes nothing fails whichever value the test
    // expects.
    LONG is_new = -1;
    EXPECT_EQ(group->get_IsNew(&is_new), S_OK);
    return is_new;
  }

  ComPtr<IAdministrator> root_;
  ComPtr<IGroups> groups_;
};

// Follows one group through its whole life: new, saved, fetched again, saved over and removed.
// After each step both the object's IsNew and the master's record are checked, since either could
// be right without the other.
TEST_F(GroupsTest, AddsChangesAndRemovesAGroup) {
  ComPtr<IGroup> group = Item("sales");
  ASSERT_TRUE(group);
  EXPECT_EQ(IsNew(group.Get()), TRUE);
  EXPECT_EQ(NameOf(group.Get()), "sales");
  EXPECT_EQ(group->put_Comment(Bstr("The sales team")), S_OK);
  EXPECT_EQ(StoredCount(), 0u);  // nothing reaches the master before Add
  EXPECT_EQ(groups_->Add(group.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(IsNew(group.Get()), FALSE);
  EXPECT_EQ(StoredComment("sales"), "The sales team");

  // Fetching the name again must give a saved group with the comment already in it, which shows
  // that Item loads the record from the master.
  ComPtr<IGroup> again = Item("sales");
  EXPECT_EQ(IsNew(again.Get()), FALSE);
  Bstr comment;
  EXPECT_EQ(again->get_Comment(comment.Out()), S_OK);
  EXPECT_EQ(comment.Text(), "The sales team");
  // Forty characters go in and thirty are stored. The surplus is cut silently: both put_Comment
  // and Add answer S_OK. The second Add also shows that adding a saved group overwrites its
  // record.
  EXPECT_EQ(again->put_Comment(Bstr(std::string(40, 'c'))), S_OK);
  EXPECT_EQ(groups_->Add(again.Get()), S_OK);
  EXPECT_EQ(StoredComment("sales"), std::string(30, 'c'));

  EXPECT_EQ(groups_->Remove(again.Get()), S_OK) << TakeError().description;
  // Removal turns the client's object back into a new one; it stays usable after its record is
  // gone.
  EXPECT_EQ(IsNew(again.Get()), TRUE);
  EXPECT_EQ(StoredComment("sales"), "<missing>");
}

// The last two fields serve opposite outcomes: name is compared only when hr is a success, text
// only when it is a failure.
struct KeyCase {
  const char* key;
  HRESULT hr;
  const char* name;
  const char* text;
};

// The twelve characters of "abcdefghijkl" come back as the ten of "abcdefghij", with S_OK and no
// error. One character is enough for a key, while an empty one is refused before a group is made.
TEST_F(GroupsTest, ItemTakesTheKeyCutToTenCharacters) {
  const KeyCase cases[] = {
      {"", E_INVALIDARG, "", "The Key is too short"},
      {"abcdefghijkl", S_OK, "abcdefghij", ""},
      {"x", S_OK, "x", ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.key);
    ComPtr<IGroup> group;
    EXPECT_EQ(groups_->get_Item(Bstr(c.key), group.Put()), c.hr);
    if (FAILED(c.hr)) {
      ErrorReport error = TakeError();
      EXPECT_EQ(error.description, c.text);
      EXPECT_EQ(error.source, "Groups");
      // A refused key must also leave the caller's pointer null, not just return a failure code.
      EXPECT_FALSE(group);
      continue;
    }
    EXPECT_EQ(NameOf(group.Get()), c.name);
  }
}

// A group that was not saved has nothing to delete on the master, so Remove succeeds without a
// request. The count of procedure 34 before and after proves it; the S_OK alone would not.
TEST_F(GroupsTest, DeletingANewGroupCallsNothing) {
  ComPtr<IGroup> group = Item("nobody");
  const int deletes = Calls("vovor", 34);
  EXPECT_EQ(groups_->Remove(group.Get()), S_OK);
  EXPECT_EQ(Calls("vovor", 34), deletes);
  EXPECT_EQ(groups_->Add(nullptr), E_INVALIDARG);
}

// A new group refuses to hand out its members until it is on the master. The same object works
// right after Add, with no need to fetch the group again.
TEST_F(GroupsTest, MembersOfANewGroupNeedItsAddFirst) {
  ComPtr<IGroup> group = Item("fresh");
  ComPtr<IMembers> members;
  EXPECT_EQ(group->get_Members(members.Put()), E_ACCESSDENIED);
  ErrorReport error = TakeError();
  EXPECT_EQ(error.description, "You must use the Groups.Add method before you can get the members");
  EXPECT_EQ(error.source, "Group");
  ASSERT_EQ(groups_->Add(group.Get()), S_OK);
  EXPECT_EQ(group->get_Members(members.Put()), S_OK) << TakeError().description;
  ComPtr<IMembers> again;
  EXPECT_EQ(group->get_Members(again.Put()), S_OK);
  // Comparing the pointers shows that the group hands out one Members object, not a new one for
  // each call.
  EXPECT_EQ(again.Get(), members.Get()) << "cached";
}

// Covers the cursor of a view at both ends, and that the view is a snapshot. Forty groups are
// seeded so that the walk is a long one.
TEST_F(GroupsTest, AViewWalksEveryGroupInTheMastersOrder) {
  Seed(40);
  ComPtr<IGroupsView> view;
  ASSERT_EQ(groups_->get_CreateView(view.Put()), S_OK) << TakeError().description;
  std::vector<std::string> names;
  ComPtr<IGroup> group;
  ASSERT_EQ(view->get_GetFirst(group.Put()), S_OK);
  // The end of the walk is a null group together with S_OK. The result code does not signal it, so
  // the loop has to test the pointer.
  while (group) {
    names.push_back(NameOf(group.Get()));
    ASSERT_EQ(view->get_GetNext(group.Put()), S_OK);
  }
  ASSERT_EQ(names.size(), 40u);
  EXPECT_EQ(names.front(), "g000");
  EXPECT_EQ(names.back(), "g039");
  // GetNext past the end leaves the cursor on the last entry.
  ASSERT_EQ(view->get_GetPrevious(group.Put()), S_OK);
  // Had the cursor moved beyond the end, GetPrevious would give g039 here; g038 shows that it
  // still stood on g039.
  EXPECT_EQ(NameOf(group.Get()), "g038");
  ASSERT_EQ(view->get_GetLast(group.Put()), S_OK);
  EXPECT_EQ(NameOf(group.Get()), "g039");
  // A view shows the groups as they were at its creation.
  ComPtr<IGroup> extra = Item("zzz");
  // "zzz" would follow g039 in the master's order, so a view that read the master again would
  // return it here instead of null.
  ASSERT_EQ(groups_->Add(extra.Get()), S_OK);
  ASSERT_EQ(view->get_GetNext(group.Put()), S_OK);
  EXPECT_FALSE(group);
}

// Having no groups is not an error for a view: the four moves answer S_OK and a null group, so
// callers must test the pointer before using it.
TEST_F(GroupsTest, AnEmptyViewAnswersNullEverywhere) {
  ComPtr<IGroupsView> view;
  ASSERT_EQ(groups_->get_CreateView(view.Put()), S_OK);
  using Move = HRESULT (IGroupsView::*)(IGroup**);
  for (Move move : {&IGroupsView::get_GetFirst, &IGroupsView::get_GetLast, &IGroupsView::get_GetNext,
                    &IGroupsView::get_GetPrevious}) {
    ComPtr<IGroup> group;
    // The raw pointer is taken first because ->* is the built-in operator for member pointers and
    // needs one.
    EXPECT_EQ((view.Get()->*move)(group.Put()), S_OK);
    EXPECT_FALSE(group);
  }
}

// Adds the enumerator helpers to the groups fixture. Names also releases what Next delivered, so a
// test passes its batches through it even when the names do not matter.
class EnumTest : public GroupsTest {
 protected:
  // get__NewEnum hands out a plain IUnknown, so the enumerator interface has to be queried from
  // it. The result is null if either step fails, which is why callers assert it before use.
  ComPtr<IEnumVARIANT> Enumerator() {
    ComPtr<IUnknown> unknown;
    EXPECT_EQ(groups_->get__NewEnum(unknown.Put()), S_OK) << TakeError().description;
    ComPtr<IEnumVARIANT> e;
    if (unknown) {
      EXPECT_EQ(unknown.As(&e), S_OK);
    }
    return e;
  }
  // Names of the items in the variants, which are cleared.
  static std::vector<std::string> Names(VARIANT* items, ULONG count) {
    std::vector<std::string> names;
    for (ULONG i = 0; i < count; ++i) {
      EXPECT_EQ(items[i].vt, VT_DISPATCH);
      ComPtr<IGroup> group;
      if (items[i].pdispVal) {
        // QueryInterface gives group a reference of its own, so the variant can be cleared below
        // while the name is already copied out.
        EXPECT_EQ(items[i].pdispVal->QueryInterface(IID_IGroup, group.PutVoid()), S_OK);
      }
      names.push_back(group ? NameOf(group.Get()) : "<null>");
      // The variant owns a reference to its group. Clearing it releases that reference and leaves
      // VT_EMPTY, so the same array can be handed to Next again without leaking objects.
      VariantClear(&items[i]);
    }
    return names;
  }
};

// With 35 groups, the first call for 32 is filled and answers S_OK. The next asks for 5, gets the
// remaining 3 and answers S_FALSE, so S_FALSE can come with items that the caller must still use
// and clear.
TEST_F(EnumTest, NextDeliversInBatchesAndSaysWhenItRanOut) {
  Seed(35);
  ComPtr<IEnumVARIANT> e = Enumerator();
  ASSERT_TRUE(e);
  VARIANT items[32];
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(32, items, &fetched), S_OK);
  EXPECT_EQ(fetched, 32u);
  EXPECT_EQ(Names(items, fetched).front(), "g000");
  EXPECT_EQ(e->Next(5, items, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 3u);
  EXPECT_EQ(Names(items, fetched), (std::vector<std::string>{"g032", "g033", "g034"}));
  // Names emptied this slot after the first batch, and the short second batch must not have put
  // anything beyond its three items.
  EXPECT_EQ(items[3].vt, VT_EMPTY);
  // The COM rules let the count pointer be null when one item is asked for. The enumerator is at
  // its end, so the answer is S_FALSE.
  EXPECT_EQ(e->Next(1, items, nullptr), S_FALSE);
  EXPECT_EQ(e->Reset(), S_OK);
  EXPECT_EQ(e->Next(1, items, &fetched), S_OK);
  EXPECT_EQ(Names(items, fetched), std::vector<std::string>{"g000"});
}

// Two items are read, so both enumerators stand before g002. The clone reads g002; the original,
// unmoved by that, skips g002 and g003 and reads g004. Nothing is left then, and Skip(1) answers
// S_FALSE.
TEST_F(EnumTest, SkipAndCloneContinueWhereTheEnumeratorStands) {
  Seed(5);
  ComPtr<IEnumVARIANT> e = Enumerator();
  ASSERT_TRUE(e);
  VARIANT items[2];
  ULONG fetched = 0;
  ASSERT_EQ(e->Next(2, items, &fetched), S_OK);
  // Called only to release the two groups; the names are dropped.
  Names(items, fetched);
  ComPtr<IEnumVARIANT> clone;
  ASSERT_EQ(e->Clone(clone.Put()), S_OK);
  ASSERT_EQ(clone->Next(1, items, &fetched), S_OK);
  EXPECT_EQ(Names(items, fetched), std::vector<std::string>{"g002"});
  EXPECT_EQ(e->Skip(2), S_OK);  // the original went on alone
  ASSERT_EQ(e->Next(1, items, &fetched), S_OK);
  EXPECT_EQ(Names(items, fetched), std::vector<std::string>{"g004"});
  EXPECT_EQ(e->Skip(1), S_FALSE);
  ComPtr<IUnknown> unknown;
  EXPECT_EQ(e->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
  ComPtr<IDispatch> dispatch;
  // The enumerator is no automation object: it refuses IDispatch and must leave the pointer null.
  EXPECT_EQ(e->QueryInterface(IID_IDispatch, dispatch.PutVoid()), E_NOINTERFACE);
  EXPECT_FALSE(dispatch);
}

// Script clients reach the enumerator through Invoke with DISPID_NEWENUM rather than through the
// interface slot, so this path is tested apart from get__NewEnum.
TEST_F(EnumTest, NewEnumWorksByItsDispid) {
  Seed(3);
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(Invoke(groups_.Get(), DISPID_NEWENUM, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  // The variant's members share one union, so punkVal may be used only once the type is known to
  // be VT_UNKNOWN.
  ASSERT_EQ(result.vt, VT_UNKNOWN);
  ComPtr<IEnumVARIANT> e;
  ASSERT_EQ(result.punkVal->QueryInterface(IID_IEnumVARIANT, e.PutVoid()), S_OK);
  // Releases the variant's reference; the enumerator lives on through the one that e took.
  VariantClear(&result);
  VARIANT items[4];
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(4, items, &fetched), S_FALSE);
  EXPECT_EQ(Names(items, fetched), (std::vector<std::string>{"g000", "g001", "g002"}));
}

// what picks the call to make and names the trace; the other three fields are the procedure to
// break and the stub and class the error must name.
struct RpcFailureCase {
  const char* what;
  uint32_t procedure;
  const char* stub;
  const char* source;
};

// Breaks one procedure at a time and checks the code, the text and the source of the error. Item,
// Add and Remove are called on the collection, yet the error names "Group"; only the view reports
// its own class.
TEST_F(GroupsTest, FailedCallsReportTheProcedureAndTheClass) {
  Seed(2);
  const RpcFailureCase cases[] = {
      {"Item", 32, "o_get_group_1", "Group"},
      {"Add", 31, "o_put_group_1", "Group"},
      {"Remove", 34, "o_del_group_1", "Group"},
      {"CreateView", 33, "o_get_group_ll_1", "GroupsView"},
  };
  for (const RpcFailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ComPtr<IGroup> saved = Item("g001");  // before the fault, so only the member under test fails
    ASSERT_TRUE(saved);
    server().SetFault("vovor", c.procedure, zttest::Fault::SystemError().Times(1));
    // E_UNEXPECTED, 0x8000FFFF, lacks the 0x01000000 bit tested below, so a call that was not made
    // could not pass.
    HRESULT hr = E_UNEXPECTED;
    ComPtr<IGroup> group;
    ComPtr<IGroupsView> view;
    const std::string what = c.what;
    if (what == "Item")
      hr = groups_->get_Item(Bstr("g000"), group.Put());
    else if (what == "Add")
      hr = groups_->Add(saved.Get());
    else if (what == "Remove")
      hr = groups_->Remove(saved.Get());
    else
      hr = groups_->get_CreateView(view.Put());
    const HRESULT rpc_bits = static_cast<HRESULT>(0x81000000u);
    // Only these two bits are compared: the failure bit and the one below the top seven. The rest
    // of the code may vary with the RPC error.
    EXPECT_EQ(hr & rpc_bits, rpc_bits) << std::hex << hr;
    ErrorReport error = TakeError();
    // rfind with position 0 matches at the start only, so this is a prefix test; whatever follows
    // the stub's name is left open.
    EXPECT_EQ(error.description.rfind(std::string("The RPC call failed.\r\n") + c.stub, 0), 0u)
        << error.description;
    EXPECT_EQ(error.source, c.source);
    EXPECT_FALSE(group);
    EXPECT_FALSE(view);
    // Drops a fault that was not used up, which would otherwise hit the Item call at the start of
    // the next case.
    server().ClearFaults();
  }
  EXPECT_EQ(StoredComment("g001"), "comment g001") << "nothing was lost";
}

// A Group can be created by its ProgID, but it is then tied to no collection. Add and Remove must
// refuse it without sending a request, which the two call counts prove.
TEST_F(GroupsTest, AGroupNotHandedOverIsNeitherSavedNorDeleted) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"ZentraAX.Group", &clsid), S_OK);
  ComPtr<IGroup> stray;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IGroup, stray.PutVoid()), S_OK);
  const int puts = Calls("vovor", 31);
  const int deletes = Calls("vovor", 34);
  using Step = HRESULT (IGroups::*)(IGroup*);
  for (Step step : {&IGroups::Add, &IGroups::Remove}) {
    EXPECT_EQ((groups_.Get()->*step)(stray.Get()), E_ACCESSDENIED);
    ErrorReport error = TakeError();
    EXPECT_EQ(error.description, "Object of class Group must be connected.");
    EXPECT_EQ(error.source, "Group");
  }
  EXPECT_EQ(Calls("vovor", 31), puts);
  EXPECT_EQ(Calls("vovor", 34), deletes);
  EXPECT_EQ(StoredCount(), 0u);
}

struct RefusalCase {
  const char* prog_id;
  const char* text;
};

// Creating these objects by ProgID succeeds; the refusal comes with the first use. Each message
// names the property that hands the object out.
TEST_F(GroupsTest, ObjectsNotHandedOverRefuseWithTheirMessage) {
  const RefusalCase cases[] = {
      {"ZentraAX.Groups", "The only way to get a Groups object is the\r\nAdministrator.Groups property"},
      {"ZentraAX.Group", "The only way to get a Group object is the\r\nAdministrator.Groups property"},
      {"ZentraAX.GroupsView", "The only way to get a GroupsView object is the\r\nGroups.CreateView property"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.prog_id);
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(zt::com::AnsiToWide(c.prog_id).c_str(), &clsid), S_OK);
    ComPtr<IDispatch> object;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.PutVoid()), S_OK);
    // The first public member of each: Item, GroupName, GetFirst.
    ComPtr<IGroups> groups;
    ComPtr<IGroup> group;
    ComPtr<IGroupsView> view;
    // Stays E_FAIL if the object has none of the three interfaces, so the check below fails
    // instead of passing unnoticed.
    HRESULT hr = E_FAIL;
    // The interface the object answers to decides which member is called, so one loop serves the
    // three classes.
    if (SUCCEEDED(object.As(&groups))) {
      hr = groups->get_Item(Bstr("x"), group.Put());
    } else if (SUCCEEDED(object.As(&group))) {
      Bstr name;
      hr = group->get_GroupName(name.Out());
    } else if (SUCCEEDED(object.As(&view))) {
      hr = view->get_GetFirst(group.Put());
    }
    EXPECT_EQ(hr, E_ACCESSDENIED);
    EXPECT_EQ(TakeError().description, c.text);
  }
}

// Holding the collection does not keep the log-on: once the root is released, Item and CreateView
// both refuse. No group is seeded, and the error speaks of the log-on, not of the key.
TEST_F(GroupsTest, ACachedCollectionOutlivingItsRootAnswersNotLoggedOn) {
  ComPtr<IGroup> group;
  root_.Reset();  // the client keeps only the collection
  EXPECT_EQ(groups_->get_Item(Bstr("g1"), group.Put()), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, "You are not logged on");
  ComPtr<IGroupsView> view;
  EXPECT_EQ(groups_->get_CreateView(view.Put()), E_ACCESSDENIED);
}

TEST_F(GroupsTest, TheRootCachesItsCollectionUntilLogOff) {
  ComPtr<IGroups> again = GroupsOf(root_.Get());
  EXPECT_EQ(again.Get(), groups_.Get());
  ASSERT_EQ(root_->LogOff(), S_OK);
  ASSERT_EQ(root_->put_Password(Bstr(kPassword)), S_OK);
  ASSERT_EQ(root_->LogOn(), S_OK);
  ComPtr<IGroups> fresh = GroupsOf(root_.Get());
  // groups_ still holds the old collection, so its memory cannot have been reused and a different
  // pointer really means a new object.
  EXPECT_NE(fresh.Get(), groups_.Get());
}

// The inner block ends the life of the enumerator and its groups before the count is taken.
// CanUnloadNow then turns to S_OK only with the root's release, so a reference leaked by an
// enumerator or variant would show up here.
TEST_F(GroupsTest, EveryObjectIsFreedWithItsLastReference) {
  Seed(3);
  {
    ComPtr<IEnumVARIANT> e;
    ComPtr<IUnknown> unknown;
    ASSERT_EQ(groups_->get__NewEnum(unknown.Put()), S_OK);
    ASSERT_EQ(unknown.As(&e), S_OK);
    VARIANT items[3];
    ULONG fetched = 0;
    e->Next(3, items, &fetched);
    for (ULONG i = 0; i < fetched; ++i) VariantClear(&items[i]);
  }
  groups_.Reset();
  EXPECT_EQ(CanUnloadNow(), S_FALSE);  // the root lives
  root_.Reset();
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

}  // namespace
}  // namespace zt::admin::testing
