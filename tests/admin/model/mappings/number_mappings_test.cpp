// NumberMappings, NumberMapping and NumberMappingsView over real RPC: the
// list read from the master's numbered values, edited in memory, written
// sorted by Save with every number after it deleted, and a Save that fails
// leaving the list as it was for the retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "admin/model/interfaces/number_mapping_interfaces.h"
#include "tests/admin/model/mappings/special_dials.h"
#include "tests/admin/model/model_fixture.h"

namespace zt::admin::testing {
namespace {

using Rules = std::vector<std::pair<std::string, std::string>>;
using Stored = SpecialDials;

// Procedure numbers of the "vovor" service, used both to count its calls and to make chosen ones
// fail.
constexpr uint32_t kPutConfig = 48;
constexpr uint32_t kGetConfig = 49;
constexpr uint32_t kDeleteConfig = 50;

// Store puts numbered "match=replace" values on the master, Mappings loads them through the
// logged-on root, and OnMaster shows what a Save left there. In between, Item, Put and List work
// on the collection in memory. The root keeps its loaded collection, so a test that needs a fresh
// one logs on again, calls Create on the collection or makes its own root.
class NumberMappingsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    root_ = LoggedOnRoot();
    ASSERT_TRUE(root_);
  }

  // Replaces whatever values an earlier case left, so the tables of cases below can run one after
  // another on the same server.
  static void Store(const Stored& values) { StoreSpecialDials(server(), values); }
  static Stored OnMaster() { return StoredSpecialDials(server()); }

  ComPtr<INumberMappings> Mappings() {
    ComPtr<INumberMappings> mappings;
    EXPECT_EQ(root_->get_NumberMappings(mappings.Put()), S_OK) << TakeError().description;
    return mappings;
  }
  static std::pair<std::string, std::string> RuleOf(INumberMapping* mapping) {
    Bstr match, replace;
    EXPECT_EQ(mapping->get_Match(match.Out()), S_OK) << TakeError().description;
    EXPECT_EQ(mapping->get_Replace(replace.Out()), S_OK) << TakeError().description;
    return {match.Text(), replace.Text()};
  }
  // Starts at -1, which is neither TRUE nor FALSE, so a getter that sets nothing cannot pass for
  // either answer.
  static LONG IsNew(INumberMapping* mapping) {
    LONG is_new = -1;
    EXPECT_EQ(mapping->get_IsNew(&is_new), S_OK) << TakeError().description;
    return is_new;
  }
  // The list in its order, through _Count and _Item.
  static Rules List(INumberMappings* mappings) {
    Rules rules;
    LONG count = -1;
    EXPECT_EQ(mappings->get__Count(&count), S_OK) << TakeError().description;
    // _Item counts from 1. If _Count fails, count stays at -1 and the loop does not run.
    for (LONG i = 1; i <= count; ++i) {
      ComPtr<INumberMapping> mapping;
      EXPECT_EQ(mappings->get__Item(i, mapping.Put()), S_OK) << TakeError().description;
      if (!mapping) break;
      // Whatever the list holds must not read as new; a mapping is new just while it is outside
      // the list.
      EXPECT_EQ(IsNew(mapping.Get()), FALSE);
      rules.push_back(RuleOf(mapping.Get()));
    }
    return rules;
  }
  // An unknown match is no failure: it yields a new mapping with an empty Replace. Null comes back
  // when the key itself is refused.
  static ComPtr<INumberMapping> Item(INumberMappings* mappings, const std::string& key) {
    ComPtr<INumberMapping> mapping;
    EXPECT_EQ(mappings->get_Item(Bstr(key), mapping.Put()), S_OK) << TakeError().description;
    return mapping;
  }
  // Item, Replace and Add in one.
  static HRESULT Put(INumberMappings* mappings, const std::string& match, const std::string& replace) {
    // The mapping is a copy, so the new Replace takes effect in the list with the Add at the end.
    // The first step that fails decides the result.
    ComPtr<INumberMapping> mapping = Item(mappings, match);
    if (!mapping) return E_FAIL;
    HRESULT hr = mapping->put_Replace(Bstr(replace));
    return FAILED(hr) ? hr : mappings->Add(mapping.Get());
  }

  ComPtr<IAdministrator> root_;
};

TEST_F(NumberMappingsTest, TheListLoadsInStoredOrderAndSaveWritesItSortedDescending) {
  // The stored order is neither ascending nor descending, so the first List shows that loading
  // does not sort.
  Store({{1, "0=000"}, {2, "0049=49"}, {3, "004=4"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  EXPECT_EQ(List(mappings.Get()), (Rules{{"0", "000"}, {"0049", "49"}, {"004", "4"}}));
  const int deletes = Calls("vovor", kDeleteConfig);
  ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
  // The matches are compared as text, highest first. "0049" begins with "004" and is longer, so it
  // ranks above it, and both rank above "0".
  EXPECT_EQ(OnMaster(), (Stored{{1, "0049=49"}, {2, "004=4"}, {3, "0=000"}}));
  // Three rules take the numbers 1 to 3, which leaves 99 - 3 = 96 deletes. One is sent for each
  // remaining number, whether or not a value was stored there.
  EXPECT_EQ(Calls("vovor", kDeleteConfig) - deletes, 96) << "SPECDIAL4 to SPECDIAL99";
  EXPECT_EQ(List(mappings.Get()), (Rules{{"0049", "49"}, {"004", "4"}, {"0", "000"}}))
      << "the collection keeps the sorted order";
}

// How stored values read, and what a Save of the list leaves of them: the
// list is what is stored, so a value it does not hold is deleted.
TEST_F(NumberMappingsTest, StoredValuesReadAsTheirRulesAndThoseOutsideTheListAreNotWrittenBack) {
  // stored is what the master holds, list what a load makes of it, and saved what a Save leaves. A
  // value is split at its first "=", so "1=2=3" reads as "1" and "2=3", and one without "=" gains
  // it on saving. The first of two equal matches wins. Loading stops at the first empty number:
  // with 1, 2, 4 and 9 stored, 3 is missing, so 4 and 9 are not in the list and Save deletes them.
  const struct Case {
    const char* name;
    Stored stored;
    Rules list;
    Stored saved;
  } cases[] = {
      {"no equals sign", {{1, "0172"}}, {{"0172", ""}}, {{1, "0172="}}},
      {"equals sign in the replacement", {{1, "1=2=3"}}, {{"1", "2=3"}}, {{1, "1=2=3"}}},
      {"an empty match", {{1, "=9"}}, {{"", "9"}}, {{1, "=9"}}},
      {"the same rule twice", {{1, "01=1"}, {2, "01=1"}}, {{"01", "1"}}, {{1, "01=1"}}},
      {"a match twice", {{1, "01=1"}, {2, "01=2"}}, {{"01", "1"}}, {{1, "01=1"}}},
      {"a value after an empty number",
       {{1, "5=55"}, {2, "6=66"}, {4, "7=77"}, {9, "8=88"}},
       {{"5", "55"}, {"6", "66"}},
       {{1, "6=66"}, {2, "5=55"}}},
      {"nothing but values after an empty number", {{2, "7=77"}}, {}, {}},
      {"the longest value", {{1, std::string(40, '1') + "=" + std::string(39, '2')}},
       {{std::string(40, '1'), std::string(39, '2')}}, {{1, std::string(40, '1') + "=" + std::string(39, '2')}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.stored);
    ASSERT_EQ(root_->LogOff(), S_OK);  // the collection is loaded afresh
    // The password is given again before the second logon on the same root object.
    ASSERT_EQ(root_->put_Password(Bstr(kPassword)), S_OK);
    ASSERT_EQ(root_->LogOn(), S_OK) << TakeError().description;
    ComPtr<INumberMappings> mappings = Mappings();
    ASSERT_TRUE(mappings);
    EXPECT_EQ(List(mappings.Get()), c.list);
    ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
    EXPECT_EQ(OnMaster(), c.saved);
    // What was saved reads back as the same list, sorted, and saves as itself.
    ASSERT_EQ(mappings->Create(root_.Get()), S_OK) << TakeError().description;
    Rules sorted = c.list;
    // Comparing the match alone is enough for a definite order, since a loaded list holds a match
    // once.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    EXPECT_EQ(List(mappings.Get()), sorted);
    // Saving the sorted list once more must not change the master, neither its order nor its text.
    ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
    EXPECT_EQ(OnMaster(), c.saved);
  }
}

TEST_F(NumberMappingsTest, ItemAddAndRemoveChangeOnlyTheListInMemory) {
  Store({{1, "0=000"}, {2, "0049=49"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  ComPtr<INumberMapping> mapping;
  // An empty key is refused here, although a stored "=9" does load as a rule with an empty match.
  EXPECT_EQ(mappings->get_Item(Bstr(""), mapping.Put()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, "The Key is too short");
  EXPECT_FALSE(mapping);

  ComPtr<INumberMapping> known = Item(mappings.Get(), "0049");
  EXPECT_EQ(RuleOf(known.Get()), (std::pair<std::string, std::string>{"0049", "49"}));
  EXPECT_EQ(IsNew(known.Get()), FALSE);
  ComPtr<INumberMapping> fresh = Item(mappings.Get(), "0172");
  EXPECT_EQ(RuleOf(fresh.Get()), (std::pair<std::string, std::string>{"0172", ""}));
  EXPECT_EQ(IsNew(fresh.Get()), TRUE);

  // known is a copy of the entry, so the list still shows "49" after this call.
  ASSERT_EQ(known->put_Replace(Bstr("0049")), S_OK);
  EXPECT_EQ(List(mappings.Get()), (Rules{{"0", "000"}, {"0049", "49"}})) << "a snapshot until Add";
  ASSERT_EQ(mappings->Add(known.Get()), S_OK) << TakeError().description;
  ASSERT_EQ(fresh->put_Replace(Bstr("172")), S_OK);
  ASSERT_EQ(mappings->Add(fresh.Get()), S_OK) << TakeError().description;
  // Add also updates the object that was passed in: it is now an entry and no longer new.
  EXPECT_EQ(IsNew(fresh.Get()), FALSE);
  EXPECT_EQ(List(mappings.Get()), (Rules{{"0", "000"}, {"0049", "0049"}, {"0172", "172"}}))
      << "an existing match is updated in place, a new one goes to the end";

  ASSERT_EQ(mappings->Remove(known.Get()), S_OK) << TakeError().description;
  // Remove turns the caller's object back into a new one. It keeps its match and could be added
  // again.
  EXPECT_EQ(IsNew(known.Get()), TRUE);
  ComPtr<INumberMapping> unknown = Item(mappings.Get(), "999");
  // Removing a match that the list does not hold succeeds and changes nothing.
  ASSERT_EQ(mappings->Remove(unknown.Get()), S_OK);
  EXPECT_EQ(IsNew(unknown.Get()), TRUE);
  EXPECT_EQ(mappings->Add(nullptr), E_INVALIDARG);
  EXPECT_EQ(List(mappings.Get()), (Rules{{"0", "000"}, {"0172", "172"}}));
  EXPECT_EQ(OnMaster(), (Stored{{1, "0=000"}, {2, "0049=49"}})) << "nothing reaches the master before Save";

  ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
  // Two rules are left and "0172" sorts above "0". Number 2, which held "0049=49", is overwritten
  // with "0=000".
  EXPECT_EQ(OnMaster(), (Stored{{1, "0172=172"}, {2, "0=000"}}));
  LONG count = 0;
  ASSERT_EQ(mappings->get__Count(&count), S_OK);
  // Valid positions run from 1 to the count, here 2, so 0 and 3 are the nearest ones outside.
  const LONG outside[] = {0, count + 1, -1};
  for (LONG index : outside) {
    SCOPED_TRACE(index);
    EXPECT_EQ(mappings->get__Item(index, mapping.Put()), E_INVALIDARG);
    EXPECT_FALSE(mapping);
  }
}

TEST_F(NumberMappingsTest, NinetyNineMappingsAreTheLimit) {
  Stored full;
  // Fills the numbers 1 to 99 with the matches "101" to "199", so number n holds the match 100 +
  // n.
  for (int n = 1; n <= 99; ++n) full[n] = std::to_string(100 + n) + "=" + std::to_string(n);
  Store(full);
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  ComPtr<INumberMapping> extra = Item(mappings.Get(), "0");
  // "0" would be the hundredth entry. The refusal comes from Add; asking for the mapping was still
  // allowed.
  EXPECT_EQ(mappings->Add(extra.Get()), E_FAIL);
  EXPECT_EQ(TakeError().description, "The maximum for the NumberMappings is 99 entries.");
  EXPECT_EQ(IsNew(extra.Get()), TRUE);
  EXPECT_EQ(Put(mappings.Get(), "150", "fifty"), S_OK) << "an existing match is no new entry";
  LONG count = 0;
  ASSERT_EQ(mappings->get__Count(&count), S_OK);
  EXPECT_EQ(count, 99);
  const int deletes = Calls("vovor", kDeleteConfig);
  ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
  // With 99 rules there is no number left behind the list, so Save sends no delete at all.
  EXPECT_EQ(Calls("vovor", kDeleteConfig), deletes);
  Stored saved = OnMaster();
  ASSERT_EQ(saved.size(), 99u);
  // Sorting turns the order round: number k now holds the match 200 - k, so 1 has "199", 50 has
  // "150" and 99 has "101".
  EXPECT_EQ(saved[1], "199=99");
  EXPECT_EQ(saved[50], "150=fifty");
  EXPECT_EQ(saved[99], "101=1");
}

// A rule that could not be read back as itself is refused when it is made,
// never cut on the way to the master.
TEST_F(NumberMappingsTest, ARuleThatDoesNotFitAValueIsRefusedNotCut) {
  Store({});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  // Reading splits a value at its first "=". A match "0=1" with the replacement "9" would be
  // stored as "0=1=9" and come back as "0" and "1=9".
  const char* kEquals = "The Match of a number mapping must not contain \"=\"";
  const char* kTooLong = "Match and Replace of a number mapping hold at most 79 characters together";
  const struct {
    std::string match;
    // The match counts on its own here, since a new mapping has an empty Replace: 79 characters
    // just fit, 80 do not. The refusal already comes from Item, before there is a mapping to add.
    const char* refusal;  // null: accepted
  } keys[] = {{"0=1", kEquals}, {"=", kEquals}, {std::string(80, '1'), kTooLong}, {std::string(79, '1'), nullptr}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.match);
    ComPtr<INumberMapping> mapping;
    const HRESULT hr = mappings->get_Item(Bstr(k.match), mapping.Put());
    if (k.refusal) {
      EXPECT_EQ(hr, E_INVALIDARG);
      EXPECT_EQ(TakeError().description, k.refusal);
      EXPECT_FALSE(mapping);
    } else {
      EXPECT_EQ(hr, S_OK) << TakeError().description;
      EXPECT_TRUE(mapping);
    }
  }

  ComPtr<INumberMapping> mapping = Item(mappings.Get(), "0049");
  // The match "0049" takes 4 of the 79 characters, so 76 more make 80 and are refused, while 75
  // fit exactly. With the "=" the stored value is then 80 characters long.
  EXPECT_EQ(mapping->put_Replace(Bstr(std::string(76, '9'))), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, kTooLong);
  EXPECT_EQ(RuleOf(mapping.Get()).second, "") << "a refused Replace changes nothing";
  ASSERT_EQ(mapping->put_Replace(Bstr(std::string(75, '9'))), S_OK);
  ASSERT_EQ(mappings->Add(mapping.Get()), S_OK) << TakeError().description;
  ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
  EXPECT_EQ(OnMaster(), (Stored{{1, "0049=" + std::string(75, '9')}})) << "80 characters, whole";

  // The hidden Create is the match's only way in; it refuses the same.
  ComPtr<INumberMapping> direct;
  ASSERT_EQ(CoCreateInstance(CLSID_NumberMapping, nullptr, CLSCTX_INPROC_SERVER, IID_INumberMapping,
                             direct.PutVoid()),
            S_OK);
  EXPECT_EQ(direct->Create(Bstr("1=2"), Bstr("3"), root_.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, kEquals);
  // Each part fits on its own, but 2 + 78 = 80 is over the limit for both together.
  EXPECT_EQ(direct->Create(Bstr("12"), Bstr(std::string(78, '3')), root_.Get()), E_INVALIDARG);
  EXPECT_EQ(TakeError().description, kTooLong);
  Bstr match;
  // After two refused Create calls the object still answers like one that was never handed out.
  EXPECT_EQ(direct->get_Match(match.Out()), E_ACCESSDENIED) << "a refused Create hands nothing over";
}

// A failed Save leaves the list in memory as it was before the call, edits
// included and unsorted, so that a retry writes every edit: whether it
// failed half-way or with the master gone.
TEST_F(NumberMappingsTest, AFailedSaveKeepsTheListAsItWasAndRetryWritesEveryEdit) {
  // Save sorts the edited list to "6", "0" and writes from number 1. If the second put fails,
  // number 1 already holds "6=66"; if no call gets through, the old "5=55" stays.
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, zttest::Fault>> faults;
    Stored after_failure;
  } cases[] = {
      {"the second put fails", {{kPutConfig, zttest::Fault::SystemError().After(1).Times(1)}}, {{1, "6=66"}}},
      {"the master is gone",
       {{kPutConfig, zttest::Fault::SystemError()},
        {kGetConfig, zttest::Fault::SystemError()},
        {kDeleteConfig, zttest::Fault::SystemError()}},
       {{1, "5=55"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Store({{1, "5=55"}});
    // root_ would hand out the collection it has kept, together with the edits of the case before.
    ComPtr<IAdministrator> root = LoggedOnRoot();  // a collection of its own
    ComPtr<INumberMappings> mappings;
    ASSERT_EQ(root->get_NumberMappings(mappings.Put()), S_OK) << TakeError().description;
    ASSERT_EQ(Put(mappings.Get(), "0", "000"), S_OK);
    ASSERT_EQ(Put(mappings.Get(), "6", "66"), S_OK);
    ASSERT_EQ(mappings->Remove(Item(mappings.Get(), "5").Get()), S_OK);
    for (const auto& [procedure, fault] : c.faults) server().SetFault("vovor", procedure, fault);
    EXPECT_TRUE(FAILED(mappings->Save()));
    ErrorReport error = TakeError();
    // rfind from position 0 tests for a prefix, so whatever follows the procedure name is left
    // open. The put is the call reported even when gets and deletes fail as well.
    EXPECT_EQ(error.description.rfind("The RPC call failed.\r\no_put_config_1", 0), 0u) << error.description;
    EXPECT_EQ(OnMaster(), c.after_failure) << "what was written stays written";
    // The sorted order is taken over when Save succeeds. After the failure the list still has "0"
    // before "6", and the removed "5" has not come back.
    EXPECT_EQ(List(mappings.Get()), (Rules{{"0", "000"}, {"6", "66"}})) << "as before the call";

    // The faults of the second case have no count and would make the retry fail too.
    server().ClearFaults();
    ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
    // The retry writes the whole list again from number 1, so it does not depend on how far the
    // failed Save got.
    EXPECT_EQ(OnMaster(), (Stored{{1, "6=66"}, {2, "0=000"}}));
    EXPECT_EQ(List(mappings.Get()), (Rules{{"6", "66"}, {"0", "000"}}));
  }
}

// Loading again drops unsaved edits at any time; a load that fails leaves
// the list as it was. A collection never loaded refuses to save: it would
// delete the master's list.
TEST_F(NumberMappingsTest, AFailedLoadKeepsTheListAndOnlyANeverLoadedOneRefusesToSave) {
  Store({{1, "5=55"}, {2, "6=66"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  ASSERT_EQ(Put(mappings.Get(), "9", "99"), S_OK);
  // The first read succeeds and the second fails, so the load breaks off with one rule already
  // read. That part must not replace the list.
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError().After(1).Times(1));
  EXPECT_TRUE(FAILED(mappings->Create(root_.Get())));
  TakeError();
  // The unsaved "9" is still there. The successful Create below is what drops it.
  EXPECT_EQ(List(mappings.Get()), (Rules{{"5", "55"}, {"6", "66"}, {"9", "99"}}));
  ASSERT_EQ(mappings->Create(root_.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(List(mappings.Get()), (Rules{{"5", "55"}, {"6", "66"}}));

  ComPtr<INumberMappings> direct;
  // This collection does not come from the root, so it has no earlier list to fall back on when
  // its first load fails.
  ASSERT_EQ(CoCreateInstance(CLSID_NumberMappings, nullptr, CLSCTX_INPROC_SERVER, IID_INumberMappings,
                             direct.PutVoid()),
            S_OK);
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError().Times(1));
  EXPECT_TRUE(FAILED(direct->Create(root_.Get())));
  TakeError();
  EXPECT_EQ(direct->Save(), E_FAIL);
  EXPECT_EQ(TakeError().description,
            "The number mappings could not be read from the server; load them again before saving");
  // The refused Save left the master alone. Writing the empty list would have deleted both rules.
  EXPECT_EQ(OnMaster(), (Stored{{1, "5=55"}, {2, "6=66"}}));
  // The refusal is not final: a load that succeeds makes the same object ready to save.
  ASSERT_EQ(direct->Create(root_.Get()), S_OK) << TakeError().description;
  ASSERT_EQ(direct->Save(), S_OK) << TakeError().description;
  EXPECT_EQ(OnMaster(), (Stored{{1, "6=66"}, {2, "5=55"}}));
}

// A stored value the list does not hold takes no slot: a legal list of 98
// rules saves, and the stray value is deleted with the numbers after it.
TEST_F(NumberMappingsTest, ALegalListSavesWhateverStrayValueTheStoreHeld) {
  Stored rules;
  // 97 rules with the matches "101" to "197" leave the numbers 98 and 99 for the stray values.
  for (int n = 1; n <= 97; ++n) rules[n] = std::to_string(100 + n) + "=" + std::to_string(n);
  const struct {
    const char* name;
    int number;
    const char* stray;
  } cases[] = {{"a second value of a match", 98, "101=x"}, {"a value after an empty number", 99, "7=77"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stored stored = rules;
    stored[c.number] = c.stray;
    Store(stored);
    ComPtr<IAdministrator> root = LoggedOnRoot();
    ComPtr<INumberMappings> mappings;
    ASSERT_EQ(root->get_NumberMappings(mappings.Put()), S_OK) << TakeError().description;
    LONG count = 0;
    ASSERT_EQ(mappings->get__Count(&count), S_OK);
    // Neither stray value is in the list: at 98 it repeats the match "101", and at 99 it lies
    // behind the empty 98, where loading stops.
    EXPECT_EQ(count, 97);
    ASSERT_EQ(Put(mappings.Get(), "0", "000"), S_OK);
    ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
    Stored saved = OnMaster();
    EXPECT_EQ(saved.size(), 98u);
    EXPECT_EQ(saved.count(99), 0u);
    // The added rule is the 98th, and "0" sorts below the matches starting with "1", so it comes
    // last. It overwrites a stray value at 98; one at 99 is deleted.
    EXPECT_EQ(saved[98], "0=000");
    for (const auto& [n, value] : saved) EXPECT_NE(value, c.stray) << n;
  }
}

TEST_F(NumberMappingsTest, LoadingAgainDropsUnsavedEdits) {
  Store({{1, "5=55"}, {2, "6=66"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  ASSERT_EQ(Put(mappings.Get(), "9", "99"), S_OK);
  ASSERT_EQ(mappings->Remove(Item(mappings.Get(), "5").Get()), S_OK);
  ASSERT_EQ(mappings->Create(root_.Get()), S_OK) << TakeError().description;
  EXPECT_EQ(List(mappings.Get()), (Rules{{"5", "55"}, {"6", "66"}}));
  // Saving after the reload shows that the dropped edits are really gone: "5" is back on the
  // master's list and "9" does not appear.
  ASSERT_EQ(mappings->Save(), S_OK) << TakeError().description;
  EXPECT_EQ(OnMaster(), (Stored{{1, "6=66"}, {2, "5=55"}}));
}

TEST_F(NumberMappingsTest, TheRootLoadsItsCollectionOnceAndCachesOnlyALoadedOne) {
  Store({{1, "5=55"}});
  // With one rule stored, the second read is the one that would find the end of the list. Failing
  // there must fail the load and not pass as a shorter list.
  server().SetFault("vovor", kGetConfig, zttest::Fault::SystemError().After(1).Times(1));
  ComPtr<INumberMappings> mappings;
  EXPECT_TRUE(FAILED(root_->get_NumberMappings(mappings.Put())));
  EXPECT_FALSE(mappings);
  TakeError();
  // The failed collection was not kept, so this call loads again, and the single fault is used up
  // by now.
  mappings = Mappings();
  ASSERT_TRUE(mappings);
  const int reads = Calls("vovor", kGetConfig);
  ComPtr<INumberMappings> again = Mappings();
  // The same object is returned, so edits made through one pointer are seen through the other.
  EXPECT_EQ(again.Get(), mappings.Get());
  EXPECT_EQ(Calls("vovor", kGetConfig), reads) << "a cached collection is not read again";
  EXPECT_EQ(List(again.Get()), (Rules{{"5", "55"}}));
}

TEST_F(NumberMappingsTest, TheViewWalksTheListAsItIsNow) {
  Store({{1, "1=a"}, {2, "2=b"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  ComPtr<INumberMappingsView> view;
  ASSERT_EQ(mappings->get_CreateView(view.Put()), S_OK) << TakeError().description;
  ComPtr<INumberMapping> mapping;
  ASSERT_EQ(view->get_GetFirst(mapping.Put()), S_OK);
  EXPECT_EQ(RuleOf(mapping.Get()).first, "1");
  ASSERT_EQ(view->get_GetNext(mapping.Put()), S_OK);
  EXPECT_EQ(RuleOf(mapping.Get()).first, "2");
  // Running off the end gives S_OK and null, and the cursor stays on the last entry. GetPrevious
  // therefore gives "1" and not "2" again.
  ASSERT_EQ(view->get_GetNext(mapping.Put()), S_OK);
  EXPECT_FALSE(mapping);
  ASSERT_EQ(view->get_GetPrevious(mapping.Put()), S_OK);
  EXPECT_EQ(RuleOf(mapping.Get()).first, "1");
  ASSERT_EQ(view->get_GetPrevious(mapping.Put()), S_OK);
  EXPECT_FALSE(mapping);

  // Added after the view was made: reachable. Removed under the cursor: a
  // GetNext past the end leaves it on the last entry.
  ASSERT_EQ(Put(mappings.Get(), "3", "c"), S_OK);
  ASSERT_EQ(Put(mappings.Get(), "4", "d"), S_OK);
  ASSERT_EQ(view->get_GetLast(mapping.Put()), S_OK);
  EXPECT_EQ(RuleOf(mapping.Get()).first, "4");
  // The cursor stands on the fourth entry while the list shrinks to two. GetNext finds nothing and
  // settles on "2", so GetPrevious gives "1".
  ASSERT_EQ(mappings->Remove(Item(mappings.Get(), "3").Get()), S_OK);
  ASSERT_EQ(mappings->Remove(Item(mappings.Get(), "4").Get()), S_OK);
  ASSERT_EQ(view->get_GetNext(mapping.Put()), S_OK);
  EXPECT_FALSE(mapping);
  ASSERT_EQ(view->get_GetPrevious(mapping.Put()), S_OK) << TakeError().description;
  ASSERT_TRUE(mapping);
  EXPECT_EQ(RuleOf(mapping.Get()).first, "1");

  // Three items are asked for and two are left in the list, hence S_FALSE with a count of 2.
  const EnumNext step = FirstNext(mappings.Get(), 3);
  EXPECT_EQ(step.hr, S_FALSE);
  EXPECT_EQ(step.fetched, 2u);
}

TEST_F(NumberMappingsTest, MembersAreReachedByTheirDispatchIds) {
  Store({{1, "5=55"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  VARIANT result;
  VariantInit(&result);
  // The ids are a contract with clients that call by number: on the collection 2 is the count, 4
  // Add, 6 Item and 8 Save, and on a mapping 3 is Replace for both reading and writing.
  ASSERT_EQ(Invoke(mappings.Get(), 2, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(result.lVal, 1);
  Bstr key("5");
  ASSERT_EQ(Invoke(mappings.Get(), 6, DISPATCH_PROPERTYGET, {Text(key)}, &result), S_OK);
  ASSERT_EQ(result.vt, VT_DISPATCH);
  ComPtr<IDispatch> mapping;
  mapping = result.pdispVal;  // takes a reference of its own
  // Clearing gives up the variant's reference to the mapping, which lives on through the pointer
  // just assigned. It also frees result for the next call.
  VariantClear(&result);
  ASSERT_EQ(Invoke(mapping.Get(), 3, DISPATCH_PROPERTYGET, {}, &result), S_OK);
  EXPECT_EQ(zt::com::BstrToAnsi(result.bstrVal), "55");
  VariantClear(&result);
  Bstr replace("56");
  ASSERT_EQ(Invoke(mapping.Get(), 3, DISPATCH_PROPERTYPUT, {Text(replace)}), S_OK);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_DISPATCH;
  // The variant borrows the pointer without a reference of its own, so it must not be cleared
  // afterwards.
  arg.pdispVal = mapping.Get();
  ASSERT_EQ(Invoke(mappings.Get(), 4, DISPATCH_METHOD, {arg}), S_OK);
  ASSERT_EQ(Invoke(mappings.Get(), 8, DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(OnMaster(), (Stored{{1, "5=56"}}));
}

TEST_F(NumberMappingsTest, ObjectsNotHandedOverOrLoggedOffRefuse) {
  ExpectRefusalOfDirectObject(CLSID_NumberMappings, 2,
                              "The only way to get a NumberMappings object is the\r\nAdministrator.NumberMappings method");
  ExpectRefusalOfDirectObject(CLSID_NumberMapping, 2,
                              "The only way to get a NumberMapping is the\r\nAdministrator.NumberMappings property");
  ExpectRefusalOfDirectObject(
      CLSID_NumberMappingsView, 3,
      "The only way to get a valid NumberMappingsView method is the\r\nNumberMappings.CreateView property");

  Store({{1, "5=55"}});
  ComPtr<INumberMappings> mappings = Mappings();
  ASSERT_TRUE(mappings);
  // The mapping and the view are fetched before the logoff, so that the calls below meet objects
  // that were once usable.
  ComPtr<INumberMapping> mapping = Item(mappings.Get(), "5");
  ComPtr<INumberMappingsView> view;
  ASSERT_EQ(mappings->get_CreateView(view.Put()), S_OK);
  ASSERT_EQ(root_->LogOff(), S_OK);
  const char* kNotLoggedOn = "You are not logged on";
  LONG count = 0;
  EXPECT_EQ(mappings->get__Count(&count), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kNotLoggedOn);
  ComPtr<INumberMapping> other;
  EXPECT_EQ(mappings->get_Item(Bstr("5"), other.Put()), E_ACCESSDENIED);
  EXPECT_EQ(mappings->Add(mapping.Get()), E_ACCESSDENIED);
  EXPECT_EQ(mappings->Save(), E_ACCESSDENIED);
  EXPECT_EQ(view->get_GetFirst(other.Put()), E_ACCESSDENIED);
  Bstr match;
  EXPECT_EQ(mapping->get_Match(match.Out()), E_ACCESSDENIED);
  // The hidden SetNew checks the logon as well, not just the members that read or write a rule.
  EXPECT_EQ(mapping->SetNew(TRUE), E_ACCESSDENIED);
  EXPECT_EQ(TakeError().description, kNotLoggedOn);
  // The Save refused after the logoff has neither rewritten nor deleted the stored rule.
  EXPECT_EQ(OnMaster(), (Stored{{1, "5=55"}}));
}

}  // namespace
}  // namespace zt::admin::testing
