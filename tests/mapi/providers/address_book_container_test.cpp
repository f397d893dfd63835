// The address book's containers over real RPC against the test server:
// the hierarchy and contents built from the server's lists in steps, name
// resolution of fax numbers, and creating, saving and deleting telebooks,
// groups and entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "mapi/providers/ab_container.h"
#include "mapi/providers/provider_tags.h"
#include "platform/mapi/support.h"
#include "tests/mapi/providers/address_book_fixture.h"
#include "tests/mapi/providers/address_dialog_person.h"

namespace zttest {
namespace {

// Procedures of the user program the containers call.
constexpr uint32_t kPutGroup = 63, kPutMember = 67, kDelMember = 69, kPutBook = 77, kGetBook = 78, kDelBook = 80,
                   kEntryBlock = 83, kDelEntry = 84, kMemberBlock = 93, kBookBlock = 102, kGroupBlock = 104,
                   kNueNumber = 1008;

// Display names of the table's rows in its order.
std::vector<std::string> Names(LPMAPITABLE table) {
  SizedSPropTagArray(1, columns) = {1, {PR_DISPLAY_NAME}};
  LPSRowSet rows = nullptr;
  std::vector<std::string> names;
  EXPECT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
  if (rows == nullptr) return names;
  for (ULONG i = 0; i < rows->cRows; ++i) {
    const SPropValue& v = rows->aRow[i].lpProps[0];
    names.push_back(v.ulPropTag == PR_DISPLAY_NAME ? v.Value.lpszA : "<none>");
    // Each row's property array is an allocation of its own, so it is freed before the row set
    // that points to it.
    MAPIFreeBuffer(rows->aRow[i].lpProps);
  }
  MAPIFreeBuffer(rows);
  return names;
}

// Base of the container tests: a logon with the telebook PB1 holding Miller (AD1), an unnamed
// entry (AD2) and Adams (AD3). References handed out by Open and Held are collected in held_, so a
// test normally releases nothing itself; one that does must first take its objects out of held_.
class ContainerTest : public AddressBookTest {
 protected:
  // The base set-up has already stored PB1 with AD1 and AD2, and this adds AD3. The block size of
  // 2 is configured before the logon, and the profile service must exist before it too, because
  // the support object for the logon is built from the profile's first service.
  void SetUp() override {
    AddressBookTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      h.config["PHONEBOOKB"] = "2";
      AddEntry(h, kBook, "AD3", "Adams");
    });
    MakeBookService();
    logon_ = Logon();
    ASSERT_NE(logon_, nullptr);
  }
  // The held objects go first, because the base tear-down logs off and releases the logons and
  // providers they came from and then uninitialises MAPI.
  void TearDown() override {
    for (LPUNKNOWN object : held_) object->Release();
    AddressBookTest::TearDown();
  }

  // A container of the kind and key, held until the test ends.
  IABContainer* Open(ULONG kind, const std::string& key = "", HRESULT* result = nullptr) {
    // The root has no entry id of its own here: it is opened with size 0. ExactEntryId still
    // allocates one byte in that case, so the pointer passed is not null.
    ExactEntryId id(kind == ROOT_CONT ? std::vector<BYTE>{} : EntryIdBytes(kind, key));
    ULONG type = 0;
    LPUNKNOWN unknown = nullptr;
    HRESULT hr = logon_->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown);
    // A caller that passes result judges the outcome itself; without it, any result but S_OK fails
    // the test.
    if (result) *result = hr;
    else EXPECT_EQ(hr, S_OK);
    if (FAILED(hr)) return nullptr;
    EXPECT_EQ(type, kind == TGROUP_CONT ? MAPI_DISTLIST : MAPI_ABCONT);
    // The reference from OpenEntry moves into held_. The pointer returned below is the same object
    // without a further reference, so callers must not release it.
    held_.push_back(unknown);
    // The cast goes through void* and not through QueryInterface, so it relies on OpenEntry having
    // returned the object's IMAPIProp pointer.
    return static_cast<IABContainer*>(static_cast<IMAPIProp*>(static_cast<void*>(unknown)));
  }
  LPMAPITABLE Held(LPMAPITABLE table) {
    if (table) held_.push_back(table);
    return table;
  }
  // Opens a root through the current logon_ at each call, so a test that reseeds the telebooks
  // assigns a new Logon() first. The earlier logon isn't lost by that: the fixture's logons_ keeps
  // it until tear-down.
  LPMAPITABLE Hierarchy() {
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(Open(ROOT_CONT)->GetHierarchyTable(0, &table), S_OK);
    return Held(table);
  }
  // When a failure is expected, table stays null unless the container sets it, and Held passes
  // null through without storing it, so the caller can check the returned pointer.
  LPMAPITABLE Contents(IABContainer* container, HRESULT expected = S_OK) {
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(container->GetContentsTable(0, &table), expected);
    return Held(table);
  }
  static void Inject(uint32_t procedure, Fault fault) { server().SetFault("alpha", procedure, fault); }

  IABLogon* logon_ = nullptr;
  std::vector<LPUNKNOWN> held_;
};

TEST_F(ContainerTest, TheHierarchyHoldsTheThreeRootsThenTheTelebooksByName) {
  // The base fixture has stored PB1, so the list is emptied to show the three fixed rows alone.
  server().WithHost(kHost, [](HostState& h) { h.store.telebooks.clear(); });
  EXPECT_EQ(Names(Hierarchy()), (std::vector<std::string>{"LabelAddr", "LabelPhoneGroup", "LabelPhoneBook"}));

  // A new root sees the server's telebooks; the open one kept its rows.
  server().WithHost(kHost, [](HostState& h) {
    AddBook(h, "PB7", "Zeta");
    AddBook(h, "PB8", "Alpha");
    AddBook(h, "PB9", "");
  });
  logon_ = Logon();
  // Telebooks follow the fixed rows in order of their shown names, not their keys. PB9 has no name
  // and is listed by a substitute text made of parent and key, here with an empty parent; its
  // parenthesis sorts before the letters, so it precedes Alpha and Zeta.
  EXPECT_EQ(Names(Hierarchy()), (std::vector<std::string>{"LabelAddr", "LabelPhoneGroup", "LabelPhoneBook",
                                                          "(empty, key :PB9)", "Alpha", "Zeta"}));
}

TEST_F(ContainerTest, ListStepsMakeNoDuplicateRowsAndAsMuchCallsAsTheirSizes) {
  struct Case {
    int telebooks;
    int calls;  // steps of 3, each from the last one's key on, until one brings nothing new
  } cases[] = {{0, 1}, {2, 2}, {3, 2}, {7, 4}};
  // A step begins with the last key already known, so a list that isn't empty ends with a call
  // that repeats one row. Seven telebooks, PB10 to PB16, take four calls: 10 to 12, 12 to 14, 14
  // to 16, then 16 alone. Three take two calls, and an empty list ends after the first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.telebooks);
    server().WithHost(kHost, [&](HostState& h) {
      h.store.telebooks.clear();
      // Numbering from 10 keeps the keys at two digits, so their text order is also their numeric
      // order.
      for (int i = 0; i < c.telebooks; ++i) AddBook(h, "PB" + std::to_string(10 + i), "Book " + std::to_string(i));
    });
    logon_ = Logon();
    const int before = Calls(kBookBlock);
    EXPECT_EQ(Names(Hierarchy()).size(), static_cast<size_t>(3 + c.telebooks));
    EXPECT_EQ(Calls(kBookBlock) - before, c.calls);
  }
  // Contents in steps of the server's block size, 2: AD1 and AD2, AD2 and
  // AD3, then AD3 alone.
  server().WithHost(kHost, [](HostState& h) {
    // The loop above cleared all telebooks, PB1 included, so it is stored again with exactly three
    // entries. Each entry's name equals its key, which makes order by name and order by key the
    // same.
    AddBook(h, kBook, "");
    for (const char* entry : {"AD1", "AD2", "AD3"}) AddEntry(h, kBook, entry, entry);
  });
  const int before = Calls(kEntryBlock);
  EXPECT_EQ(Names(Contents(Open(TBOOK_CONT, kBook))), (std::vector<std::string>{"AD1", "AD2", "AD3"}));
  EXPECT_EQ(Calls(kEntryBlock) - before, 3);
}

TEST_F(ContainerTest, ContentsOfATelebookTheGroupRootAndAGroup) {
  server().WithHost(kHost, [](HostState& h) {
    AddGroup(h, "PG1", "Sales", {{kBook, "AD1"}, {kBook, "AD3"}});
    AddGroup(h, "PG2", "Board", {});
  });
  EXPECT_EQ(Names(Contents(Open(TBOOK_CONT, kBook))),
            (std::vector<std::string>{"(empty, key PB1:AD2)", "Adams", "Miller"}));
  EXPECT_EQ(Names(Contents(Open(PHONEGROUP_ROOT_CONT))), (std::vector<std::string>{"Board", "Sales"}));
  IABContainer* group = Open(TGROUP_CONT, "PG1");
  // The members are shown with the names of their telebook entries and sorted by them: AD3 is
  // Adams and comes before AD1, Miller, although the keys run the other way.
  EXPECT_EQ(Names(Contents(group)), (std::vector<std::string>{"Adams", "Miller"}));
  EXPECT_EQ(TextOf(group, PR_ADDRTYPE), "ZENTRA");
  EXPECT_EQ(TextOf(group, PR_EMAIL_ADDRESS), "PG1");
  // The search key is the address type, a colon and the address, followed by a line feed and the
  // terminating zero, which counts as part of the value: 12 bytes for PG1.
  EXPECT_EQ(BinaryOf(group, PR_SEARCH_KEY), (std::vector<BYTE>{'Z', 'E', 'N', 'T', 'R', 'A', ':', 'P', 'G', '1', '\n', 0}));
  EXPECT_EQ(LongOf(group, PR_DISPLAY_TYPE), static_cast<LONG>(DT_DISTLIST));
  EXPECT_EQ(LongOf(Open(TBOOK_CONT, kBook), PR_ZT_TBOOK), 1);
}

TEST_F(ContainerTest, AServerFailureInTheMiddleLeavesNoTableAndTheNextRequestStartsAgain) {
  IABContainer* book = Open(TBOOK_CONT, kBook);
  // The first block arrives and the second call fails once, so the container has read AD1 and AD2
  // when the error comes.
  Inject(kEntryBlock, Fault::ProcUnavailable().After(1).Times(1));
  EXPECT_EQ(Contents(book, MAPI_E_NETWORK_ERROR), nullptr);
  const int before = Calls(kEntryBlock);
  EXPECT_EQ(Names(Contents(book)).size(), 3u);
  // Three calls show that the rows of the broken attempt were dropped: AD1 and AD2, AD2 and AD3,
  // AD3. Going on from AD2 would have taken two.
  EXPECT_EQ(Calls(kEntryBlock) - before, 3);
}

TEST_F(ContainerTest, OnlyTheRootHasAHierarchyAndTheRootHasNoContents) {
  LPMAPITABLE table = nullptr;
  EXPECT_EQ(Open(TBOOK_CONT, kBook)->GetHierarchyTable(0, &table), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(table, nullptr);
  // The roots answer a request for contents with a table without rows, not with an error, unlike
  // the refused hierarchy above.
  EXPECT_TRUE(Names(Contents(Open(ROOT_CONT))).empty());
  EXPECT_TRUE(Names(Contents(Open(PHONEBOOK_ROOT_CONT))).empty());
}

// An address list of one entry with a display name, or without one.
struct OneRecipient {
  // The list and the entry's property array are separate allocations, as MAPI requires of an
  // address list, so that ResolveNames can replace the array. The name is allocated onto the array
  // with MAPIAllocateMore and is freed together with it.
  explicit OneRecipient(const char* name) {
    MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(1)), reinterpret_cast<void**>(&list));
    list->cEntries = 1;
    LPSPropValue values = nullptr;
    MAPIAllocateBuffer(2 * sizeof(SPropValue), reinterpret_cast<void**>(&values));
    values[0].ulPropTag = PR_RECIPIENT_TYPE;
    values[0].Value.l = MAPI_TO;
    values[1].ulPropTag = PR_DISPLAY_NAME;
    const size_t n = std::strlen(name) + 1;
    MAPIAllocateMore(static_cast<ULONG>(n), values, reinterpret_cast<void**>(&values[1].Value.lpszA));
    std::memcpy(values[1].Value.lpszA, name, n);
    list->aEntries[0] = {0, 2, values};
  }
  ~OneRecipient() {
    // This frees whatever array the entry holds now, which after a successful resolution may be
    // another one than the constructor made. Keeping a copy of the original pointer for this would
    // risk a double free.
    MAPIFreeBuffer(list->aEntries[0].rgPropVals);
    MAPIFreeBuffer(list);
  }
  // For string properties only, as the value is read as lpszA. The whole tag has to match, type
  // included.
  std::string Text(ULONG tag) const {
    for (ULONG i = 0; i < list->aEntries[0].cValues; ++i)
      if (list->aEntries[0].rgPropVals[i].ulPropTag == tag) return list->aEntries[0].rgPropVals[i].Value.lpszA;
    return "<missing>";
  }
  bool Has(ULONG tag) const {
    for (ULONG i = 0; i < list->aEntries[0].cValues; ++i)
      if (list->aEntries[0].rgPropVals[i].ulPropTag == tag) return true;
    return false;
  }
  LPADRLIST list = nullptr;
};

TEST_F(ContainerTest, ResolveNamesResolvesFaxNumbersOnly) {
  // Digits alone would resolve, so this text tests the length: 5000 of them must be left
  // unresolved and the typed name unchanged.
  const std::string digits(5000, '7');
  struct Case {
    std::string typed;
    ULONG flagBefore, flagAfter;
    const char* name;     // the resolved display name
    const char* address;  // PR_EMAIL_ADDRESS of the one-off
  } cases[] = {
      {"030 1234", MAPI_UNRESOLVED, MAPI_RESOLVED, " 1234", "030"},
      {"123", MAPI_UNRESOLVED, MAPI_RESOLVED, "123", "123"},
      {"0711 123456 Miller", MAPI_UNRESOLVED, MAPI_RESOLVED, " 123456 Miller", "0711"},
      {"Miller 123", MAPI_UNRESOLVED, MAPI_UNRESOLVED, nullptr, nullptr},
      {"+49 711", MAPI_UNRESOLVED, MAPI_UNRESOLVED, nullptr, nullptr},
      {"a@b", MAPI_UNRESOLVED, MAPI_UNRESOLVED, nullptr, nullptr},
      {"0711@host", MAPI_UNRESOLVED, MAPI_UNRESOLVED, nullptr, nullptr},
      {"0711", MAPI_RESOLVED, MAPI_RESOLVED, nullptr, nullptr},  // already resolved: untouched
      {"0711", MAPI_AMBIGUOUS, MAPI_AMBIGUOUS, nullptr, nullptr},
      {digits, MAPI_UNRESOLVED, MAPI_UNRESOLVED, nullptr, nullptr},
  };
  IABContainer* root = Open(ROOT_CONT);
  SizedSPropTagArray(3, tags) = {3, {PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS}};
  // A text resolves when it starts with a number that ends at a blank or at the end of the text.
  // The number becomes the address and the rest, with its leading blank, the display name: "030
  // 1234" gives "030" and " 1234". Without a rest the number serves as both. A leading letter or
  // plus sign, or an @ after the digits, leaves the text unresolved.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.substr(0, 40));
    OneRecipient recipient(c.typed.c_str());
    // Laid out like a MAPI flag list with room for one flag, since the library's type ends in an
    // array of variable length.
    struct {
      ULONG cFlags;
      ULONG ulFlag[1];
    } flags = {1, {c.flagBefore}};
    // The call returns S_OK even if nothing was resolved; the outcome for a recipient is found in
    // its flag alone.
    EXPECT_EQ(root->ResolveNames(reinterpret_cast<LPSPropTagArray>(&tags), 0, recipient.list,
                                 reinterpret_cast<LPFlagList>(&flags)),
              S_OK);
    EXPECT_EQ(flags.ulFlag[0], c.flagAfter);
    if (c.name) {
      EXPECT_EQ(recipient.Text(PR_DISPLAY_NAME), c.name);
      EXPECT_EQ(recipient.Text(PR_ADDRTYPE), "FAX");
      EXPECT_EQ(recipient.Text(PR_EMAIL_ADDRESS), c.address);
      EXPECT_TRUE(recipient.Has(PR_RECIPIENT_TYPE));  // the entry's own values stay
    } else {
      EXPECT_EQ(recipient.Text(PR_DISPLAY_NAME), c.typed);
      EXPECT_FALSE(recipient.Has(PR_ADDRTYPE));
    }
  }
}

TEST_F(ContainerTest, TheCreationTemplatesOfEachKind) {
  struct Case {
    ULONG kind;
    const char* key;
    ULONG templateKind;
    const char* parent;
    ULONG displayType;
    const char* name;
  } cases[] = {
      {PHONEBOOK_ROOT_CONT, "", TBOOK_CONT, "", DT_WAN, "LabelOnePhonebook"},
      {PHONEGROUP_ROOT_CONT, "", TGROUP_CONT, "", DT_WAN, "LabelOnePhonegroup"},
      {TBOOK_CONT, kBook, TBOOK_ENTRY, kBook, DT_MAILUSER, "LabelOneRecipient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    LPUNKNOWN unknown = nullptr;
    ASSERT_EQ(Open(c.kind, c.key)->OpenProperty(PR_CREATE_TEMPLATES, &IID_IMAPITable, 0, 0, &unknown), S_OK);
    LPMAPITABLE table = Held(static_cast<LPMAPITABLE>(static_cast<void*>(unknown)));
    LPSRowSet rows = nullptr;
    ASSERT_EQ(HrQueryAllRows(table, nullptr, nullptr, nullptr, 0, &rows), S_OK);
    ASSERT_EQ(rows->cRows, 1u);
    const SRow& row = rows->aRow[0];
    // The values below are read by position, so the number of columns is checked before them.
    ASSERT_EQ(row.cValues, 7u);
    EXPECT_STREQ(row.lpProps[0].Value.lpszA, "ZENTRA");
    EXPECT_STREQ(row.lpProps[1].Value.lpszA, c.name);
    // The template's entry id has an empty key. For an entry it carries the telebook as parent,
    // because the new entry must know where it belongs. This is the form of id that the tests
    // below hand to CreateEntry.
    EXPECT_EQ(std::vector<BYTE>(row.lpProps[2].Value.bin.lpb, row.lpProps[2].Value.bin.lpb + row.lpProps[2].Value.bin.cb),
              EntryIdBytes(c.templateKind, "", c.parent));
    EXPECT_EQ(row.lpProps[3].Value.b, 1);
    EXPECT_EQ(row.lpProps[5].Value.l, static_cast<LONG>(c.displayType));
    MAPIFreeBuffer(row.lpProps);
    MAPIFreeBuffer(rows);
  }
  LPUNKNOWN unknown = nullptr;
  // The root itself offers nothing to create, so asking it for templates fails instead of giving
  // an empty table.
  EXPECT_EQ(Open(ROOT_CONT)->OpenProperty(PR_CREATE_TEMPLATES, &IID_IMAPITable, 0, 0, &unknown),
            MAPI_E_INVALID_ENTRYID);
}

TEST_F(ContainerTest, CreateEntryRefusesShortTemplatesAndKindsItCannotMake) {
  IABContainer* books = Open(PHONEBOOK_ROOT_CONT);
  const int numbers = server().ReadHost<int>(kHost, [](HostState& h) { return h.CallCount("alpha", kNueNumber); });
  std::vector<BYTE> bytes = EntryIdBytes(TBOOK_CONT);
  // One byte short of a full entry id, in a block of just that size, so a read of the whole
  // structure before the size check would run past the end.
  ExactEntryId shortId(std::vector<BYTE>(bytes.begin(), bytes.end() - 1));
  ExactEntryId groupRoot(EntryIdBytes(PHONEGROUP_ROOT_CONT));
  for (const ExactEntryId* id : {&shortId, &groupRoot}) {
    // A value other than null goes in, so the null expected below proves that CreateEntry clears
    // the output on failure.
    LPMAPIPROP created = reinterpret_cast<LPMAPIPROP>(1);
    EXPECT_EQ(books->CreateEntry(id->size, id->Id(), 0, &created), MAPI_E_INVALID_ENTRYID);
    EXPECT_EQ(created, nullptr);
  }
  // The refusal comes before a new number is requested, so a bad template doesn't use one up on
  // the server.
  EXPECT_EQ(Calls(kNueNumber), numbers);
}

TEST_F(ContainerTest, ANewTelebookSavedOnceIsInTheOpenHierarchyOwnedByTheUser) {
  LPMAPITABLE hierarchy = Hierarchy();
  ASSERT_EQ(Names(hierarchy).size(), 4u);
  // The new key is built from this number as "PB" and eight lower-case hexadecimal digits: 0x2a
  // becomes PB0000002a. It is already in the entry id before the first save.
  server().WithHost(kHost, [](HostState& h) { h.next_nue_nr = 0x2a; });
  ExactEntryId blank(EntryIdBytes(TBOOK_CONT));
  LPMAPIPROP created = nullptr;
  ASSERT_EQ(Open(PHONEBOOK_ROOT_CONT)->CreateEntry(blank.size, blank.Id(), 0, &created), S_OK);
  held_.push_back(created);
  EXPECT_EQ(BinaryOf(created, PR_ENTRYID), EntryIdBytes(TBOOK_CONT, "PB0000002a"));
  EXPECT_EQ(blank.data[24], 0);  // the caller's template stays blank
  EXPECT_EQ(LongOf(created, PR_ZT_NEW_ENTRY), 1);
  EXPECT_EQ(TextOf(created, PR_DISPLAY_NAME), "");
  SPropValue name{};
  name.ulPropTag = PR_DISPLAY_NAME;
  name.Value.lpszA = const_cast<char*>("Customers");
  ASSERT_EQ(HrSetOneProp(created, &name), S_OK);
  ASSERT_EQ(created->SaveChanges(KEEP_OPEN_READWRITE), S_OK);

  // This is the table opened before the telebook was created. The save adds the row to it at its
  // sorted place, without a new logon or a new table.
  EXPECT_EQ(Names(hierarchy), (std::vector<std::string>{"LabelAddr", "LabelPhoneGroup", "LabelPhoneBook",
                                                        "(empty, key :PB1)", "Customers"}));
  const ts_o_tebu stored = server().ReadHost<ts_o_tebu>(
      kHost, [](HostState& h) { return h.store.telebooks["PB0000002a"].record; });
  EXPECT_STREQ(stored.name, "Customers");
  EXPECT_STREQ(stored.owner_user, kUser);
  // The creator gets the same first permission value that the fixture gives to the user's own
  // telebooks, and the other two stay zero.
  EXPECT_EQ(static_cast<BYTE>(stored.permissions[0]), 0x3F);
  EXPECT_EQ(stored.permissions[1], 0);
  EXPECT_EQ(stored.permissions[2], 0);
}

TEST_F(ContainerTest, WithoutANumberFromTheServerNothingIsCreated) {
  Inject(kNueNumber, Fault::ProcUnavailable());
  // Procedure 2 of the "nue" program is made to fail as well as the number call of the user
  // program, and both stay down for all three kinds.
  server().SetFault("nue", 2, Fault::ProcUnavailable());
  const int puts = Calls(kPutBook);
  for (ULONG kind : {TBOOK_CONT, TGROUP_CONT, TBOOK_ENTRY}) {
    SCOPED_TRACE(kind);
    ExactEntryId blank(EntryIdBytes(kind, "", kind == TBOOK_ENTRY ? kBook : ""));
    LPMAPIPROP created = nullptr;
    // A telebook container is used for all three kinds, since the template's kind and not the
    // container decides what is made. That the error is the network one shows that each template
    // was accepted and the number was what failed.
    EXPECT_EQ(Open(TBOOK_CONT, kBook)->CreateEntry(blank.size, blank.Id(), 0, &created), MAPI_E_NETWORK_ERROR);
    EXPECT_EQ(created, nullptr);
  }
  EXPECT_EQ(Calls(kPutBook), puts);
}

TEST_F(ContainerTest, DeleteEntriesDeletesByKindAndReportsThePartOfTheFailedOnes) {
  server().WithHost(kHost, [](HostState& h) {
    AddBook(h, "PB2", "Old");
    AddGroup(h, "PG1", "Sales", {});
  });
  LPMAPITABLE hierarchy = Hierarchy();
  LPMAPITABLE entries = Contents(Open(TBOOK_CONT, kBook));
  std::vector<BYTE> book = EntryIdBytes(TBOOK_CONT, "PB2"), entry = EntryOf("AD1"), twenty(20, 0);
  // The unusable id of 20 bytes stands between two full ones, so the deletion of AD1 shows that
  // the work goes on after a failure. The result is then a warning that part was done, not an
  // error.
  SBinary ids[] = {{48, book.data()}, {20, twenty.data()}, {48, entry.data()}};
  ENTRYLIST list{3, ids};
  // The kind decides: the group's DeleteEntries deletes a telebook and an entry.
  EXPECT_EQ(Open(TGROUP_CONT, "PG1")->DeleteEntries(&list, 0), MAPI_W_PARTIAL_COMPLETION);
  server().ReadHost<int>(kHost, [](HostState& h) {
    EXPECT_EQ(h.store.telebooks.count("PB2"), 0u);
    EXPECT_EQ(h.store.telebooks[kBook].entries.count("AD1"), 0u);
    return 0;
  });
  EXPECT_EQ(Names(hierarchy).size(), 4u);  // the root's rows follow
  // The telebook's contents table was opened earlier and the deletion ran through a group, yet
  // Miller's row (AD1) is gone from it.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"(empty, key PB1:AD2)", "Adams"}));
  ENTRYLIST none{0, nullptr};
  EXPECT_EQ(Open(ROOT_CONT)->DeleteEntries(&none, 0), S_OK);
}

TEST_F(ContainerTest, ReadOnlyContainersAndLongNamesAreRefusedWithoutAServerCall) {
  const int puts = Calls(kPutBook) + Calls(kPutGroup);
  for (ULONG kind : {ROOT_CONT, PHONEBOOK_ROOT_CONT, PHONEGROUP_ROOT_CONT})
    EXPECT_EQ(Open(kind)->SaveChanges(KEEP_OPEN_READWRITE), MAPI_E_NO_ACCESS) << kind;
  server().WithHost(kHost, [](HostState& h) { AddGroup(h, "PG1", "Sales", {}); });
  struct Case {
    std::string name;
    HRESULT result;
  } cases[] = {{std::string(31, 'x'), MAPI_E_INVALID_PARAMETER}, {std::string(30, 'y'), S_OK}};
  // The overlong name is tried first on each container, so the second case also shows that a
  // refused save leaves the object usable. 31 characters are refused and 30 are stored in full.
  for (ULONG kind : {TBOOK_CONT, TGROUP_CONT}) {
    IABContainer* container = Open(kind, kind == TBOOK_CONT ? kBook : "PG1");
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name.size());
      SPropValue name{};
      name.ulPropTag = PR_DISPLAY_NAME;
      name.Value.lpszA = const_cast<char*>(c.name.c_str());
      // Setting the name succeeds at any length tried here; the limit is applied when the object
      // is saved.
      ASSERT_EQ(HrSetOneProp(container, &name), S_OK);
      EXPECT_EQ(container->SaveChanges(KEEP_OPEN_READWRITE), c.result);
    }
  }
  // Two more calls in all: the accepted save of the telebook and that of the group. The roots and
  // the overlong names reached no put procedure.
  EXPECT_EQ(Calls(kPutBook) + Calls(kPutGroup), puts + 2);
  EXPECT_EQ(server().ReadHost<std::string>(kHost, [](HostState& h) { return std::string(h.store.tgroups["PG1"].record.name); }),
            std::string(30, 'y'));
}

TEST_F(ContainerTest, RefusedAndFailedSavesAreNoAccessAndNetworkErrors) {
  // A server that answers with a refusal means no access, while a call that can't be carried out
  // means a network error. The second fault takes the place of the first for the same procedure,
  // and the same open container is saved both times.
  Inject(kPutBook, Fault::Refuse(0));
  IABContainer* book = Open(TBOOK_CONT, kBook);
  EXPECT_EQ(book->SaveChanges(KEEP_OPEN_READWRITE), MAPI_E_NO_ACCESS);
  Inject(kPutBook, Fault::ProcUnavailable());
  EXPECT_EQ(book->SaveChanges(KEEP_OPEN_READWRITE), MAPI_E_NETWORK_ERROR);
}

TEST_F(ContainerTest, ATelebookFoundByItsEntryStaysAliveWhileItsLastUserReleasesIt) {
  // Entry saves look up the open telebook while another thread lets it go.
  for (int round = 0; round < 50; ++round) {
    IABContainer* book = Open(TBOOK_CONT, kBook);
    LPMAPITABLE table = Contents(book);
    // Open and Contents each put a reference into held_. Both are taken out again, because the
    // thread below releases them and tear-down would otherwise do it a second time.
    held_.pop_back();
    held_.pop_back();
    LPMAPIPROP user = OpenUser(logon_, "AD1");
    // The thread waits for this flag, so that the releases and the save start as close together as
    // possible. Which comes first varies, hence the many rounds.
    std::atomic<bool> go{false};
    std::thread releaser([&] {
      while (!go) std::this_thread::yield();
      table->Release();
      book->Release();
    });
    go = true;
    // The save must succeed whether it finds the telebook still open or already gone.
    EXPECT_EQ(user->SaveChanges(KEEP_OPEN_READWRITE), S_OK);
    releaser.join();
    user->Release();
  }
}

// The members of a group through the mail client's session: the member
// button shows the address dialog, where a person browses the telebooks,
// takes entries and removes members.
class MemberTest : public ContainerTest {
 protected:
  // Makes the members Miller (AD1), Adams (AD3) and Baker (AD4), and leaves the unnamed AD2 and
  // Clark of the second telebook free to be added. The group is opened last, when all of this is
  // stored.
  void SetUp() override {
    ContainerTest::SetUp();
    server().WithHost(kHost, [](HostState& h) {
      AddEntry(h, kBook, "AD4", "Baker");
      AddBook(h, "PB2", "Customers");
      AddEntry(h, "PB2", "AD9", "Clark");
      AddGroup(h, "PG1", "Sales", {{kBook, "AD1"}, {kBook, "AD3"}, {kBook, "AD4"}});
    });
    group_ = OpenGroup();
  }
  // The group as the mail client opens it, afresh each time.
  IABContainer* OpenGroup() {
    ExactEntryId id(EntryIdBytes(TGROUP_CONT, "PG1"));
    ULONG type = 0;
    LPUNKNOWN unknown = nullptr;
    EXPECT_EQ(Session()->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown), S_OK);
    EXPECT_EQ(type, MAPI_DISTLIST);
    // Held like the logon's objects, so it is released before the base tear-down logs the session
    // off.
    if (unknown) held_.push_back(unknown);
    return static_cast<IABContainer*>(static_cast<IMAPIProp*>(static_cast<void*>(unknown)));
  }
  // The member button of the group's page, pressed; the person then acts
  // in the address dialog.
  HRESULT PressMembers(std::function<void(const AddressDialogPerson&)> person) {
    // The expectation has to be in place before the button is activated: Activate shows the dialog
    // and comes back when the person has closed it, with the dialog's outcome as its result.
    windows_.Boxes().ExpectDialog("LabelModifyGroup", [person](zt::ui::HWND dialog) { person(AddressDialogPerson{dialog}); });
    LPUNKNOWN unknown = nullptr;
    EXPECT_EQ(group_->OpenProperty(PR_ZT_MEMBER_BUTTON, &IID_IMAPIControl, 0, 0, &unknown), S_OK);
    LPMAPICONTROL button = static_cast<LPMAPICONTROL>(static_cast<void*>(unknown));
    HRESULT hr = button->Activate(0, 0);
    button->Release();
    return hr;
  }
  // Gives the entry keys without their telebooks. They come ordered by telebook first, so AD9 of
  // PB2 follows the entries of PB1.
  static std::vector<std::string> StoredMembers() {
    return server().ReadHost<std::vector<std::string>>(kHost, [](HostState& h) {
      std::vector<std::string> members;
      for (const auto& [book, entry] : h.store.tgroups["PG1"].members) members.push_back(entry);
      return members;
    });
  }
  IABContainer* group_ = nullptr;
};

// What the person does in one dialog: ">" chooses a telebook, "+" takes
// a listed entry, "-" removes a recipient from the well; then OK.
void Act(const AddressDialogPerson& person, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    const std::string name = step.substr(1);
    if (step[0] == '>') person.Browse(name);
    else if (step[0] == '+') person.Take(name);
    else person.Remove(name);
  }
  person.Ok();
}

TEST_F(MemberTest, TheMemberButtonShowsTheMembersAndSavingMakesExactlyTheCallsOfTheChange) {
  const std::string unnamed = "(empty, key PB1:AD2)";
  struct Case {
    const char* what;
    std::vector<std::vector<std::string>> dialogs;  // the steps of each dialog
    int puts, deletes;
    std::vector<std::string> stored;
  } cases[] = {
      {"adding one", {{"+" + unnamed}}, 1, 0, {"AD1", "AD2", "AD3", "AD4"}},
      {"adding one of another telebook", {{">Customers", "+Clark"}}, 1, 0, {"AD1", "AD3", "AD4", "AD9"}},
      {"removing two neighbours", {{"-Adams", "-Baker"}}, 0, 2, {"AD1"}},
      {"adding then removing one", {{"+" + unnamed}, {"-" + unnamed}}, 0, 0, {"AD1", "AD3", "AD4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous case saved its changes, so the stored members are put back and the group is
    // opened anew to start from them.
    server().WithHost(kHost, [](HostState& h) { h.store.tgroups["PG1"].members = {{kBook, "AD1"}, {kBook, "AD3"}, {kBook, "AD4"}}; });
    group_ = OpenGroup();
    std::vector<std::vector<std::string>> started;
    for (const auto& steps : c.dialogs)
      ASSERT_EQ(PressMembers([&](const AddressDialogPerson& person) {
                  // Only the telebooks can be browsed; the first is shown.
                  EXPECT_EQ(person.Containers(), (std::vector<std::string>{"(empty, key :PB1)", "Customers"}));
                  EXPECT_EQ(person.Listed(), (std::vector<std::string>{unnamed, "Adams", "Baker", "Miller"}));
                  EXPECT_EQ(person.WellTitle(), "LabelAddMember");
                  // Keeps the recipients each dialog opened with. In the last case the second
                  // dialog already shows the entry taken in the first, though nothing has been
                  // saved: the open group carries the change between them.
                  started.push_back(person.Well());
                  Act(person, steps);
                }),
                S_OK);
    EXPECT_EQ(started.front(), (std::vector<std::string>{"Adams", "Baker", "Miller"}));
    if (c.dialogs.size() > 1) {
      EXPECT_EQ(started.back(), (std::vector<std::string>{unnamed, "Adams", "Baker", "Miller"}));
    }
    // Counted after the dialogs, so the differences are the calls of the save alone. It sends the
    // net change: one added member costs one put and the three old ones none, and a member added
    // and then removed costs nothing.
    const int puts = Calls(kPutMember), deletes = Calls(kDelMember);
    ASSERT_EQ(group_->SaveChanges(KEEP_OPEN_READWRITE), S_OK);
    EXPECT_EQ(Calls(kPutMember) - puts, c.puts);
    EXPECT_EQ(Calls(kDelMember) - deletes, c.deletes);
    EXPECT_EQ(StoredMembers(), c.stored);
  }
}

TEST_F(MemberTest, ACancelledDialogOrOneThatFailsPartWayLeavesTheMembersAsTheyWere) {
  struct Case {
    const char* what;
    bool cancel;
    bool entryFails;
    HRESULT pressed;
  } cases[] = {
      {"cancelled", true, false, MAPI_E_USER_CANCEL},
      {"a picked entry cannot be read", false, true, MAPI_E_NETWORK_ERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    group_ = OpenGroup();
    // Opened before the dialog, so the check after it shows that this table too keeps its rows.
    LPMAPITABLE members = Contents(group_);
    if (c.entryFails) Inject(kGetEntry, Fault::ProcUnavailable());
    EXPECT_EQ(PressMembers([&](const AddressDialogPerson& person) {
                // A removal and an addition are both pending when the dialog ends, so a failure on
                // the added entry must also leave Adams in the group.
                person.Remove("Adams");
                person.Take("(empty, key PB1:AD2)");
                // Within the dialog a taken entry is appended at the end of the well; the sorted
                // order is seen when a dialog opens.
                EXPECT_EQ(person.Well(), (std::vector<std::string>{"Baker", "Miller", "(empty, key PB1:AD2)"}));
                if (c.cancel) person.Cancel();
                else person.Ok();
              }),
              c.pressed);
    // Without this the fault on reading entries would last into the save below, whose success and
    // lack of member calls are to be tested.
    server().ClearFaults();
    EXPECT_EQ(Names(members), (std::vector<std::string>{"Adams", "Baker", "Miller"}));
    const int puts = Calls(kPutMember), deletes = Calls(kDelMember);
    ASSERT_EQ(group_->SaveChanges(KEEP_OPEN_READWRITE), S_OK);
    EXPECT_EQ(Calls(kPutMember) - puts, 0);
    EXPECT_EQ(Calls(kDelMember) - deletes, 0);
    EXPECT_EQ(StoredMembers(), (std::vector<std::string>{"AD1", "AD3", "AD4"}));
  }
}

TEST_F(MemberTest, ARefusedMemberChangeEndsTheSaveWithNoAccessAfterTheRecordWasSaved) {
  ASSERT_EQ(PressMembers([](const AddressDialogPerson& person) { Act(person, {">Customers", "+Clark"}); }), S_OK);
  Inject(kPutMember, Fault::Refuse(0));
  const int records = Calls(kPutGroup);
  // The group's record is written before its members. The record call therefore counts as made
  // although the save fails, and the refused member isn't stored.
  EXPECT_EQ(group_->SaveChanges(KEEP_OPEN_READWRITE), MAPI_E_NO_ACCESS);
  EXPECT_EQ(Calls(kPutGroup) - records, 1);
  EXPECT_EQ(StoredMembers(), (std::vector<std::string>{"AD1", "AD3", "AD4"}));
}

}  // namespace
}  // namespace zttest
