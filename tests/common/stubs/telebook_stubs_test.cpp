// The telebook and recipient group stubs against the test server: entries
// and members in key order, blocks around a start key, the asker's rights.
#include "common/stubs/telebook_stubs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/stubs/program_numbers.h"
#include "tests/common/stubs/stub_test_support.h"
#include "tests/server/server_fixture.h"

namespace {

using stubtest::Set;
using zttest::ClientPtr;
using zttest::HostState;
using zttest::kHost;

// Stores telebooks, entries and recipient groups through the client stubs and reads them back, so
// each expectation covers the encoding, the server's answer and the decoding together. The fixture
// opens one client per test over the transport named by the test parameter. PutTelebook and
// PutEntry create data as a given asker, and EntryBlock fetches a list and reduces it to its keys.
// An entry is put only after its telebook exists. Where a test needs server state that it does not
// create through a stub, it writes to the host's store directly.
class TelebookStubs : public zttest::ServerTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    client_.reset(Connect(GetParam(), ALPHA_PROGRAM));
    ASSERT_NE(client_, nullptr);
  }

  template <typename Request>
  static void Ask(Request& r, const char* user) {
    // Host and user together tell the server who is asking; the rights checks go by this user.
    Set(r.host, kHost);
    Set(r.user, user);
  }

  // A telebook of ANNA that the owner group may read and everybody else may
  // not, with the rights the owner byte gives.
  bool PutTelebook(const char* id, unsigned char owner_rights, const char* asker = "ANNA") {
    a_put_tebu_i in{};
    Ask(in, asker);
    Set(in.tebu.tebu, id);
    Set(in.tebu.name, "Kunden");
    Set(in.tebu.owner_user, "ANNA");
    Set(in.tebu.owner_group, "VERTRIEB");
    // The record starts zeroed, so permission bytes other than the two set here stay 0 and grant
    // nothing. The asker may differ from the owner, which lets a test try to overwrite somebody
    // else's telebook.
    in.tebu.permissions[TEBU_OWNER_USER] = static_cast<char>(owner_rights);
    in.tebu.permissions[TEBU_OWNER_GROUP] = TEBU_READ;
    bool_t* ok = a_put_tebu_1(&in, client_.get());
    // A null pointer means the call itself failed, a false value that the server refused; both
    // come back as false.
    return ok != nullptr && *ok;
  }

  bool PutEntry(const char* tebu, const char* entry, const char* number, const char* asker = "ANNA",
                short net_type = 1) {
    a_put_tebul_i in{};
    Ask(in, asker);
    Set(in.entry.tebu, tebu);
    Set(in.entry.entry, entry);
    // The key doubles as the name, so only the key matters to the lists.
    Set(in.entry.name, entry);
    Set(in.entry.number, number);
    in.entry.net_type = net_type;
    bool_t* ok = a_put_tebul_1(&in, client_.get());
    return ok != nullptr && *ok;
  }

  // The entries of the block; net type 0 asks for every kind.
  std::vector<std::string> EntryBlock(const char* tebu, const char* start, int32_t count, const char* asker = "ANNA",
                                      int32_t net_type = 0) {
    a_get_tebul_ll_i in{};
    Ask(in, asker);
    Set(in.tebu, tebu);
    in.net_type = net_type;
    Set(in.start_entry, start);
    in.count = count;
    o_get_tebul_ll_o* out = a_get_tebul_ll_1(&in, client_.get());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The null case is therefore handled by hand below.
    EXPECT_NE(out, nullptr);
    std::vector<std::string> ids;
    if (out == nullptr) return ids;
    for (const o_tebul_node* node = out->list; node != nullptr; node = node->next) ids.emplace_back(node->entry.entry);
    EXPECT_EQ(out->count, static_cast<int32_t>(ids.size()));
    // The keys are copied into strings before this frees the list nodes. It releases what the
    // result points to, not the result record itself.
    xdr_free(ztxdr::Proc(xdr_o_get_tebul_ll_o), reinterpret_cast<char*>(out));
    return ids;
  }

  ClientPtr client_;
};

TEST_P(TelebookStubs, TelebookComesBackAsStored) {
  ASSERT_TRUE(PutTelebook("KUNDEN", 0x3F));
  a_get_tebu_i in{};
  Ask(in, "ANNA");
  Set(in.tebu, "KUNDEN");
  o_tebu* tebu = a_get_tebu_1(&in, client_.get());
  ASSERT_NE(tebu, nullptr);
  EXPECT_STREQ(tebu->name, "Kunden");
  EXPECT_EQ(tebu->permissions[TEBU_OWNER_GROUP], TEBU_READ);
}

// Entries are stored out of order so that the sorted answer cannot come from insertion order.
TEST_P(TelebookStubs, EntriesComeInBlocksAroundTheStartKey) {
  ASSERT_TRUE(PutTelebook("KUNDEN", 0x3F));
  for (const char* id : {"E4", "E1", "E3", "E2", "E5"}) ASSERT_TRUE(PutEntry("KUNDEN", id, "+49 1"));
  struct Case {
    const char* start;
    int32_t count;
    std::vector<std::string> ids;
  };
  // A positive count runs forward from the first key not below the start: "E2!" is no entry but
  // sorts between E2 and E3, so two entries from there are E3 and E4. A negative count takes the
  // entries that end at the start key, still in ascending order: -2 from E4 gives E3 and E4. An
  // empty start with the largest count gives everything, and a start behind the last key gives an
  // empty list.
  const Case cases[] = {
      {"", 2147483647, {"E1", "E2", "E3", "E4", "E5"}},
      {"E2", 2, {"E2", "E3"}},
      {"E2!", 2, {"E3", "E4"}},
      {"E4", -2, {"E3", "E4"}},
      {"E9", 3, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(EntryBlock("KUNDEN", c.start, c.count), c.ids) << c.start << " " << c.count;
}

// The net type of the request: 1 the fax entries, 2 the telex entries, any
// other value every entry; a block counts only the entries of its kind.
TEST_P(TelebookStubs, EntriesListOfTheAskedKind) {
  ASSERT_TRUE(PutTelebook("KUNDEN", 0x3F));
  const struct {
    const char* id;
    short net_type;
  } entries[] = {{"E1", 1}, {"E2", 2}, {"E3", 1}, {"E4", 6}, {"E5", 2}, {"E6", 1}};
  for (const auto& e : entries) ASSERT_TRUE(PutEntry("KUNDEN", e.id, "+49 1", "ANNA", e.net_type));
  struct Case {
    int32_t net_type;
    const char* start;
    int32_t count;
    std::vector<std::string> ids;
  };
  // Skipped kinds do not use up the count. Kind 1 from E2 with count 2 passes over E2, E4 and E5
  // and gives E3 and E6; kind 2 back from E5 with -2 passes over E4 and E3 and gives E2 and E5.
  // Asking for 6 lists everything, although E4 is stored with just that kind.
  const Case cases[] = {
      {1, "", 2147483647, {"E1", "E3", "E6"}},
      {2, "", 2147483647, {"E2", "E5"}},
      {0, "", 2147483647, {"E1", "E2", "E3", "E4", "E5", "E6"}},
      {6, "", 2147483647, {"E1", "E2", "E3", "E4", "E5", "E6"}},
      {1, "E2", 2, {"E3", "E6"}},
      {2, "E5", -2, {"E2", "E5"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EntryBlock("KUNDEN", c.start, c.count, "ANNA", c.net_type), c.ids)
        << c.net_type << " " << c.start << " " << c.count;
}

struct RightsCase {
  const char* asker;
  bool reads;
  bool adds;
};

// Adds nothing to the fixture, but as a suite of its own it does not run the parent's tests and
// needs its own instantiation below.
class TelebookRights : public TelebookStubs {};

TEST_P(TelebookRights, EachAskerGetsTheByteThatAppliesToHim) {
  // BERT becomes a member of the owner group directly in the store, so the group byte applies to
  // him. CARL is in no group and falls to a byte left at 0.
  server().WithHost(kHost, [](HostState& h) {
    h.store.groups["VERTRIEB"] = {};
    ts_o_groupl member{};
    std::strcpy(member.group, "VERTRIEB");
    std::strcpy(member.user, "BERT");
    h.store.group_members.push_back(member);
  });
  ASSERT_TRUE(PutTelebook("KUNDEN", TEBU_READ | TEBU_ADD | TEBU_MODIFY));
  const RightsCase cases[] = {{"ANNA", true, true}, {"BERT", true, false}, {"CARL", false, false}};
  for (const RightsCase& c : cases) {
    // Each asker uses a key of his own (N_ANNA, N_BERT, N_CARL), so each put would create a new
    // entry and tests the add right, not the modify right.
    const bool added = PutEntry("KUNDEN", (std::string("N_") + c.asker).c_str(), "2", c.asker);
    EXPECT_EQ(added, c.adds) << c.asker;
    a_get_tebu_i in{};
    Ask(in, c.asker);
    Set(in.tebu, "KUNDEN");
    o_tebu* tebu = a_get_tebu_1(&in, client_.get());
    ASSERT_NE(tebu, nullptr);
    // A refused read is still a successful call with a non-null record; the refusal shows in the
    // telebook key not being filled in.
    EXPECT_EQ(std::string(tebu->tebu) == "KUNDEN", c.reads) << c.asker;
  }
  // The telebook exists by now, so this put is a change. BERT has only the read right from the
  // group byte.
  EXPECT_FALSE(PutTelebook("KUNDEN", 0x3F, "BERT")) << "modifying needs the modify right";
}

// The start key of a member list has two parts, telebook and entry. Members go in as E3, E1, E2;
// starting at KUNDEN/E2 with count 5 gives only E2 and E3, because the list ends there.
TEST_P(TelebookStubs, GroupMembersListFromTheMemberTheStartKeysName) {
  a_put_tgroup_i group{};
  Ask(group, "ANNA");
  Set(group.group.group, "ALLE");
  Set(group.group.owner_user, "ANNA");
  group.group.permissions[TEBU_OWNER_USER] = 0x3F;
  bool_t* ok = a_put_tgroup_1(&group, client_.get());
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(*ok);
  for (const char* entry : {"E3", "E1", "E2"}) {
    o_tgroupl member{};
    Ask(member, "ANNA");
    Set(member.member.group, "ALLE");
    Set(member.member.tebu, "KUNDEN");
    Set(member.member.entry, entry);
    ok = a_put_tgroupl_1(&member, client_.get());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(*ok);
  }
  a_get_tgroupl_llb_i in{};
  Ask(in, "ANNA");
  Set(in.group, "ALLE");
  Set(in.start_tebu, "KUNDEN");
  Set(in.start_entry, "E2");
  in.count = 5;
  a_get_tgroupl_llb_o* out = a_get_tgroupl_llb_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  std::vector<std::string> entries;
  for (const a_tgroup_member_node* n = out->list; n != nullptr; n = n->next) {
    EXPECT_STREQ(n->member.group, "ALLE");
    entries.emplace_back(n->member.entry);
  }
  EXPECT_EQ(entries, (std::vector<std::string>{"E2", "E3"}));
  xdr_free(ztxdr::Proc(xdr_a_get_tgroupl_llb_o), reinterpret_cast<char*>(out));

  a_del_tgroupl_i gone{};
  Ask(gone, "ANNA");
  Set(gone.member.group, "ALLE");
  Set(gone.member.tebu, "KUNDEN");
  Set(gone.member.entry, "E1");
  ok = a_del_tgroupl_1(&gone, client_.get());
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(*ok);
  a_get_tgroupl_ll_i all{};
  Ask(all, "ANNA");
  Set(all.group, "ALLE");
  o_get_tgroupl_ll_o* rest = a_get_tgroupl_ll_1(&all, client_.get());
  ASSERT_NE(rest, nullptr);
  // Three members less the deleted E1 leave two.
  EXPECT_EQ(rest->count, 2);
  xdr_free(ztxdr::Proc(xdr_o_get_tgroupl_ll_o), reinterpret_cast<char*>(rest));
}

// Both search fields must match: the second line has the wrong town and the third the wrong name,
// so one line remains. The first fetch hands it out with value 1, and a second fetch with the same
// handle gives -1.
TEST_P(TelebookStubs, ExternalQueryHandsOutItsLinesOnce) {
  server().WithHost(kHost, [](HostState& h) {
    h.store.directory = {"Meier Hamburg 040 1", "Meier Berlin 030 2", "Schulz Hamburg 040 3"};
  });
  a_query_extern_tebu_i query{};
  Ask(query, "ANNA");
  Set(query.query[0], "Meier");
  Set(query.query[3], "Hamburg");
  int32_t* id = a_query_extern_tebu_1(&query, client_.get());
  ASSERT_NE(id, nullptr);
  int32_t handle = *id;
  a_fetch_result_o* result = a_fetch_extern_tebu_1(&handle, client_.get());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value, 1);
  ASSERT_NE(result->list, nullptr);
  EXPECT_STREQ(result->list->line, "Meier Hamburg 040 1");
  xdr_free(ztxdr::Proc(xdr_a_fetch_result_o), reinterpret_cast<char*>(result));
  result = a_fetch_extern_tebu_1(&handle, client_.get());
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->value, -1);
}

// The request carries just the number, without host or user. Status 0 comes with the entry found,
// status 25 with a number that no entry has.
TEST_P(TelebookStubs, NumberLookupFindsTheEntry) {
  ASSERT_TRUE(PutTelebook("KUNDEN", 0x3F));
  ASSERT_TRUE(PutEntry("KUNDEN", "MEIER", "+49 40 1"));
  a_proc111_i in{};
  Set(in.number, "+49 40 1");
  a_proc111_o* out = a_proc111_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->status, 0);
  EXPECT_STREQ(out->entry.entry, "MEIER");
  Set(in.number, "+49 40 2");
  out = a_proc111_1(&in, client_.get());
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->status, 25);
}

// The parameter reaches Connect through GetParam and also ends the test's name, so a failure shows
// its transport.
INSTANTIATE_TEST_SUITE_P(Transports, TelebookStubs, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Transports, TelebookRights, ::testing::Values("tcp", "udp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
