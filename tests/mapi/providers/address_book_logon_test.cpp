// The address book's provider and logon over real RPC: the initialiser's
// version check, the logon and its status row, entry ids opened and
// compared by the logon, recipients prepared through the mail client's
// address book, and the list of open containers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mapi/providers/ab_logon.h"
#include "tests/mapi/providers/address_book_fixture.h"

namespace zttest {
namespace {

// The first case lies one below the version the initialiser reports, 0x10010, and the second
// equals it, so the two pin the limit exactly. The third shows that a newer MAPI is accepted as
// well.
TEST_F(AddressBookTest, TheInitialiserRefusesAVersionBelowItsOwnAndSaysWhichItIs) {
  auto* init = reinterpret_cast<ABPROVIDERINIT*>(library_.Symbol("ABProviderInit"));
  ASSERT_NE(init, nullptr);
  struct Case {
    ULONG mapiVersion;
    HRESULT result;
  } cases[] = {{0x0001000F, MAPI_E_VERSION}, {0x00010010, S_OK}, {0x00020000, S_OK}};
  for (const Case& c : cases) {
    ULONG version = 0;
    // The pointer starts as a non-null dummy, so the null check further down proves that a refusal
    // writes null instead of leaving the caller's variable alone.
    IABProvider* provider = reinterpret_cast<IABProvider*>(1);
    EXPECT_EQ(init(library_.Handle(), nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, 0, c.mapiVersion,
                   &version, &provider),
              c.result)
        << std::hex << c.mapiVersion;
    // This is checked in the refused case too: the caller learns which version the provider speaks
    // even when it gets no provider.
    EXPECT_EQ(version, 0x10010u);
    EXPECT_EQ(provider != nullptr, c.result == S_OK);
    if (provider) {
      IUnknown* unknown = nullptr;
      // The provider object is not itself a logon. Asked for the logon's interface it must refuse,
      // and the refusal must not add a reference, which the release count below would show.
      EXPECT_EQ(provider->QueryInterface(IID_IABLogon, reinterpret_cast<void**>(&unknown)), E_NOINTERFACE);
      EXPECT_EQ(unknown, nullptr);
      // Zero means that the initialiser handed out exactly one reference, the caller's.
      EXPECT_EQ(provider->Release(), 0u);
    }
  }
}

TEST_F(AddressBookTest, ALogonTheServerRefusesFailsWithoutADialogAndLeavesNothing) {
  // The fixture's service is set up with a value that makes the server refuse the logon, so the
  // failure comes from the server and not from a missing service.
  MakeBookService("falsch");
  IMAPISupport* support = BookSupport();
  support->AddRef();
  // Release returns the count that is left, so an AddRef followed by a Release reads the current
  // count without changing it. With a count of 1 it goes to 2 and back, and the result is 1.
  const ULONG before = support->Release();
  HRESULT hr;
  EXPECT_EQ(Logon(&hr, support), nullptr);
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  // The same pair reads the count again. A logon that kept the support object after failing would
  // make it one higher than before.
  support->AddRef();
  EXPECT_EQ(support->Release(), before) << "the failed logon's hold on the support object is gone";
  EXPECT_EQ(book_.status, 0u) << "no status row";
  EXPECT_EQ(Logins(), 0u);
}

TEST_F(AddressBookTest, AGoodLogonPublishesItsStatusRowAndItsUidReachesItThroughTheSession) {
  MakeBookService();
  ASSERT_NE(Logon(), nullptr);
  EXPECT_EQ(book_.display, "Zentra Address Book");
  EXPECT_EQ(book_.status, STATUS_AVAILABLE);
  EXPECT_EQ(std::memcmp(&book_.uid, &kABProviderUid, sizeof kABProviderUid), 0);

  // The mail client's session: its status table and its OpenEntry.
  LPMAPITABLE table = nullptr;
  ASSERT_EQ(Session()->GetStatusTable(0, &table), S_OK);
  // The order of the columns fixes the order of the values in the row: index 0 is the display name
  // and index 1 the status code.
  SizedSPropTagArray(2, columns) = {2, {PR_PROVIDER_DISPLAY, PR_STATUS_CODE}};
  LPSRowSet rows = nullptr;
  // The zero before the last argument sets no limit on the number of rows, so the count check
  // below would notice a second status row.
  ASSERT_EQ(HrQueryAllRows(table, reinterpret_cast<LPSPropTagArray>(&columns), nullptr, nullptr, 0, &rows), S_OK);
  ASSERT_EQ(rows->cRows, 1u);
  EXPECT_STREQ(rows->aRow[0].lpProps[0].Value.lpszA, "Zentra Address Book");
  EXPECT_EQ(rows->aRow[0].lpProps[1].Value.ul, STATUS_AVAILABLE);
  FreeProws(rows);
  table->Release();
  ExactEntryId id(EntryOf("AD1"));
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  // The session is given just an entry id and has to find the provider by the uid inside it. That
  // works once the logon has registered its uid, so a good result covers the registration and the
  // opening together.
  ASSERT_EQ(Session()->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown), S_OK);
  EXPECT_EQ(type, MAPI_MAILUSER);
  // No interface was asked for, so the object comes back with its default one. For a mail user
  // that derives from IMAPIProp, which is why the cast holds.
  EXPECT_EQ(TextOf(reinterpret_cast<LPMAPIPROP>(unknown), PR_DISPLAY_NAME), "Miller");
  unknown->Release();
}

TEST_F(AddressBookTest, OpenEntryRefusesEveryIdThatIsNotASoundOneOfItsOwn) {
  MakeBookService();
  IABLogon* logon = Logon();
  ASSERT_NE(logon, nullptr);
  std::vector<BYTE> foreign = EntryOf("AD1");
  // An entry id begins with four flag bytes and the uid follows, so index 4 is the first byte of
  // the uid. The XOR with 0xFF changes that byte whatever its value is.
  foreign[4] ^= 0xFF;
  std::vector<BYTE> unterminated = EntryOf("AD1");
  // The whole field is filled, including the place of the terminating zero. Code that read the key
  // as a C string would run on into the bytes behind it, so the id has to be refused before its
  // key is used.
  std::memset(unterminated.data() + offsetof(ABEntryID, szKey), 'K', kABKeyWidth);
  std::vector<BYTE> parentUnterminated = EntryOf("AD1");
  std::memset(parentUnterminated.data() + offsetof(ABEntryID, szParentKey), 'P', kABParentKeyWidth);
  // A sound id has 48 bytes. The size cases are cut from it or extended by one byte, so their uid
  // and kind are right and the length alone is the reason for the refusal.
  const std::vector<BYTE> whole = EntryOf("AD1");
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    HRESULT result;
    ULONG type;
  } cases[] = {
      {"another provider's uid", foreign, MAPI_E_INVALID_ENTRYID, 0},
      {"kind 0", EntryIdBytes(0, "AD1", kBook), MAPI_E_INVALID_ENTRYID, 0},
      {"kind 7", EntryIdBytes(7, "AD1", kBook), MAPI_E_INVALID_ENTRYID, 0},
      {"20 bytes of this uid", std::vector<BYTE>(whole.begin(), whole.begin() + 20), MAPI_E_INVALID_ENTRYID, 0},
      {"47 bytes of this uid", std::vector<BYTE>(whole.begin(), whole.end() - 1), MAPI_E_INVALID_ENTRYID, 0},
      {"49 bytes of this uid", [&] { auto b = whole; b.push_back(0); return b; }(), MAPI_E_INVALID_ENTRYID, 0},
      {"key of 11 characters", unterminated, MAPI_E_INVALID_ENTRYID, 0},
      {"telebook key of 13 characters", parentUnterminated, MAPI_E_INVALID_ENTRYID, 0},
      {"a telebook entry", whole, S_OK, MAPI_MAILUSER},
      {"the root, empty", {}, S_OK, MAPI_ABCONT},
      {"the root", EntryIdBytes(ROOT_CONT), S_OK, MAPI_ABCONT},
      {"the telebooks", EntryIdBytes(PHONEBOOK_ROOT_CONT), S_OK, MAPI_ABCONT},
      {"the groups", EntryIdBytes(PHONEGROUP_ROOT_CONT), S_OK, MAPI_ABCONT},
      {"a telebook", EntryIdBytes(TBOOK_CONT, kBook), S_OK, MAPI_ABCONT},
      {"a group the server does not have yet", EntryIdBytes(TGROUP_CONT, "PG1"), S_OK, MAPI_DISTLIST},
  };
  // The result is dropped on purpose. The call is made for its effect alone, so that the text
  // examined after the loop comes from the calls in the loop.
  Traced();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExactEntryId id(c.bytes);
    ULONG type = 0;
    // The non-null dummy shows that a refused open clears the object pointer. The type starts as 0
    // and must still be 0 after a refusal.
    LPUNKNOWN unknown = reinterpret_cast<LPUNKNOWN>(1);
    EXPECT_EQ(logon->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown), c.result);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(unknown != nullptr, c.result == S_OK);
    if (unknown) unknown->Release();
  }
  const std::string traced = Traced();
  // The unknown kind is refused and also leaves a trace with its number, here from the case "kind
  // 7".
  EXPECT_NE(traced.find("OpenEntry(), Type = 7??"), std::string::npos);
  EXPECT_NE(traced.find("OpenEntry PB1:"), std::string::npos);
}

TEST_F(AddressBookTest, CompareEntryIdsLooksPastTheFlagsAndRefusesIdsOfAnotherSize) {
  MakeBookService();
  IABLogon* logon = Logon();
  ASSERT_NE(logon, nullptr);
  std::vector<BYTE> flagged = EntryOf("AD1");
  // Byte 0 belongs to the flags in front of the uid. The two ids then differ in that byte alone
  // and must still count as the same entry.
  flagged[0] = 0x40;
  const std::vector<BYTE> whole = EntryOf("AD1");
  struct Case {
    const char* name;
    std::vector<BYTE> other;
    HRESULT result;
    ULONG same;
  } cases[] = {
      {"the same", whole, S_OK, TRUE},
      {"other flags", flagged, S_OK, TRUE},
      {"another entry", EntryOf("AD2"), S_OK, FALSE},
      {"another kind", EntryIdBytes(TBOOK_CONT, "AD1", kBook), S_OK, FALSE},
      {"47 bytes", std::vector<BYTE>(whole.begin(), whole.end() - 1), MAPI_E_INVALID_ENTRYID, 7},
  };
  ExactEntryId mine(whole);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExactEntryId other(c.other);
    // 7 is neither TRUE nor FALSE. After the 47-byte id it must still be there, which shows that a
    // refused comparison does not touch the result; in the other cases it must have been
    // overwritten.
    ULONG result = 7;
    EXPECT_EQ(logon->CompareEntryIDs(mine.size, mine.Id(), other.size, other.Id(), 0, &result), c.result);
    EXPECT_EQ(result, c.same);
  }
}

TEST_F(AddressBookTest, TheLogonRefusesWhatItDoesNotOffer) {
  MakeBookService();
  IABLogon* logon = Logon();
  ASSERT_NE(logon, nullptr);
  ULONG connection = 0, type = 0;
  LPMAPITABLE table = nullptr;
  LPMAPISTATUS status = nullptr;
  LPMAPIPROP prop = nullptr;
  EXPECT_EQ(logon->Advise(0, nullptr, 0, nullptr, &connection), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(logon->Unadvise(1), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(logon->OpenStatusEntry(nullptr, 0, &type, &status), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(logon->OpenTemplateID(0, nullptr, 0, nullptr, nullptr, &prop, nullptr), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(logon->GetOneOffTable(0, &table), MAPI_E_NO_SUPPORT);
  // An empty id would open the root container, so the missing place for the object is the one
  // reason for this refusal.
  EXPECT_EQ(logon->OpenEntry(0, nullptr, nullptr, 0, &type, nullptr), E_INVALIDARG);
  // The unknown flag is refused before anything is ended: the Logoff without flags that follows
  // still succeeds.
  EXPECT_EQ(logon->Logoff(0x80), E_INVALIDARG);
  // After Logoff the server session is gone: entries no longer open.
  EXPECT_EQ(logon->Logoff(0), S_OK);
  ExactEntryId id(EntryOf("AD1"));
  LPUNKNOWN unknown = nullptr;
  // The id is a sound one, so the error does not come from the check of the id but from the server
  // session that Logoff gave up.
  EXPECT_EQ(logon->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown), MAPI_E_NETWORK_ERROR);
}

// Recipients as a mail client hands them over: each with its own values.
class Recipients {
 public:
  // Builds the list with MAPI's allocator and gives each recipient a value array of its own.
  // PrepareRecips may free such an array and put a new one in its place, so the arrays must not be
  // part of the list's block or point to the caller's values.
  explicit Recipients(std::vector<std::vector<SPropValue>> entries) {
    EXPECT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(static_cast<ULONG>(entries.size()))),
                                 reinterpret_cast<LPVOID*>(&list_)),
              S_OK);
    list_->cEntries = static_cast<ULONG>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
      // The entry is cleared before its values are copied, so it never holds an uninitialised
      // pointer.
      list_->aEntries[i] = {0, 0, nullptr};
      EXPECT_EQ(ScDupPropset(static_cast<int>(entries[i].size()), entries[i].data(), MAPIAllocateBuffer,
                             &list_->aEntries[i].rgPropVals),
                S_OK);
      list_->aEntries[i].cValues = static_cast<ULONG>(entries[i].size());
    }
  }
  // FreePadrlist frees the value array of each entry and then the list, which covers arrays that
  // PrepareRecips has put in since.
  ~Recipients() { FreePadrlist(list_); }
  LPADRLIST List() { return list_; }
  // The tags of one recipient's values, in their order.
  std::vector<ULONG> Tags(ULONG i) const {
    std::vector<ULONG> tags;
    for (ULONG v = 0; v < list_->aEntries[i].cValues; ++v) tags.push_back(list_->aEntries[i].rgPropVals[v].ulPropTag);
    return tags;
  }
  // The reference points into the recipient's current array and is good until the next
  // PrepareRecips, which may replace that array.
  const SPropValue& Value(ULONG i, ULONG v) const { return list_->aEntries[i].rgPropVals[v]; }

 private:
  LPADRLIST list_ = nullptr;
};

// The value borrows the bytes and does not copy them, so the vector must outlive it and must not
// be resized meanwhile. Recipients makes its own copy when it is built.
SPropValue IdValue(std::vector<BYTE>& bytes) {
  SPropValue v{};
  v.ulPropTag = PR_ENTRYID;
  v.Value.bin = {static_cast<ULONG>(bytes.size()), bytes.data()};
  return v;
}

TEST_F(AddressBookTest, PrepareRecipsThroughTheSessionsAddressBookFillsTheRequestedTagsOfItsOwnRecipients) {
  MakeBookService();
  LPADRBOOK book = nullptr;
  ASSERT_EQ(Session()->OpenAddressBook(0, nullptr, 0, &book), S_OK);
  std::vector<BYTE> miller = EntryOf("AD1");
  std::vector<BYTE> foreign = EntryOf("AD1");
  // Index 10 lies inside the uid, which takes bytes 4 to 19. The id keeps its length, kind and
  // keys but belongs to another provider.
  foreign[10] ^= 1;
  // Neither the entry nor the recipient has this property, whereas the next tag is one that the
  // recipient alone brings along. Together they cover the two ways in which the entry can lack a
  // requested value.
  const ULONG kUnknownTag = PROP_TAG(PT_LONG, 0x6700);
  const ULONG kOwnTag = PROP_TAG(PT_LONG, 0x6701);
  SPropValue own = LongProp(kOwnTag, 77);
  Recipients recipients({{IdValue(miller), TextProp(PR_DISPLAY_NAME, "typed"), own},
                         {IdValue(foreign), TextProp(PR_DISPLAY_NAME, "stranger")}});

  // Without tags nothing changes.
  SizedSPropTagArray(1, none) = {0, {0}};
  EXPECT_EQ(book->PrepareRecips(0, reinterpret_cast<LPSPropTagArray>(&none), recipients.List()), S_OK);
  EXPECT_EQ(recipients.Tags(0), (std::vector<ULONG>{PR_ENTRYID, PR_DISPLAY_NAME, kOwnTag}));

  SizedSPropTagArray(4, wanted) = {4, {PR_DISPLAY_NAME, PR_ZT_NUMBER, kUnknownTag, kOwnTag}};
  EXPECT_EQ(book->PrepareRecips(0, reinterpret_cast<LPSPropTagArray>(&wanted), recipients.List()), S_OK);
  // The requested tags come first and in the requested order. The name and number are the entry's,
  // 0x6700 is found nowhere and becomes an error value with property id 0, and 0x6701 is taken
  // from the recipient. PR_ENTRYID was not requested but is kept behind them, since without it the
  // recipient would lose its identity.
  EXPECT_EQ(recipients.Tags(0),
            (std::vector<ULONG>{PR_DISPLAY_NAME, PR_ZT_NUMBER, PROP_TAG(PT_ERROR, 0), kOwnTag, PR_ENTRYID}));
  EXPECT_STREQ(recipients.Value(0, 0).Value.lpszA, "Miller") << "the entry's own name wins";
  EXPECT_STREQ(recipients.Value(0, 1).Value.lpszA, "0301234");
  EXPECT_EQ(recipients.Value(0, 3).Value.l, 77) << "the recipient's value where the entry has none";
  // Skipped means untouched: the foreign recipient does not even get error values for the
  // requested tags.
  EXPECT_EQ(recipients.Tags(1), (std::vector<ULONG>{PR_ENTRYID, PR_DISPLAY_NAME})) << "a foreign one is skipped";
  EXPECT_STREQ(recipients.Value(1, 1).Value.lpszA, "stranger");
  book->Release();
}

// A container as the logon's list knows it, with a count of its own.
class FakeContainer : public ABOpenContainer {
 public:
  // The entry id is the one property set here, so it is what the logon's list has to go by. The
  // logon is held without a reference and must therefore outlive the container.
  FakeContainer(CABLogon* logon, const std::vector<BYTE>& id) : logon_(logon) {
    EXPECT_EQ(CreateIProp(nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, nullptr, &props_), S_OK);
    bytes_ = id;
    SPropValue eid{};
    eid.ulPropTag = PR_ENTRYID;
    eid.Value.bin = {static_cast<ULONG>(bytes_.size()), bytes_.data()};
    EXPECT_EQ(props_->SetProps(1, &eid, nullptr), S_OK);
  }
  ~FakeContainer() {
    // The container leaves the list before its properties are released. The other way round the
    // list would for a moment hold a container whose properties are gone.
    logon_->RemoveAB(this);
    props_->Release();
  }
  LPMAPIPROP Prop() override { return props_; }
  // Taking the reference and asking whether the container still lives are one step, so a caller
  // gets either a counted container or none.
  bool AddRefIfAlive() override {
    if (dying) return false;
    ++refs;
    return true;
  }
  // This counts but does not delete, because the test keeps its containers on the stack.
  ULONG Release() override { return --refs; }
  HRESULT ReplaceEntryRow(LPENTRYID id, LPMAPIPROP) override {
    // An entry id pointer carries no length, so the fixed size of the address book's ids is used
    // for the copy.
    replaced.assign(reinterpret_cast<BYTE*>(id), reinterpret_cast<BYTE*>(id) + CB_ABENTRYID);
    return S_OK;
  }
  HRESULT DeleteEntryRow(LPENTRYID) override {
    ++deleted;
    return S_OK;
  }

  // The count starts at 0, so what it shows later comes from the logon alone.
  ULONG refs = 0;
  bool dying = false;
  std::vector<BYTE> replaced;
  int deleted = 0;

 private:
  CABLogon* logon_;
  LPPROPDATA props_ = nullptr;
  std::vector<BYTE> bytes_;
};

TEST_F(AddressBookTest, TheListOfOpenContainersHandsOutParentsWithAReferenceAndNeverADyingOne) {
  // The logon is built directly and not through the provider, because the list of containers needs
  // no session with the server.
  auto* logon = new CABLogon(nullptr, 0, AB_NO_DIALOG, kABProviderUid, support_);
  logon->AddRef();
  {
    // The inner block ends the containers' lives before the last lookups and before the logon is
    // released, as their destructors still call RemoveAB on it.
    FakeContainer telebook(logon, EntryIdBytes(TBOOK_CONT, kBook));
    FakeContainer groups(logon, EntryIdBytes(PHONEGROUP_ROOT_CONT));
    ASSERT_EQ(logon->AddAB(&telebook), S_OK);
    ASSERT_EQ(logon->AddAB(&groups), S_OK);

    struct Case {
      const char* name;
      std::vector<BYTE> entry;
      ABOpenContainer* parent;
    } cases[] = {
        {"an entry of the telebook", EntryOf("AD1"), &telebook},
        {"an entry of another telebook", EntryIdBytes(TBOOK_ENTRY, "AD1", "PB2"), nullptr},
        {"a group", EntryIdBytes(TGROUP_CONT, "PG1"), &groups},
        {"a telebook, whose parent is the root (not open)", EntryIdBytes(TBOOK_CONT, "PB2"), nullptr},
        {"the root", EntryIdBytes(ROOT_CONT), nullptr},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      ExactEntryId id(c.entry);
      // The parent follows from the kind and the parent key of the id. An entry with parent key
      // PB1 belongs to the open telebook, the same entry under PB2 finds nothing, and a group
      // leads to the container of groups whatever its own key is.
      ABOpenContainer* parent = logon->FindParent(id.Id());
      EXPECT_EQ(parent, c.parent);
      if (parent) {
        // A count of 1 also shows that AddAB took no reference of its own; otherwise it would be 2
        // here. The release that follows brings it back to 0 for the next case.
        EXPECT_EQ(static_cast<FakeContainer*>(parent)->refs, 1u) << "the lookup's reference";
        parent->Release();
      }
    }
    ExactEntryId same(EntryIdBytes(TBOOK_CONT, kBook));
    // GetAB looks for the container with this very id, where FindParent looks for the one above
    // it. The id is a separate copy, so the match is by content and not by address.
    ABOpenContainer* found = logon->GetAB(same.Id());
    EXPECT_EQ(found, &telebook);
    if (found) found->Release();

    ExactEntryId entry(EntryOf("AD1"));
    EXPECT_EQ(logon->NotifyEntryChange(entry.Id(), nullptr), S_OK);
    // The container is given the id of the changed entry, not its own, so it knows which row to
    // replace.
    EXPECT_EQ(telebook.replaced, EntryOf("AD1"));
    EXPECT_EQ(logon->NotifyEntryDelete(entry.Id()), S_OK);
    EXPECT_EQ(telebook.deleted, 1);

    // A container whose last user let it go is no longer handed out.
    telebook.dying = true;
    // The telebook is still in the list and its id still matches. The refusal of AddRefIfAlive is
    // what turns the lookup into null.
    EXPECT_EQ(logon->FindParent(entry.Id()), nullptr);
    EXPECT_EQ(logon->NotifyEntryChange(entry.Id(), nullptr), S_OK) << "no parent open";
  }
  ExactEntryId same(EntryIdBytes(TBOOK_CONT, kBook));
  // The same id was found inside the block, so the null shows that the destructor's RemoveAB
  // worked.
  EXPECT_EQ(logon->GetAB(same.Id()), nullptr) << "destroyed containers left the list";
  EXPECT_EQ(logon->RemoveAB(nullptr), S_OK);
  logon->Release();
}

}  // namespace
}  // namespace zttest
