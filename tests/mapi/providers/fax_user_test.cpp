// The telebook entry as a mail user over real RPC: its properties from the
// server's record, its details page driven by a person, and its save.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mapi/providers/ab_logon.h"
#include "platform/ui/dialog/property_sheet.h"
#include "tests/mapi/providers/address_book_fixture.h"

namespace zttest {
namespace {

using zt::ui::HWND;
using zt::ui::testing::ClickWindow;

// Opens telebook entries through the address book logon and looks at them from both ends: as MAPI
// properties of the object and as the record the server holds. Edits reach the object first, from
// the details sheet or by SetProps, and go to the server when saved. The tests count the server's
// get and put calls to show when it is really asked, and that a refused or incomplete save writes
// nothing. One entry is built from a list record instead and needs no read at all.
class FaxUserTest : public AddressBookTest {
 protected:
  void SetUp() override {
    AddressBookTest::SetUp();
    MakeBookService();
    logon_ = Logon();
    ASSERT_NE(logon_, nullptr);
  }
  // The mail client's details: the object's details table in the sheet.
  HRESULT ShowDetails(LPMAPIPROP user, std::function<void(HWND)> person) {
    LPUNKNOWN unknown = nullptr;
    HRESULT hr = user->OpenProperty(PR_DETAILS_TABLE, &IID_IMAPITable, 0, 0, &unknown);
    EXPECT_EQ(hr, S_OK);
    if (FAILED(hr)) return hr;
    // Has to be set up before the sheet is opened: DoConfigPropsheet is modal and returns only
    // once the dialog is closed, so the person's actions must already be waiting.
    windows_.Boxes().ExpectDialog("Details", person);
    hr = BookSupport()->DoConfigPropsheet(0, 0, const_cast<char*>("Details"), reinterpret_cast<LPMAPITABLE>(unknown),
                                          user, 0);
    unknown->Release();
    return hr;
  }

  IABLogon* logon_ = nullptr;
};

TEST_F(FaxUserTest, AnEntryTheServerDoesNotKnowComesUpNewAsAFaxNumberWithoutAName) {
  // Opening an unknown key succeeds and gives an object marked as new; its address comes from the
  // key alone, since there is no record behind it.
  LPMAPIPROP user = OpenUser(logon_, "AD9");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(TextOf(user, PR_DISPLAY_NAME), "") << "no placeholder for a new entry";
  EXPECT_EQ(LongOf(user, PR_ZT_NET_TYPE), 1);
  EXPECT_EQ(LongOf(user, PR_ZT_NEW_ENTRY), 1);
  EXPECT_EQ(TextOf(user, PR_EMAIL_ADDRESS), "PB1:AD9");
  user->Release();
}

TEST_F(FaxUserTest, AnEntryShowsItsRecordAsTheAddressBooksProperties) {
  struct Case {
    const char* entry;
    const char* name;
    const char* number;
    LONG netType;
  } cases[] = {
      {"AD1", "Miller", "0301234", 1},
      {"AD2", "(empty, key PB1:AD2)", "0405678", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    LPMAPIPROP user = OpenUser(logon_, c.entry);
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(TextOf(user, PR_DISPLAY_NAME), c.name);
    EXPECT_EQ(TextOf(user, PR_ZT_NUMBER), c.number);
    EXPECT_EQ(LongOf(user, PR_ZT_NET_TYPE), c.netType);
    EXPECT_EQ(LongOf(user, PR_ZT_NEW_ENTRY), 0);
    EXPECT_EQ(TextOf(user, PR_ADDRTYPE), "ZENTRA");
    EXPECT_EQ(TextOf(user, PR_EMAIL_ADDRESS), std::string("PB1:") + c.entry);
    // The search key is the address type, a colon and the address, as in ZENTRA:PB1:AD1. Those 14
    // characters and the NUL make 15 bytes, hence the size + 1 below.
    const std::string key = std::string("ZENTRA:PB1:") + c.entry;
    EXPECT_EQ(BinaryOf(user, PR_SEARCH_KEY), std::vector<BYTE>(key.c_str(), key.c_str() + key.size() + 1))
        << "with its NUL";
    EXPECT_EQ(BinaryOf(user, PR_ENTRYID), EntryOf(c.entry));
    EXPECT_EQ(BinaryOf(user, PR_RECORD_KEY), EntryOf(c.entry));
    EXPECT_EQ(LongOf(user, PR_OBJECT_TYPE), static_cast<LONG>(MAPI_MAILUSER));
    const std::string comment = TextOf(user, PR_COMMENT);
    EXPECT_EQ(comment.substr(comment.size() - 8), " Address");
    user->Release();
  }
}

TEST_F(FaxUserTest, TextFieldsTheServerFillsToTheEndAreReadWithinTheirWidths) {
  server().WithHost(kHost, [](HostState& h) {
    ts_o_tebul& e = h.store.telebooks[kBook].entries["AD1"];
    // Fills the whole field so that no NUL is left in it; code that reads it as a plain C string
    // would run on into whatever follows in the record.
    std::memset(e.name, 'N', sizeof e.name);
    std::memset(e.number, '7', sizeof e.number);
    std::memset(e.text, 'T', sizeof e.text);
  });
  LPMAPIPROP user = OpenUser(logon_, "AD1");
  ASSERT_NE(user, nullptr);
  // What the record's fields can hold, nothing from beyond them.
  EXPECT_EQ(TextOf(user, PR_DISPLAY_NAME), std::string(30, 'N'));
  EXPECT_EQ(TextOf(user, PR_ZT_NUMBER), std::string(20, '7'));
  EXPECT_EQ(TextOf(user, PR_ZT_ENTRY_COMMENT), std::string(30, 'T'));
  user->Release();
}

TEST_F(FaxUserTest, TheDetailsPageSavesWhatThePersonTypedAndTheObjectShowsItWithoutReadingAgain) {
  LPMAPIPROP user = OpenUser(logon_, "AD1");
  ASSERT_NE(user, nullptr);
  ASSERT_EQ(ShowDetails(user,
                        [](HWND sheet) {
                          EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, 1007)), "Miller");
                          TypeOver(SheetControl(sheet, 1007), "Hamilton");
                          TypeOver(SheetControl(sheet, 1008), "0407777");
                          ClickWindow(SheetControl(sheet, 1018));  // telex
                          ClickWindow(SheetControl(sheet, 1015));  // internal
                          ClickWindow(zt::ui::GetDlgItem(sheet, IDOK));
                        }),
            S_OK);
  const ts_o_tebul stored = StoredEntry("AD1");
  EXPECT_STREQ(stored.name, "Hamilton");
  EXPECT_STREQ(stored.number, "0407777");
  EXPECT_EQ(stored.net_type, 2);
  EXPECT_TRUE(stored.flag);
  EXPECT_EQ(Calls(kPutEntry), 1);
  EXPECT_EQ(TextOf(user, PR_DISPLAY_NAME), "Hamilton");
  EXPECT_EQ(TextOf(user, PR_ZT_NUMBER), "0407777");
  EXPECT_EQ(LongOf(user, PR_ZT_NET_TYPE), 2);
  EXPECT_EQ(LongOf(user, PR_ZT_INTERNAL), 1);
  // The new values above come from the object itself: the one read dates from opening the entry,
  // and saving does not cause another.
  EXPECT_EQ(Calls(kGetEntry), 1) << "read once, when opened";
  user->Release();
}

// The library's own catalog lies beside it: its page shows texts, not keys.
TEST_F(FaxUserTest, TheDetailsPageShowsTheCatalogsTextsBesideTheLibrary) {
  LPMAPIPROP user = OpenUser(logon_, "AD1");
  ASSERT_NE(user, nullptr);
  const struct {
    int control;
    const char* text;
  } labels[] = {{1011, "Name:"}, {1012, "Nummer:"}, {1009, "Verbindung"}, {1015, "Intern"}, {1018, "Telex"}};
  ShowDetails(user, [&](HWND sheet) {
    for (const auto& label : labels)
      EXPECT_EQ(zt::ui::WindowText(SheetControl(sheet, label.control)), label.text) << label.control;
    // Cancel closes the sheet without a save, so looking at the labels must not cost a put call.
    ClickWindow(zt::ui::GetDlgItem(sheet, IDCANCEL));
  });
  EXPECT_EQ(Calls(kPutEntry), 0);
  user->Release();
}

TEST_F(FaxUserTest, ASaveWritesOnlyWhatFitsTheRecordAndOnlyWhenEveryValueIsThere) {
  struct Case {
    const char* name;
    std::vector<SPropValue> set;
    ULONG remove;  // a tag deleted before the save, 0 for none
    HRESULT result;
    bool refused;
    int puts;
  } cases[] = {
      {"a 25-character number", {TextProp(PR_ZT_NUMBER, "0123456789012345678901234")}, 0, MAPI_E_INVALID_PARAMETER, false, 0},
      {"a 31-character name", {TextProp(PR_DISPLAY_NAME, "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDE")}, 0, MAPI_E_INVALID_PARAMETER, false, 0},
      {"no number", {}, PR_ZT_NUMBER, MAPI_W_ERRORS_RETURNED, false, 0},
      {"no net type", {}, PR_ZT_NET_TYPE, MAPI_W_ERRORS_RETURNED, false, 0},
      {"refused by the server", {TextProp(PR_ZT_NUMBER, "0409999")}, 0, E_ACCESSDENIED, true, 1},
      {"20 characters", {TextProp(PR_ZT_NUMBER, "01234567890123456789")}, 0, S_OK, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the calls of earlier cases, so that puts holds for this case alone.
    server().WithHost(kHost, [](HostState& h) { h.calls.clear(); });
    // The refusal comes from the server, so this case counts one put although nothing is stored;
    // values refused for their length never get that far.
    if (c.refused) server().SetFault("alpha", kPutEntry, Fault::Refuse(0));
    LPMAPIPROP user = OpenUser(logon_, "AD1");
    ASSERT_NE(user, nullptr);
    // SetProps takes even the values that are too long; their length is checked against the record
    // when the changes are saved.
    if (!c.set.empty()) {
      EXPECT_EQ(user->SetProps(static_cast<ULONG>(c.set.size()), const_cast<SPropValue*>(c.set.data()), nullptr), S_OK);
    }
    // A save without one of its values ends in MAPI_W_ERRORS_RETURNED. That is a warning, which
    // SUCCEEDED() would accept, so the exact code is compared below.
    if (c.remove) {
      SizedSPropTagArray(1, tags) = {1, {c.remove}};
      EXPECT_EQ(user->DeleteProps(reinterpret_cast<LPSPropTagArray>(&tags), nullptr), S_OK);
    }
    EXPECT_EQ(user->SaveChanges(0), c.result);
    EXPECT_EQ(Calls(kPutEntry), c.puts);
    user->Release();
    // Otherwise the refusal could carry over into the next case, which expects its save to
    // succeed.
    server().ClearFaults();
  }
  // Only the 20-character number got through; neither the cut-off start of the 25-character one
  // nor the refused 0409999 may show up here.
  EXPECT_STREQ(StoredEntry("AD1").number, "01234567890123456789");
}

TEST_F(FaxUserTest, AnEntryFromATelebooksListShowsItsRecordWithoutAServerCall) {
  auto* logon = new CABLogon(nullptr, 0, AB_NO_DIALOG, kABProviderUid, support_);
  logon->AddRef();
  ABEntryID id = MakeABEntryID(TBOOK_ENTRY);
  ASSERT_TRUE(SetABKeys(&id, "AD7", kBook));
  // Zeroed first, so fields not filled below read as empty text.
  o_tebul record{};
  std::strcpy(record.tebu, kBook);
  std::strcpy(record.entry, "AD7");
  std::strcpy(record.name, "Listed");
  std::strcpy(record.number, "0609999");
  record.net_type = 2;
  record.flag = TRUE;
  auto* user = new CFaxUser(logon, id);
  // Takes the place of the read that opening an entry would do, and has to come before the
  // properties are asked for.
  ASSERT_EQ(user->InitFromRecord(record), S_OK);
  user->AddRef();
  EXPECT_EQ(TextOf(user, PR_DISPLAY_NAME), "Listed");
  EXPECT_EQ(TextOf(user, PR_ZT_NUMBER), "0609999");
  EXPECT_EQ(LongOf(user, PR_ZT_NET_TYPE), 2);
  EXPECT_EQ(LongOf(user, PR_ZT_INTERNAL), 1);
  EXPECT_EQ(Calls(kGetEntry), 0);
  // Released before the logon it was created with.
  user->Release();
  logon->Release();
}

TEST_F(FaxUserTest, TheEntryAnswersOnlyItsOwnInterfaces) {
  LPMAPIPROP user = OpenUser(logon_, "AD1");
  ASSERT_NE(user, nullptr);
  struct Case {
    const IID* iid;
    HRESULT result;
  } cases[] = {{&IID_IUnknown, S_OK}, {&IID_IMAPIProp, S_OK}, {&IID_IMailUser, S_OK},
               {&IID_IMAPIContainer, E_NOINTERFACE}, {&IID_IMAPITable, E_NOINTERFACE}};
  for (const Case& c : cases) {
    IUnknown* unknown = nullptr;
    EXPECT_EQ(user->QueryInterface(*c.iid, reinterpret_cast<void**>(&unknown)), c.result);
    // A successful QueryInterface adds a reference, which is given back here; the refused
    // interfaces leave nothing to release.
    if (unknown) unknown->Release();
  }
  user->Release();
}

}  // namespace
}  // namespace zttest
