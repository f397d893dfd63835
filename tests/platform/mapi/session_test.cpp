// Sessions over a stored profile with the sample service: the providers'
// logons with and without dialogs, the status table, the support object's
// sections, entry ids and notifications, and the order of logoff.
#include "platform/mapi/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/mapi/profile_admin.h"
#include "platform/mapi/profile_store.h"
#include "platform/mapi/property_bag.h"
#include "tests/platform/mapi/host_fixture.h"

namespace {

using SupportFn = IMAPISupport* (*)();

// Keeps MAPI initialized while the object lives. A failed MAPIInitialize is only recorded here,
// since ASSERT cannot be used in a constructor.
struct Initialized {
  Initialized() { EXPECT_EQ(MAPIInitialize(nullptr), S_OK); }
  ~Initialized() { MAPIUninitialize(); }
};


// Looks at the pointer, not at the property's type, so pass it string properties only.
std::string Text(const SPropValue* v) { return v && v->Value.lpszA ? v->Value.lpszA : "<none>"; }

class Sessions : public ::testing::Test {
 protected:
  // Runs after the members are built, so MAPI is initialized before the profile is made. The reset
  // keeps whatever that logged out of the tests' logs.
  void SetUp() override {
    zt::testing::MakeProfile("Work", {"SAMPLE"}, &service_);
    sample_.Reset();
  }
  void TearDown() override {
    // A test that releases the session itself must set session_ to null, or it would be released a
    // second time here.
    if (session_) {
      session_->Logoff(0, 0, 0);
      session_->Release();
    }
  }
  void LogOn(ULONG flags = 0) {
    ASSERT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, flags, &session_), S_OK);
  }
  // Callers log on first and do not release the result: treat it as borrowed, for use while the
  // session is logged on.
  IMAPISupport* Support(const char* which) {
    zt::mapi::ProviderLibrary library;
    EXPECT_EQ(zt::mapi::ProviderLibrary::Load("samplesvc.dll", &library), S_OK);
    return reinterpret_cast<SupportFn>(library.Symbol(which))();
  }
  // The status table's rows with the columns asked for.
  LPSRowSet StatusRows(std::vector<ULONG> columns) {
    // Columns come back in the order asked for, so lpProps[i] of a row is columns[i]; a property
    // the row lacks keeps its place as a PT_ERROR value. The caller frees the rows with FreeProws.
    LPMAPITABLE table = nullptr;
    EXPECT_EQ(session_->GetStatusTable(0, &table), S_OK);
    LPSPropTagArray tags = nullptr;
    EXPECT_EQ(zt::mapi::MakeTagArray(columns, &tags), S_OK);
    LPSRowSet rows = nullptr;
    EXPECT_EQ(HrQueryAllRows(table, tags, nullptr, nullptr, 0, &rows), S_OK);
    MAPIFreeBuffer(tags);
    table->Release();
    return rows;
  }

  // The order matters: members are destroyed in reverse after TearDown, so the session is gone
  // before MAPIUninitialize runs, and the folders outlast both.
  zt::testing::HostFolders folders_;
  Initialized initialized_;
  zt::testing::SampleLibrary sample_;
  MAPIUID service_{};
  LPMAPISESSION session_ = nullptr;
};

// The dialog flag reaches the providers inverted: MAPI_LOGON_UI gives both logons flags 0, its
// absence gives both flags 1, which forbids dialogs. The address book logs on before the
// transport; at logoff the transport goes first, and both shut down only after the last logoff.
TEST_F(Sessions, ProvidersLogOnWithTheDialogFlagsOfTheLogonAndLogOffInOrder) {
  struct Case {
    ULONG logonFlags;
    const char* expected;
  } cases[] = {
      {MAPI_LOGON_UI,
       "ABProviderInit version=10010\nAB Logon profile=Work flags=0\n"
       "XPProviderInit version=10010\nXP TransportLogon profile=Work flags=0\n"
       "XP TransportNotify flags=3\n"},
      {0,
       "ABProviderInit version=10010\nAB Logon profile=Work flags=1\n"
       "XPProviderInit version=10010\nXP TransportLogon profile=Work flags=1\n"
       "XP TransportNotify flags=3\n"},
  };
  for (const Case& c : cases) {
    sample_.Reset();
    LogOn(c.logonFlags);
    EXPECT_EQ(sample_.Log(), c.expected);
    // Separates the logoff lines from the logon lines. The log is compared before Release, so the
    // providers' whole shutdown has to happen inside Logoff.
    sample_.Reset();
    ASSERT_EQ(session_->Logoff(0, 0, 0), S_OK);
    EXPECT_EQ(sample_.Log(),
              "XP TransportNotify flags=30000\nXP TransportLogoff flags=0\n"
              "AB Logoff flags=0\nAB Shutdown\nXP Shutdown\n");
    session_->Release();
    session_ = nullptr;
  }
}

TEST_F(Sessions, ProvidersPublishStatusRowsAndAnUpdateMergesItsColumns) {
  LogOn();
  LPSRowSet rows = StatusRows({PR_DISPLAY_NAME, PR_STATUS_CODE, PR_STATUS_STRING, 0x6660001E,
                               PR_RESOURCE_TYPE});
  ASSERT_EQ(rows->cRows, 2u);
  // The row is found by PR_RESOURCE_TYPE, column 4, so the order of the rows does not matter.
  const SRow* transport = nullptr;
  for (ULONG i = 0; i < rows->cRows; ++i)
    if (rows->aRow[i].lpProps[4].Value.ul == MAPI_TRANSPORT_PROVIDER) transport = &rows->aRow[i];
  ASSERT_NE(transport, nullptr);
  EXPECT_EQ(Text(&transport->lpProps[0]), "Sample Transport");
  EXPECT_EQ(transport->lpProps[1].Value.ul, 0x110001u);  // enabled by the logon's begin notice
  EXPECT_EQ(Text(&transport->lpProps[2]), "state 00110001");
  EXPECT_EQ(Text(&transport->lpProps[3]), "fax.example");  // kept by the update
  FreeProws(rows);

  // Without STATUS_ROW_UPDATE the row is replaced.
  SPropValue code{};
  code.ulPropTag = PR_STATUS_CODE;
  code.Value.ul = STATUS_AVAILABLE;
  // The new row holds a status code only, so the display name must read as PT_ERROR afterwards,
  // where a merge would have kept "Sample Transport".
  ASSERT_EQ(Support("SampleTransportSupport")->ModifyStatusRow(1, &code, 0), S_OK);
  rows = StatusRows({PR_RESOURCE_TYPE, PR_DISPLAY_NAME, PR_STATUS_CODE});
  for (ULONG i = 0; i < rows->cRows; ++i) {
    if (rows->aRow[i].lpProps[0].Value.ul != MAPI_TRANSPORT_PROVIDER) continue;
    EXPECT_EQ(PROP_TYPE(rows->aRow[i].lpProps[1].ulPropTag), PT_ERROR);
    EXPECT_EQ(rows->aRow[i].lpProps[2].Value.ul, STATUS_AVAILABLE);
  }
  FreeProws(rows);
  EXPECT_EQ(Support("SampleTransportSupport")->ModifyStatusRow(1, &code, 0x1), MAPI_E_INVALID_PARAMETER);
}

// A null uid opens the provider's own section. The PR_SERVICE_UID found there opens the section of
// its service, here even for modifying, while the uid of a second service in the same profile is
// refused.
TEST_F(Sessions, TheSupportObjectOpensItsOwnAndItsServicesSectionsOnly) {
  LogOn();
  IMAPISupport* support = Support("SampleBookSupport");
  ASSERT_NE(support, nullptr);
  LPPROFSECT section = nullptr;
  ASSERT_EQ(support->OpenProfileSection(nullptr, 0, &section), S_OK);
  LPSPropValue value = nullptr;
  ASSERT_EQ(HrGetOneProp(section, PR_PROVIDER_DISPLAY, &value), S_OK);
  EXPECT_EQ(Text(value), "Sample Book");
  MAPIFreeBuffer(value);
  ASSERT_EQ(HrGetOneProp(section, PR_SERVICE_UID, &value), S_OK);
  MAPIUID service;
  // The uid's bytes lie in memory that belongs to value, so they are copied out before it is
  // freed.
  std::memcpy(service.ab, value->Value.bin.lpb, 16);
  MAPIFreeBuffer(value);
  section->Release();
  EXPECT_TRUE(zt::mapi::SameUid(service, service_));

  ASSERT_EQ(support->OpenProfileSection(&service, MAPI_MODIFY, &section), S_OK);
  ASSERT_EQ(HrGetOneProp(section, PR_SERVICE_NAME, &value), S_OK);
  EXPECT_EQ(Text(value), "SAMPLE");
  MAPIFreeBuffer(value);
  section->Release();

  // Another service's settings are not this provider's to read.
  LPSERVICEADMIN services = nullptr;
  ASSERT_EQ(session_->AdminServices(0, &services), S_OK);
  MAPIUID other{};
  // The second service is also called SAMPLE, so only its uid tells the two apart.
  ASSERT_EQ(zt::mapi::CreateMsgServiceWithProps(services, "SAMPLE", nullptr, 0, 0, 0, nullptr, &other),
            S_OK);
  services->Release();
  EXPECT_EQ(support->OpenProfileSection(&other, 0, &section), MAPI_E_NO_ACCESS);
  // section still held the pointer released above, so null here shows that the refused call
  // cleared it.
  EXPECT_EQ(section, nullptr);
}

// Copies of the id into a buffer of exactly its size, so a read past it is caught.
struct ExactId {
  // An array allocated to the exact length has no spare capacity, as a vector may have, so a
  // memory checker can see a read one byte past the id.
  explicit ExactId(std::vector<BYTE> bytes) : size(bytes.size()), data(new BYTE[bytes.size()]) {
    std::memcpy(data.get(), bytes.data(), bytes.size());
  }
  LPENTRYID Id() { return reinterpret_cast<LPENTRYID>(data.get()); }
  ULONG size;
  std::unique_ptr<BYTE[]> data;
};

// A one-off id carries its own name, type and address; other ids are routed by the 16-byte uid
// that follows the four flag bytes. A good one-off is opened first, then broken in six ways, and
// last come a registered and an unregistered uid.
TEST_F(Sessions, EntryIdsOpenAsOneOffsOrReachTheLogonThatRegisteredTheirUid) {
  LogOn();
  IMAPISupport* support = Support("SampleBookSupport");
  ULONG cb = 0;
  LPENTRYID id = nullptr;
  ASSERT_EQ(support->CreateOneOff(const_cast<LPSTR>("Ann"), const_cast<LPSTR>("FAX"),
                                  const_cast<LPSTR>("+49 30 1"), 0, &cb, &id),
            S_OK);
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  ASSERT_EQ(support->OpenEntry(cb, id, nullptr, 0, &type, &unknown), S_OK);
  EXPECT_EQ(type, MAPI_MAILUSER);
  LPUNKNOWN mailUser = nullptr;
  ASSERT_EQ(support->OpenEntry(cb, id, &IID_IMailUser, 0, &type, &mailUser), S_OK);
  mailUser->Release();
  // The casts reuse the same pointer as an IMAPIProp without QueryInterface, so no reference is
  // added and the one Release through unknown is enough.
  auto* user = static_cast<LPMAPIPROP>(static_cast<void*>(unknown));
  SizedSPropTagArray(5, tags) = {5, {PR_ENTRYID, PR_DISPLAY_NAME, PR_ADDRTYPE, PR_EMAIL_ADDRESS,
                                     PR_SEARCH_KEY}};
  ULONG count = 0;
  LPSPropValue values = nullptr;
  ASSERT_EQ(user->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, &values), S_OK);
  EXPECT_EQ(values[0].Value.bin.cb, cb);
  EXPECT_EQ(Text(&values[1]), "Ann");
  EXPECT_EQ(Text(&values[2]), "FAX");
  EXPECT_EQ(Text(&values[3]), "+49 30 1");
  // The search key is binary and counts its terminator: "FAX:" has 4 characters, "+49 30 1" has 8,
  // and the null makes 13. The explicit length keeps that null in the comparison.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(values[4].Value.bin.lpb), values[4].Value.bin.cb),
            std::string("FAX:+49 30 1", 13));
  MAPIFreeBuffer(values);
  unknown->Release();

  std::vector<BYTE> good(reinterpret_cast<BYTE*>(id), reinterpret_cast<BYTE*>(id) + cb);
  MAPIFreeBuffer(id);
  std::vector<BYTE> unterminated = good;
  // Replaces the null that ends the last text, so a search for the terminator would run off the
  // buffer.
  unterminated.back() = 'x';
  std::vector<BYTE> badVersion = good;
  // Bytes 0 to 3 are flags and 4 to 19 the uid, so byte 20 is the first of the version.
  badVersion[20] = 1;
  // The cuts fall in different parts: 4 bytes hold the flags alone, 12 hold the flags and half the
  // uid, 24 end before the texts, and the last three bytes off take the terminator with them.
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    HRESULT expected;
  } cases[] = {
      {"flags only", {0, 0, 0, 0}, MAPI_E_INVALID_ENTRYID},
      {"uid cut", std::vector<BYTE>(good.begin(), good.begin() + 12), MAPI_E_INVALID_ENTRYID},
      {"header only", std::vector<BYTE>(good.begin(), good.begin() + 24), MAPI_E_INVALID_ENTRYID},
      {"address unterminated", unterminated, MAPI_E_INVALID_ENTRYID},
      {"texts cut", std::vector<BYTE>(good.begin(), good.end() - 3), MAPI_E_INVALID_ENTRYID},
      {"other version", badVersion, MAPI_E_INVALID_ENTRYID},
  };
  for (const Case& c : cases) {
    ExactId exact(c.bytes);
    EXPECT_EQ(session_->OpenEntry(exact.size, exact.Id(), nullptr, 0, &type, &unknown), c.expected)
        << c.name;
    // In the first round unknown still holds the released mail user, so this shows that a failed
    // open sets it to null.
    EXPECT_EQ(unknown, nullptr) << c.name;
  }

  // The sample book's uid goes to its logon; a uid nobody registered is unknown.
  std::vector<BYTE> book = {0, 0, 0, 0, 0x5A, 0x4D, 0x50, 0x4C, 0x42, 0x4F, 0x4F, 0x4B,
                            0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 1, 2, 3, 4};
  sample_.Reset();
  ExactId bookId(book);
  // MAPI_E_NOT_FOUND is the sample book's own answer: the log below shows that the call reached
  // it. An id that no logon claims gives MAPI_E_UNKNOWN_ENTRYID instead.
  EXPECT_EQ(support->OpenEntry(bookId.size, bookId.Id(), nullptr, 0, &type, &unknown), MAPI_E_NOT_FOUND);
  ULONG same = FALSE;
  EXPECT_EQ(session_->CompareEntryIDs(bookId.size, bookId.Id(), bookId.size, bookId.Id(), 0, &same), S_OK);
  EXPECT_TRUE(same);
  EXPECT_EQ(sample_.Log(), "AB OpenEntry cb=24\nAB CompareEntryIDs 24 24\n");
  // Byte 10 lies inside the uid; 0x4F becomes 0x4E, and a uid one bit off must not reach the book.
  book[10] ^= 1;
  ExactId stranger(book);
  EXPECT_EQ(session_->OpenEntry(stranger.size, stranger.Id(), nullptr, 0, &type, &unknown),
            MAPI_E_UNKNOWN_ENTRYID);
}

// The log is cleared once, after the address book is opened, and compared once, after the last
// PrepareRecips. Its three lines therefore also prove which calls reached no provider.
TEST_F(Sessions, TheAddressBookRoutesEntryIdsAndRecipientsToTheLogonOfTheirUid) {
  LogOn();
  LPADRBOOK book = nullptr;
  ASSERT_EQ(session_->OpenAddressBook(0, &IID_IMAPIProp, 0, &book), MAPI_E_INTERFACE_NOT_SUPPORTED);
  ASSERT_EQ(session_->OpenAddressBook(0, nullptr, 0, &book), S_OK);
  sample_.Reset();
  std::vector<BYTE> mine = {0, 0, 0, 0, 0x5A, 0x4D, 0x50, 0x4C, 0x42, 0x4F, 0x4F, 0x4B,
                            0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 1, 2, 3, 4};
  std::vector<BYTE> foreign = mine;
  foreign[10] ^= 1;
  ExactId id(mine);
  ULONG type = 0;
  LPUNKNOWN unknown = nullptr;
  EXPECT_EQ(book->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown), MAPI_E_NOT_FOUND);
  ULONG same = FALSE;
  EXPECT_EQ(book->CompareEntryIDs(id.size, id.Id(), id.size, id.Id(), 0, &same), S_OK);
  EXPECT_TRUE(same);

  // Recipients of a uid nobody registered reach no logon; one of the
  // book's brings the whole list to it, once.
  auto recipient = [](std::vector<BYTE>& bytes) {
    // The property borrows the vector's memory, so the vector must outlive it and keep its size.
    SPropValue v{};
    v.ulPropTag = PR_ENTRYID;
    v.Value.bin = {static_cast<ULONG>(bytes.size()), bytes.data()};
    return v;
  };
  SPropValue foreignId = recipient(foreign), mineId = recipient(mine);
  ADRLIST only{1, {{0, 1, &foreignId}}};
  EXPECT_EQ(book->PrepareRecips(0, nullptr, &only), S_OK);
  // ADRLIST is declared with a single trailing entry; CbNewADRLIST(3) gives the bytes needed for
  // three.
  std::vector<BYTE> list(CbNewADRLIST(3));
  auto* three = reinterpret_cast<LPADRLIST>(list.data());
  three->cEntries = 3;
  three->aEntries[0] = {0, 1, &mineId};
  three->aEntries[1] = {0, 1, &foreignId};
  three->aEntries[2] = {0, 1, &mineId};
  SizedSPropTagArray(1, tags) = {1, {PR_DISPLAY_NAME}};
  EXPECT_EQ(book->PrepareRecips(0, reinterpret_cast<LPSPropTagArray>(&tags), three), S_OK);
  // Entries 0 and 2 have the book's uid and entry 1 has not, yet there is one call with entries=3,
  // neither one per recipient nor a filtered list.
  EXPECT_EQ(sample_.Log(), "AB OpenEntry cb=24\nAB CompareEntryIDs 24 24\nAB PrepareRecips tags=1 entries=3\n");

  // Everything else the address book does not do here.
  LPENTRYID pab = nullptr;
  ULONG cb = 0;
  EXPECT_EQ(book->GetPAB(&cb, &pab), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(book->ResolveName(0, 0, nullptr, three), MAPI_E_NO_SUPPORT);
  EXPECT_EQ(book->GetProps(nullptr, 0, &cb, nullptr), MAPI_E_NO_SUPPORT);
  book->Release();
}

// Lives on the test's stack, so Release only counts down and never deletes.
class Recorder final : public IMAPIAdviseSink {
 public:
  HRESULT QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  // Reads the ext member without checking the event type, so subscribe this sink for fnevExtended
  // only. The payload is copied by its length cb and needs no terminator.
  ULONG OnNotify(ULONG count, LPNOTIFICATION notes) override {
    for (ULONG i = 0; i < count; ++i)
      heard.emplace_back(reinterpret_cast<char*>(notes[i].info.ext.pbEventParameters),
                         notes[i].info.ext.cb);
    return 0;
  }
  std::atomic<ULONG> refs{1};
  std::vector<std::string> heard;
};

// The book's support object subscribes and the transport's raises, so the key is what joins them.
// Flush before each look at heard, so that pending deliveries are done.
TEST_F(Sessions, NotificationsRaisedThroughTheSupportObjectReachSubscribersOfTheirKey) {
  LogOn();
  IMAPISupport* book = Support("SampleBookSupport");
  IMAPISupport* transport = Support("SampleTransportSupport");
  std::vector<BYTE> keyBytes(CbNewNOTIFKEY(8));
  auto* key = reinterpret_cast<LPNOTIFKEY>(keyBytes.data());
  key->cb = 8;
  std::memcpy(key->ab, "zt_EMPF!", 8);
  Recorder sink;
  ULONG connection = 0;
  ASSERT_EQ(book->Subscribe(key, fnevExtended, 0, &sink, &connection), S_OK);

  auto raise = [&](const char* text) {
    std::string buffer = text;  // freed before delivery: the support object copies it
    NOTIFICATION note{};
    note.ulEventType = fnevExtended;
    note.info.ext.ulEvent = 1;
    note.info.ext.cb = static_cast<ULONG>(buffer.size());
    note.info.ext.pbEventParameters = reinterpret_cast<LPBYTE>(buffer.data());
    ULONG flags = 0;
    EXPECT_EQ(transport->Notify(key, 1, &note, &flags), S_OK);
    // Had Notify kept only the pointer, the sink would hear "#####" instead of "first".
    buffer.assign(buffer.size(), '#');
  };
  raise("first");
  raise("second");
  zt::mapi::FlushSessionNotifications(session_);
  EXPECT_EQ(sink.heard, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(book->Unsubscribe(connection), S_OK);
  raise("third");
  zt::mapi::FlushSessionNotifications(session_);
  EXPECT_EQ(sink.heard.size(), 2u);
}

// The order of steps matters: the first logon must come before Initialized, and the next three
// before MakeProfile creates "Work".
TEST(SessionLogon, RefusesWhatItCannotOpen) {
  zt::testing::HostFolders folders;
  LPMAPISESSION session = nullptr;
  EXPECT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, 0, &session), MAPI_E_NOT_INITIALIZED);
  Initialized initialized;
  EXPECT_EQ(MAPILogonEx(0, nullptr, nullptr, 0, &session), MAPI_E_LOGON_FAILED);  // no default
  EXPECT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Nowhere"), nullptr, 0, &session), MAPI_E_NOT_FOUND);
  // "Work" does not exist yet, so this result, and not MAPI_E_NOT_FOUND, shows that the flags are
  // checked before the profile is looked up.
  EXPECT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, 0x40000000, &session),
            MAPI_E_UNKNOWN_FLAGS);
  EXPECT_EQ(session, nullptr);

  // A provider library named with a path is never loaded.
  MAPIUID service{};
  zt::testing::MakeProfile("Work", {"SAMPLE"}, &service);
  LPPROFADMIN admin = nullptr;
  ASSERT_EQ(MAPIAdminProfiles(0, &admin), S_OK);
  LPSERVICEADMIN services = nullptr;
  ASSERT_EQ(admin->AdminServices(const_cast<LPSTR>("Work"), nullptr, 0, 0, &services), S_OK);
  for (const MAPIUID& uid : zt::mapi::SectionUids("Work")) {
    if (zt::mapi::SameUid(uid, service)) continue;
    LPPROFSECT section = nullptr;
    ASSERT_EQ(services->OpenProfileSection(const_cast<LPMAPIUID>(&uid), nullptr, MAPI_MODIFY, &section),
              S_OK);
    SPropValue dll{};
    dll.ulPropTag = PR_PROVIDER_DLL_NAME;
    // The file name is the one Support loads; the folder in front of it is what makes the logon
    // fail.
    dll.Value.lpszA = const_cast<LPSTR>("../lib/samplesvc.dll");
    ASSERT_EQ(section->SetProps(1, &dll, nullptr), S_OK);
    section->Release();
  }
  services->Release();
  admin->Release();
  EXPECT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, 0, &session), MAPI_E_INVALID_PARAMETER);
  EXPECT_EQ(session, nullptr);
}

// Two sessions share one loaded library: ending the first leaves it loaded, ending the second
// unloads it.
TEST(SessionLibraries, LoadAndUnloadStepsRunOnceAcrossTwoSessions) {
  zt::testing::HostFolders folders;
  // The file lies beside the key folder, not in it, so the test removes it itself at the end.
  std::string events = folders.KeyFolder() + "-events";
  ScopedEnv eventsEnv("ZT_SAMPLE_EVENTS", events);
  Initialized initialized;
  MAPIUID service{};
  zt::testing::MakeProfile("Work", {"SAMPLE"}, &service);
  std::remove(events.c_str());  // the profile's making loaded it once already

  LPMAPISESSION first = nullptr, second = nullptr;
  ASSERT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, 0, &first), S_OK);
  ASSERT_EQ(MAPILogonEx(0, const_cast<LPSTR>("Work"), nullptr, 0, &second), S_OK);
  first->Logoff(0, 0, 0);
  first->Release();
  EXPECT_EQ(ReadFileBytes(events), "load\n");
  second->Logoff(0, 0, 0);
  second->Release();
  EXPECT_EQ(ReadFileBytes(events), "load\nunload\n");
  std::remove(events.c_str());
}

}  // namespace
