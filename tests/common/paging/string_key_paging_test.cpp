// Fetches keyed by strings over real RPC: telebook entries with keys at the
// ends of the alphabet, telebooks, recipient groups, group members, users
// and printers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "common/paging/list_paging.h"
#include "platform/base/debug_output.h"
#include "tests/common/paging/paging_fixture.h"

namespace {

using pagingtest::EntryOf;
using pagingtest::Fetched;
using pagingtest::kEntryBytes;
using pagingtest::KeysOf;
using pagingtest::kHost;
using pagingtest::kUser;
using pagingtest::Set;
using zttest::Fault;
using zttest::HostState;

// Keys in the server's order: unsigned bytes, blank-padded.
std::vector<std::string> Sorted(std::vector<std::string> keys) {
  // The comparison is KeyCompare over kListKeyWidth, not the one of std::string, so the expected
  // lists rest on the same key order as the paging. Both strings are passed as C strings, so a key
  // must not contain a zero byte.
  std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
    return KeyCompare(a.c_str(), b.c_str(), kListKeyWidth) < 0;
  });
  return keys;
}

// Identifiers around every carry and wrap of the key stepping.
const std::vector<std::string> kEdgeKeys = {
    "!",          "A",          "A!",         "A!!",        "A~",         "A\x7f",      "A\x80",
    "A\xfe",      "A\xff",      "A\xff!",     "A\xff\xff",  "AB",         "ABCDEFGHI",  "ABCDEFGHI!",
    "ABCDEFGHI\xfe", "ABCDEFGHI\xff", "ABCDEFGHJ", "ABCDEFGH\xff\xff", "ABCDEFGI", "Z", "a b",
    "a", "z",  "\xe4",       "\xfe\xff",   "\xff",       "\xff\xfe",   "\xff\xff\xff",
};

// The parameter is the transport, "tcp" or "udp", so each test below runs once over each. Tests
// whose outcome differs by transport ask Udp().
class StringKeyPagingTest : public pagingtest::PagingTest {
 protected:
  // The sign of count gives the direction: positive goes up from start, negative goes down from
  // it. The blocks are joined by a_get_tebul_ll_blocks, so callers see one list however many RPC
  // calls it took. The result converts to false when the fetch failed, and callers check this
  // before using it.
  Fetched<o_get_tebul_ll_o> Entries(const std::string& start, int32_t count) {
    a_get_tebul_ll_i request = EntryRequest(start, count);
    return Fetched<o_get_tebul_ll_o>(a_get_tebul_ll_blocks(&request, client_.get()), xdr_o_get_tebul_ll_o);
  }
};

TEST_P(StringKeyPagingTest, EveryKeyComesOnceWhereverTheBlocksEnd) {
  SeedEntries(kEdgeKeys);
  const std::vector<std::string> expected = Sorted(kEdgeKeys);
  // With one entry per block every key becomes the start of a step to the next block. The other
  // sizes move the boundaries: the 28 keys fill the last block exactly at 2, leave one entry over
  // at 3 and three at 5.
  for (long per_block : {1, 2, 3, 5}) {
    SCOPED_TRACE(pagingtest::Numbered("blocks of ", per_block));
    // The round before fetched with another block size, so whatever was remembered about it must
    // go before the new size is set.
    ForgetListBlockSizes();
    SetItemsPerBlock(per_block, kEntryBytes);
    const auto forwards = Entries("", INT32_MAX);
    ASSERT_TRUE(forwards);
    // The count and the list are checked separately, as the count is a field of its own and could
    // disagree with the nodes.
    EXPECT_EQ(forwards->count, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(KeysOf(forwards->list, EntryOf), expected);

  }
}

// Lowering leaves the first position alone, so a one-character key cannot
// be stepped backwards (see SingleCharacterKeyEndsABackwardFetchWithAnError).
TEST_P(StringKeyPagingTest, EveryLongerKeyComesOnceBackwards) {
  std::vector<std::string> keys;
  for (const std::string& key : kEdgeKeys) {
    // This drops the seven one-character keys and leaves 21, each with a second position that can
    // be lowered.
    if (key.size() > 1) keys.push_back(key);
  }
  SeedEntries(keys);
  const std::vector<std::string> expected = Sorted(keys);
  for (long per_block : {1, 2, 3, 5}) {
    SCOPED_TRACE(pagingtest::Numbered("blocks of ", per_block));
    ForgetListBlockSizes();
    SetItemsPerBlock(per_block, kEntryBytes);
    // Ten highest bytes sort at or above every seeded key, so the fetch starts at the very end.
    // The count of -1000 is far more than the 21 keys, so the beginning of the list ends the fetch
    // and not the count.
    const auto backwards = Entries(std::string(10, '\xff'), -1000);
    ASSERT_TRUE(backwards);
    EXPECT_EQ(backwards->count, static_cast<int32_t>(expected.size()));
    // A backward fetch still delivers its list in ascending order, so the later blocks, which hold
    // smaller keys, have to go in front of the earlier ones.
    EXPECT_EQ(KeysOf(backwards->list, EntryOf), expected);
  }
}

// One fetch and its outcome. The expected keys are in ascending order for either sign of count.
struct RangeCase {
  // Shown by SCOPED_TRACE when the case fails.
  const char* what;
  std::string start;
  // Positive counts go up from start and negative ones down, with the start key itself included if
  // it exists.
  int32_t count;
  std::vector<std::string> expected;
};

TEST_P(StringKeyPagingTest, StartKeysAreBlankPaddedAndCountsSigned) {
  SeedEntries({"ANNA", "BERT", "BERTA", "CARL", "DORA", "EMIL", "FRIDA"});
  // Blocks of two make the counts of three cross a boundary. From "BERT" with count 3, the first
  // block brings BERT and BERTA, and the second may add CARL but not DORA.
  SetItemsPerBlock(2, kEntryBytes);
  // For a start between two keys the direction decides the neighbour: "BERTB" going up begins at
  // CARL, while "CZ" going down begins at CARL and reaches back to BERT. "BERT" with -10 finds
  // just two entries, which is a short list and no error.
  const RangeCase cases[] = {
      {"forwards from a key that exists", "BERT", 3, {"BERT", "BERTA", "CARL"}},
      {"forwards from between two keys", "BERTB", 2, {"CARL", "DORA"}},
      {"a blank start key is the beginning", " ", 3, {"ANNA", "BERT", "BERTA"}},
      {"trailing blanks do not count", "BERT      ", 2, {"BERT", "BERTA"}},
      {"backwards up to a key that exists", "DORA", -3, {"BERTA", "CARL", "DORA"}},
      {"backwards from between two keys", "CZ", -3, {"BERT", "BERTA", "CARL"}},
      {"backwards stops at the beginning", "BERT", -10, {"ANNA", "BERT"}},
      {"forwards past the end", "G", 10, {}},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto fetched = Entries(c.start, c.count);
    // Finding nothing is a success as well: the last case must give a result with count 0, not a
    // null one.
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->count, static_cast<int32_t>(c.expected.size()));
    EXPECT_EQ(KeysOf(fetched->list, EntryOf), c.expected);
  }
}

TEST_P(StringKeyPagingTest, EmptyListAndListOfExactlyOneBlock) {
  // The size stays the same for both fetches, so it is set once.
  SetItemsPerBlock(3, kEntryBytes);
  {
    const auto none = Entries("", INT32_MAX);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count, 0);
    // An empty list is a null pointer inside a valid result, which sets it apart from a failed
    // fetch.
    EXPECT_EQ(none->list, nullptr);
    // The one empty block already shows the end, so no second call follows.
    EXPECT_EQ(BlockCalls(pagingtest::kEntryBlock), 1);
  }  // released before the next fetch reuses the result

  SeedEntries({"X", "Y", "Z"});
  const auto three = Entries("", INT32_MAX);
  ASSERT_TRUE(three);
  EXPECT_EQ(KeysOf(three->list, EntryOf), (std::vector<std::string>{"X", "Y", "Z"}));
  // The calls add up over the whole test: one for the empty list, then two for this one. Three
  // entries fill the block of three, and a full block does not tell whether more follow, so a
  // second call has to come back empty.
  EXPECT_EQ(BlockCalls(pagingtest::kEntryBlock), 1 + 2);
}

// A full block that ends on a key the stepping cannot raise (its positions
// after the first all hold the highest byte) would ask for the same block
// again and again.
TEST_P(StringKeyPagingTest, KeyThatCannotBeRaisedEndsTheFetchWithAnError) {
  // Ten characters, with the highest byte everywhere after the "A", which leaves no position the
  // stepping could raise.
  const std::string stuck = "A" + std::string(9, '\xff');
  // In key order the stuck key is third, so a block of three ends exactly on it.
  SeedEntries({"1", "2", stuck, "B", "C"});
  SetItemsPerBlock(3, kEntryBytes);
  DebugOutputStartCapture();
  // The three entries of the first block were already fetched, but the caller gets null and not a
  // shortened list that looks complete.
  EXPECT_FALSE(Entries("", INT32_MAX));
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  // The fetch notices the stuck key before it asks again, so the server sees a single call.
  EXPECT_EQ(BlockCalls(pagingtest::kEntryBlock), 1);
  // The text tells this end apart from an RPC failure, which would also give null.
  EXPECT_NE(trace.find("a_get_tebul_ll_1: the list key does not advance"), std::string::npos) << trace;

  // The same key inside a block, not at its end, is no trouble.
  SetItemsPerBlock(4, kEntryBytes);
  // With four entries per block the first block ends on "B", which can be raised, and the second
  // brings "C".
  ForgetListBlockSizes();
  const auto fetched = Entries("", INT32_MAX);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(KeysOf(fetched->list, EntryOf), (std::vector<std::string>{"1", "2", stuck, "B", "C"}));
}

TEST_P(StringKeyPagingTest, SingleCharacterKeyEndsABackwardFetchWithAnError) {
  SeedEntries({"A", "B", "C", "D"});
  // Going down from "D", the first block holds C and D, so the next one would have to start just
  // below "C".
  SetItemsPerBlock(2, kEntryBytes);
  EXPECT_FALSE(Entries("D", -10)) << "\"C\" cannot be lowered: its first position stays";
  // The error comes from the stepping itself, before a second block is requested.
  EXPECT_EQ(BlockCalls(pagingtest::kEntryBlock), 1);
}

TEST_P(StringKeyPagingTest, FailingLaterBlockGivesNull) {
  SeedEntries(kEdgeKeys);
  // At two entries per block the 28 keys need at least 14 calls, so a fault that lets three
  // through is sure to be met in the middle of the list.
  SetItemsPerBlock(2, kEntryBytes);
  // Over TCP the connection goes; over UDP the server answers with an error.
  server().SetFault("alpha", pagingtest::kEntryBlock, (Udp() ? Fault::SystemError() : Fault::Drop()).After(3));
  DebugOutputStartCapture();
  // The six entries from the three good blocks are not handed out.
  EXPECT_FALSE(Entries("", INT32_MAX));
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  // The part after the function name comes from the RPC layer, unlike the message about a key that
  // does not advance. The error itself differs between the transports, so the test stops at the
  // common prefix.
  EXPECT_NE(trace.find("a_get_tebul_ll_1: RPC: "), std::string::npos) << trace;
}

TEST_P(StringKeyPagingTest, TelebooksAndGroupsPageByTheirIdentifiers) {
  // The identifiers are out of order on purpose, and two hold bytes above 0x7f. As unsigned bytes
  // "\xc4mter" sorts last, after "Z\xff"; compared as signed characters it would come first.
  const std::vector<std::string> ids = {"PRIVAT", "\xc4mter", "FIRMA", "AB", "Z\xff", "KUNDEN", "LIEFER"};
  server().WithHost(kHost, [&](HostState& h) {
    // Telebooks that are already there would show up in the list and in the number of calls.
    h.store.telebooks.clear();
    for (const std::string& id : ids) {
      zttest::Telebook& book = h.store.telebooks[id];
      Set(book.record.tebu, id);
      // The owner is the same user the requests below are made as.
      Set(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x01;
      zttest::RecipientGroup& group = h.store.tgroups[id];
      Set(group.record.group, id);
      Set(group.record.owner_user, kUser);
      group.record.permissions[0] = 0x01;
    }
  });
  // The block size is set directly in bytes here, and the expected number of calls is worked out
  // from it and the measured size of each record type.
  const long block = 3000;
  SetConfig(Udp() ? "UDPBLKSIZE" : "TCPBLKSIZE", std::to_string(block));

  // The start identifier stays empty, which means the beginning of the list.
  a_get_tebu_llb_i books{};
  Set(books.host, kHost);
  Set(books.user, kUser);
  books.count = INT32_MAX;
  Fetched<a_get_tebu_llb_o> got_books(a_get_tebu_llb_blocks(&books, client_.get()), xdr_a_get_tebu_llb_o);
  ASSERT_TRUE(got_books);
  EXPECT_EQ(got_books->count, static_cast<int32_t>(ids.size()));
  EXPECT_EQ(KeysOf(got_books->list, [](const o_tebu_node& n) { return std::string(n.tebu.tebu); }), Sorted(ids));
  // Telebooks and groups differ in encoded size, so each list has its own number of entries per
  // block and its own expected number of calls.
  EXPECT_EQ(BlockCalls(pagingtest::kTelebookBlock),
            pagingtest::CallsForAll(ids.size(), pagingtest::PerBlock(block, MeasureItemBytes(xdr_o_tebu))));

  a_get_tgroup_llb_i groups{};
  Set(groups.host, kHost);
  Set(groups.user, kUser);
  // A single highest byte is enough to lie above all seven identifiers, so the backward fetch
  // covers the whole list.
  Set(groups.start_group, "\xff");
  // The count is -INT32_MAX because the positive counterpart of INT32_MIN does not fit into an
  // int32_t.
  groups.count = -INT32_MAX;
  Fetched<a_get_tgroup_llb_o> got_groups(a_get_tgroup_llb_blocks(&groups, client_.get()), xdr_a_get_tgroup_llb_o);
  ASSERT_TRUE(got_groups);
  EXPECT_EQ(KeysOf(got_groups->list, [](const o_tgroup_node& n) { return std::string(n.group.group); }),
            Sorted(ids));
  EXPECT_EQ(BlockCalls(pagingtest::kGroupBlock),
            pagingtest::CallsForAll(ids.size(), pagingtest::PerBlock(block, MeasureItemBytes(xdr_o_tgroup))));
}

TEST_P(StringKeyPagingTest, GroupMembersContinueAfterTheLastMemberOfEachBlock) {
  // Several entries of one telebook and entries of several telebooks, so
  // that blocks end inside a telebook and at its last entry.
  std::vector<std::pair<std::string, std::string>> members = {
      {"BOOK", "E1"}, {"BOOK", "E2"}, {"BOOK", "E3"}, {"BOOK", "E3!"}, {"BOOK", "E4"},
      {"FIRMA", "1"}, {"FIRMA", "2"}, {"PRIVAT", "A\xff"}, {"PRIVAT", "B"},
  };
  server().WithHost(kHost, [&](HostState& h) {
    zttest::RecipientGroup& group = h.store.tgroups["TEAM"];
    Set(group.record.group, "TEAM");
    Set(group.record.owner_user, kUser);
    group.record.permissions[0] = 0x03;
    // The members are listed above in ascending order of telebook and entry, so the same vector
    // serves as the expected result.
    for (const auto& member : members) group.members.insert(member);
  });
  a_get_tgroupl_ll_i request{};
  Set(request.host, kHost);
  Set(request.user, kUser);
  Set(request.group, "TEAM");
  request.execute = TRUE;
  // With one member per block, blocks end at E4 and at FIRMA 2, the last entries of their
  // telebooks. Sizes 2 and 4 end a block at E3!, inside BOOK, and size 9 puts the whole list into
  // one full block.
  for (long per_block : {1, 2, 4, 9}) {
    SCOPED_TRACE(pagingtest::Numbered("blocks of ", per_block));
    ForgetListBlockSizes();
    // The size given for one member is 3 * 11 * 4 + 4 = 136 bytes.
    SetItemsPerBlock(per_block, 3 * 11 * 4 + 4);
    Fetched<a_get_tgroupl_llb_o> got(a_get_tgroupl_ll_blocks(&request, client_.get()), xdr_a_get_tgroupl_llb_o);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->count, static_cast<int32_t>(members.size()));
    // Telebook and entry are compared as a pair, since an entry name alone does not identify a
    // member. The group name is checked in passing for each node.
    EXPECT_EQ(KeysOf(got->list,
                     [](const a_tgroup_member_node& n) {
                       EXPECT_STREQ(n.member.group, "TEAM");
                       return std::make_pair(std::string(n.member.tebu), std::string(n.member.entry));
                     }),
              members);
  }
}

TEST_P(StringKeyPagingTest, UserListWrapperSaysSoAndFetchesEveryUser) {
  std::vector<std::string> names = {kUser};
  server().WithHost(kHost, [&](HostState& h) {
    for (int i = 0; i < 40; ++i) {
      // Since 7 and 40 have no common factor, i * 7 % 40 takes each value from 0 to 39 once, but
      // out of order: i = 6 gives 42 % 40 = 2 and so the number 1002. The users are thus added
      // unsorted.
      const std::string name = pagingtest::Numbered("U", 1000 + i * 7 % 40);
      h.AddUser(name, "pw");
      Set(h.users[name].master.HostName, kHost);
      Set(h.users[name].master.UserName, name);
      names.push_back(name);
    }
    // The account of kUser is in the list too and needs the same master data as the new ones.
    Set(h.users[kUser].master.HostName, kHost);
    Set(h.users[kUser].master.UserName, kUser);
  });
  // The wrapper announces itself on stderr, so the capture must start before the call.
  testing::internal::CaptureStderr();
  Fetched<a_get_system_userlist_o> got(a_get_system_userlist_wrapper(client_.get()), xdr_a_get_system_userlist_o);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("a_get_system_userlist wrapper\n"), std::string::npos) << said;
  ASSERT_TRUE(got);
  // The expected names need sorting as they were added out of order, and duplicates go because the
  // number of names also enters the expected number of calls.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(KeysOf(got->list, [](const o_user_node& n) { return std::string(n.user.UserName); }), names);
  EXPECT_EQ(BlockCalls(pagingtest::kUserBlock),
            pagingtest::CallsForAll(names.size(), pagingtest::PerBlock(DefaultBlock(), MeasureItemBytes(xdr_o_user_rec))));
}

// The server finds a user by name and host, so each later block starts at
// the boundary user's host: forwards the last user's, backwards the first's.
TEST_P(StringKeyPagingTest, LaterUserBlocksStartAtTheBoundaryUsersHost) {
  std::vector<std::pair<std::string, std::string>> users;  // name and host, ascending
  server().WithHost(kHost, [&](HostState& h) {
    for (int i = 0; i < 7; ++i) h.AddUser(pagingtest::Numbered("U", 1000 + i), "pw");
    // The loop covers accounts that were there before as well, since they are part of the list the
    // server pages through.
    for (auto& [name, account] : h.users) {
      Set(account.master.UserName, name);
      // Each user gets a host of its own, so a recorded host tells which user a block started
      // from.
      Set(account.master.HostName, "H-" + name);
      users.emplace_back(name, "H-" + name);
    }
  });
  // A full last block would be followed by one more call, and the recorded starts would then have
  // an entry the loop below does not expect.
  ASSERT_EQ(users.size() % 3, 2u) << "the last block is short";
  SetItemsPerBlock(3, MeasureItemBytes(xdr_o_user_rec));
  for (const bool forwards : {true, false}) {
    SCOPED_TRACE(forwards ? "forwards" : "backwards");
    // The server keeps adding to this record, so the forward starts must be gone before the
    // backward fetch.
    server().WithHost(kHost, [](HostState& h) { h.user_block_starts.clear(); });
    a_get_system_userlist_llb_i request{};
    if (!forwards) Set(request.start_user, users.back().first);
    request.count = forwards ? INT32_MAX : -INT32_MAX;
    Fetched<a_get_system_userlist_llb_o> got(a_get_system_userlist_llb_blocks(&request, client_.get()),
                                            xdr_a_get_system_userlist_llb_o);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->count, static_cast<int32_t>(users.size()));

    // The request names no host, so the first block starts with an empty one.
    std::vector<std::string> expected = {""};
    for (std::size_t taken = 3; taken < users.size(); taken += 3) {
      // With eight users, going forwards gives the hosts of users[2] and users[5], the last of
      // each full block. Going backwards gives users[5] and then users[2], the first of each,
      // because the blocks are cut from the end.
      expected.push_back(forwards ? users[taken - 1].second : users[users.size() - taken].second);
    }
    const auto starts = server().ReadHost<std::vector<std::pair<std::string, std::string>>>(
        kHost, [](HostState& h) { return h.user_block_starts; });
    std::vector<std::string> hosts;
    for (const auto& start : starts) hosts.push_back(start.second);
    EXPECT_EQ(hosts, expected);
  }
}

TEST_P(StringKeyPagingTest, PrintersAllInOneFetch) {
  std::vector<std::string> names;
  server().WithHost(kHost, [&](HostState& h) {
    for (int i = 0; i < 25; ++i) {
      const std::string name = pagingtest::Numbered("LP", i);
      Set(h.store.printers[name].name, name);
      names.push_back(name);
    }
  });
  {
    // This fetch takes no request: there is neither a start key nor a count, and it always asks
    // for the whole list.
    Fetched<a_get_printer_llb_o> got(a_get_printer_llb_blocks(client_.get()), xdr_a_get_printer_llb_o);
    ASSERT_TRUE(got);
    // Sorted puts the names into key order, which need not be the order of their numbers.
    EXPECT_EQ(KeysOf(got->list, [](const o_printer_node& n) { return std::string(n.printer.name); }), Sorted(names));
    EXPECT_EQ(BlockCalls(pagingtest::kPrinterBlock),
              pagingtest::CallsForAll(names.size(), pagingtest::PerBlock(DefaultBlock(), MeasureItemBytes(xdr_o_printer))));
  }  // released before the next fetch reuses the result

  // One block gets through and the next fails, so the error meets a fetch that already holds
  // printers.
  server().SetFault("alpha", pagingtest::kPrinterBlock, Fault::SystemError().After(1));
  DebugOutputStartCapture();
  // A partial list is not handed out here either.
  EXPECT_FALSE(Fetched<a_get_printer_llb_o>(a_get_printer_llb_blocks(client_.get()), xdr_a_get_printer_llb_o));
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_NE(trace.find("a_get_printer_ll_1: RPC: "), std::string::npos) << trace;
}

INSTANTIATE_TEST_SUITE_P(Transports, StringKeyPagingTest, ::testing::Values("tcp", "udp"),
                         pagingtest::TransportName);

}  // namespace
