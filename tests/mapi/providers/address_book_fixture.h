// What the address book's tests stand on: the profile fixture with a
// service of the address book alone, a telebook of the user on the test
// server, logons made as MAPI makes them (directly, or by a mail client's
// session), and entry ids of exact sizes.
#ifndef ZT_TESTS_MAPI_PROVIDERS_ADDRESS_BOOK_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_ADDRESS_BOOK_FIXTURE_H

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "mapi/providers/ab_entry_id.h"
#include "mapi/providers/fax_user.h"
#include "platform/mapi/session.h"
#include "tests/mapi/providers/profile_fixture.h"

namespace zttest {

inline constexpr const char* kBook = "PB1";
// Procedures of the user program.
inline constexpr uint32_t kPutEntry = 81, kGetEntry = 82;

// An entry id in a block of exactly its size, so reading past it shows.
struct ExactEntryId {
  explicit ExactEntryId(const std::vector<BYTE>& bytes) : size(static_cast<ULONG>(bytes.size())), data(new BYTE[bytes.size() + (bytes.empty() ? 1 : 0)]) {
    if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
  }
  LPENTRYID Id() const { return reinterpret_cast<LPENTRYID>(data.get()); }
  ULONG size;
  std::unique_ptr<BYTE[]> data;
};

inline std::vector<BYTE> EntryIdBytes(ULONG kind, const std::string& key = "", const std::string& parent = "") {
  ABEntryID id = MakeABEntryID(kind);
  EXPECT_TRUE(SetABKeys(&id, key, parent));
  const BYTE* bytes = reinterpret_cast<const BYTE*>(&id);
  return std::vector<BYTE>(bytes, bytes + sizeof id);
}
inline std::vector<BYTE> EntryOf(const std::string& entry) { return EntryIdBytes(TBOOK_ENTRY, entry, kBook); }

// Seeds of the server's store: a telebook of the user, its entries, and a
// group of the user with its members (telebook, entry).
inline void AddBook(HostState& h, const std::string& id, const std::string& name) {
  Telebook& book = h.store.telebooks[id];
  SetText(book.record.tebu, id);
  SetText(book.record.name, name);
  SetText(book.record.owner_user, kUser);
  book.record.permissions[0] = 0x3F;
}
inline void AddEntry(HostState& h, const std::string& book, const std::string& id, const std::string& name) {
  ts_o_tebul& e = h.store.telebooks[book].entries[id];
  SetText(e.tebu, book);
  SetText(e.entry, id);
  SetText(e.name, name);
  SetText(e.number, "0711");
  e.net_type = 1;
}
inline void AddGroup(HostState& h, const std::string& id, const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& members) {
  RecipientGroup& group = h.store.tgroups[id];
  SetText(group.record.group, id);
  SetText(group.record.name, name);
  SetText(group.record.owner_user, kUser);
  group.record.permissions[0] = 0x3F;
  for (const auto& member : members) group.members.insert(member);
}

// A support object's host that takes the uid and the status row; once it
// is given a logon, the support objects open entry ids and the root
// through it, as the session does.
class BookHost : public HubHost {
 public:
  IABLogon* book = nullptr;
  HRESULT OpenRegisteredEntry(ULONG cb, LPENTRYID id, LPCIID iid, ULONG flags, ULONG* type, LPUNKNOWN* unk) override {
    return book ? book->OpenEntry(cb, id, iid, flags, type, unk) : MAPI_E_UNKNOWN_ENTRYID;
  }
  HRESULT CompareRegisteredEntries(ULONG cb1, LPENTRYID id1, ULONG cb2, LPENTRYID id2, ULONG flags,
                                   ULONG* result) override {
    return book ? book->CompareEntryIDs(cb1, id1, cb2, id2, flags, result) : MAPI_E_UNKNOWN_ENTRYID;
  }
  HRESULT OpenAddressBookRoot(zt::mapi::SupportObject*, ULONG, LPENTRYID, ULONG* type, LPUNKNOWN* unk) override {
    return book ? book->OpenEntry(0, nullptr, nullptr, 0, type, unk) : MAPI_E_NO_SUPPORT;
  }
  HRESULT ModifyStatusRow(zt::mapi::SupportObject*, ULONG count, LPSPropValue values, ULONG) override {
    for (ULONG i = 0; i < count; ++i)
      if (values[i].ulPropTag == PR_PROVIDER_DISPLAY) display = values[i].Value.lpszA;
      else if (values[i].ulPropTag == PR_STATUS_CODE) status = values[i].Value.ul;
    return S_OK;
  }
  HRESULT SetProviderUid(zt::mapi::SupportObject*, const MAPIUID& registered) override {
    uid = registered;
    return S_OK;
  }
  std::string display;
  ULONG status = 0;
  MAPIUID uid{};
};

class AddressBookTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    windowsFolder_.Write("mapisvc.inf", BookServiceInf());
    server().WithHost(kHost, [](HostState& h) {
      Telebook& book = h.store.telebooks[kBook];
      SetText(book.record.tebu, kBook);
      SetText(book.record.owner_user, kUser);
      book.record.permissions[0] = 0x3F;
      auto entry = [&](const char* key, const char* name, const char* number, short net) {
        ts_o_tebul& e = book.entries[key];
        SetText(e.tebu, kBook);
        SetText(e.entry, key);
        SetText(e.name, name);
        SetText(e.number, number);
        e.net_type = net;
      };
      entry("AD1", "Miller", "0301234", 1);
      entry("AD2", "", "0405678", 2);
    });
    MAPIInitialize(nullptr);
  }
  void TearDown() override {
    if (session_) {
      session_->Logoff(0, 0, 0);
      session_->Release();
    }
    for (IABLogon* logon : logons_) {
      logon->Logoff(0);
      logon->Release();
    }
    for (IABProvider* provider : providers_) provider->Release();
    MAPIUninitialize();
    ProfileTest::TearDown();
  }

  // The service of the user on the test server, tracing every call.
  void MakeBookService(const char* password = kPassword) {
    ASSERT_EQ(MakeService({TextProp(PR_ZT_SERVER, kHost), TextProp(PR_ZT_USER, kUser), TextProp(PR_ZT_PASSWORD, password),
                           LongProp(PR_ZT_TRACE_LEVEL, 3)}),
              S_OK);
  }
  // The address book's support object, as MAPI makes it for the logon.
  IMAPISupport* BookSupport() {
    std::vector<zt::mapi::StoredService> stored;
    EXPECT_EQ(zt::mapi::ReadProfileServices(profileName_, &stored), S_OK);
    zt::mapi::SupportScope scope{profileName_, service_, {}, true};
    for (const zt::mapi::StoredProvider& provider : stored.at(0).providers)
      if (provider.resourceType == MAPI_AB_PROVIDER) scope.provider = provider.uid;
    zt::mapi::SupportObject* support = nullptr;
    EXPECT_EQ(zt::mapi::CreateSupportObject(scope, &book_, &support), S_OK);
    supports_.push_back(zt::mapi::AsSupport(support));
    return supports_.back();
  }
  // A new provider object from the library's initialiser.
  IABProvider* Provider() {
    auto* init = reinterpret_cast<ABPROVIDERINIT*>(library_.Symbol("ABProviderInit"));
    EXPECT_NE(init, nullptr);
    ULONG version = 0;
    IABProvider* provider = nullptr;
    EXPECT_EQ(init(library_.Handle(), nullptr, MAPIAllocateBuffer, MAPIAllocateMore, MAPIFreeBuffer, 0,
                   CURRENT_SPI_VERSION, &version, &provider),
              S_OK);
    if (provider) providers_.push_back(provider);
    return provider;
  }
  // A logon without dialogs on the book's support object; null on failure.
  IABLogon* Logon(HRESULT* hr, IMAPISupport* support = nullptr) {
    IABLogon* logon = nullptr;
    LPMAPIERROR error = nullptr;
    ULONG cbSecurity = 0;
    LPBYTE security = nullptr;
    *hr = Provider()->Logon(support ? support : BookSupport(), 0, const_cast<LPSTR>("fax"), AB_NO_DIALOG, &cbSecurity,
                            &security, &error, &logon);
    MAPIFreeBuffer(error);
    if (logon) logons_.push_back(logon);
    return logon;
  }
  IABLogon* Logon() {
    HRESULT hr;
    IABLogon* logon = Logon(&hr);
    EXPECT_EQ(hr, S_OK);
    return logon;
  }
  // The mail client's session over the profile.
  LPMAPISESSION Session() {
    if (session_ == nullptr) {
      EXPECT_EQ(MAPILogonEx(0, const_cast<LPSTR>("fax"), nullptr, 0, &session_), S_OK);
    }
    return session_;
  }
  // A telebook entry opened through the logon, as its property interface.
  LPMAPIPROP OpenUser(IABLogon* logon, const std::string& entry, HRESULT* hr) {
    ExactEntryId id(EntryOf(entry));
    ULONG type = 0;
    LPUNKNOWN unknown = nullptr;
    *hr = logon->OpenEntry(id.size, id.Id(), nullptr, 0, &type, &unknown);
    if (FAILED(*hr)) return nullptr;
    EXPECT_EQ(type, MAPI_MAILUSER);
    LPMAPIPROP user = nullptr;
    EXPECT_EQ(unknown->QueryInterface(IID_IMailUser, reinterpret_cast<void**>(&user)), S_OK);
    unknown->Release();
    return user;
  }
  LPMAPIPROP OpenUser(IABLogon* logon, const std::string& entry) {
    HRESULT hr;
    LPMAPIPROP user = OpenUser(logon, entry, &hr);
    EXPECT_EQ(hr, S_OK);
    return user;
  }
  static int Calls(uint32_t procedure) {
    return server().ReadHost<int>(kHost, [&](HostState& h) { return h.CallCount("alpha", procedure); });
  }
  static ts_o_tebul StoredEntry(const std::string& entry) {
    return server().ReadHost<ts_o_tebul>(kHost, [&](HostState& h) { return h.store.telebooks[kBook].entries[entry]; });
  }

  BookHost book_;
  std::vector<IABProvider*> providers_;
  std::vector<IABLogon*> logons_;
  LPMAPISESSION session_ = nullptr;
};

// Property values of an object by tag; a PT_ERROR element where it has none.
inline std::string TextOf(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  if (FAILED(HrGetOneProp(object, tag, &value))) return "<missing>";
  std::string text = value->Value.lpszA;
  MAPIFreeBuffer(value);
  return text;
}
inline LONG LongOf(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  if (FAILED(HrGetOneProp(object, tag, &value))) return -1;
  LONG result = PROP_TYPE(tag) == PT_BOOLEAN ? value->Value.b : value->Value.l;
  MAPIFreeBuffer(value);
  return result;
}
inline std::vector<BYTE> BinaryOf(LPMAPIPROP object, ULONG tag) {
  LPSPropValue value = nullptr;
  if (FAILED(HrGetOneProp(object, tag, &value))) return {};
  std::vector<BYTE> bytes(value->Value.bin.lpb, value->Value.bin.lpb + value->Value.bin.cb);
  MAPIFreeBuffer(value);
  return bytes;
}

}  // namespace zttest

#endif
