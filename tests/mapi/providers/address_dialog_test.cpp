// The support objects' address dialog over the address book's containers,
// driven offscreen as a person does: browsing the containers the hierarchy
// restriction lets through, taking recipients into the well and removing
// them, resolving names, and what it refuses without showing itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapi/providers/ab_container.h"
#include "platform/mapi/property_util.h"
#include "platform/mapi/support.h"
#include "tests/mapi/providers/address_book_fixture.h"
#include "tests/mapi/providers/address_dialog_person.h"

namespace zttest {
namespace {

using zt::ui::HWND;

constexpr uint32_t kEntryBlock = 83;

// An address list the caller gives: recipients by display name, each with
// an entry id when one is given.
struct GivenRecipient {
  std::string name;
  std::vector<BYTE> entryId;
};
// Builds the list as a mail client would, with MAPI's allocator throughout, because the dialog may
// free it and put another in its place. Ownership passes to the caller, who frees it with
// FreePadrlist.
LPADRLIST MakeList(const std::vector<GivenRecipient>& given) {
  LPADRLIST list = nullptr;
  // Room for at least one entry is reserved, even when no recipients are given.
  MAPIAllocateBuffer(static_cast<ULONG>(CbNewADRLIST(given.empty() ? 1 : given.size())), reinterpret_cast<void**>(&list));
  list->cEntries = 0;
  for (const GivenRecipient& g : given) {
    LPSPropValue values = nullptr;
    // Three values are the most a recipient gets: name, recipient type and, when given, the entry
    // id.
    MAPIAllocateBuffer(3 * sizeof(SPropValue), reinterpret_cast<void**>(&values));
    ULONG count = 0;
    values[count].ulPropTag = PR_DISPLAY_NAME;
    // The text is chained to the value array, so freeing the array frees the text with it.
    // FreePadrlist frees just the array of an entry and would leave a separate block behind.
    MAPIAllocateMore(static_cast<ULONG>(g.name.size() + 1), values, reinterpret_cast<void**>(&values[count].Value.lpszA));
    std::memcpy(values[count++].Value.lpszA, g.name.c_str(), g.name.size() + 1);
    values[count].ulPropTag = PR_RECIPIENT_TYPE;
    values[count++].Value.l = MAPI_CC;
    if (!g.entryId.empty()) {
      values[count].ulPropTag = PR_ENTRYID;
      values[count].Value.bin.cb = static_cast<ULONG>(g.entryId.size());
      MAPIAllocateMore(values[count].Value.bin.cb, values, reinterpret_cast<void**>(&values[count].Value.bin.lpb));
      std::memcpy(values[count++].Value.bin.lpb, g.entryId.data(), g.entryId.size());
    }
    // The entry is counted in the same step that fills it, so cEntries covers finished entries and
    // nothing else.
    list->aEntries[list->cEntries++] = {0, count, values};
  }
  return list;
}

// One recipient of the list the dialog gave back.
struct Chosen {
  std::string name;
  std::vector<BYTE> entryId;
  // -1 marks a recipient that came back without a type, so a missing type cannot pass for a real
  // one.
  LONG type = -1;
};
// Copies everything out of the list, so the result stays good when the list is freed. A null list
// gives no recipients, and a value that is missing leaves its member at the default.
std::vector<Chosen> ChosenOf(LPADRLIST list) {
  std::vector<Chosen> out;
  for (ULONG i = 0; list && i < list->cEntries; ++i) {
    const ADRENTRY& e = list->aEntries[i];
    Chosen c;
    if (auto* v = PpropFindProp(e.rgPropVals, e.cValues, PR_DISPLAY_NAME)) c.name = v->Value.lpszA;
    if (auto* v = PpropFindProp(e.rgPropVals, e.cValues, PR_ENTRYID))
      c.entryId.assign(v->Value.bin.lpb, v->Value.bin.lpb + v->Value.bin.cb);
    if (auto* v = PpropFindProp(e.rgPropVals, e.cValues, PR_RECIPIENT_TYPE)) c.type = v->Value.l;
    out.push_back(c);
  }
  return out;
}

class AddressDialogTest : public AddressBookTest {
 protected:
  void SetUp() override {
    AddressBookTest::SetUp();
    // The second telebook must be on the server before the service and logon are made. Clark is
    // added before Abbot on purpose, so that the order shown by the dialog tells sorting from the
    // order of arrival.
    server().WithHost(kHost, [](HostState& h) {
      AddBook(h, "PB2", "Customers");
      AddEntry(h, "PB2", "AD9", "Clark");
      AddEntry(h, "PB2", "AD8", "Abbot");
    });
    MakeBookService();
    logon_ = Logon();
    ASSERT_NE(logon_, nullptr);
    // Makes the logon known to the fixture's host, through which the support object's dialog
    // reaches the address book. TearDown takes it away again before the base class cleans up.
    book_.book = logon_;
    parms_.ulFlags = DIALOG_MODAL | AB_SELECTONLY;
    parms_.lpszCaption = caption_;
    // One well is described by one title and one recipient type. The count must not exceed the
    // length of the two arrays.
    parms_.cDestFields = 1;
    parms_.lppszDestTitles = titles_;
    parms_.lpulDestComps = types_;
  }
  void TearDown() override {
    FreePadrlist(list_);
    book_.book = nullptr;
    AddressBookTest::TearDown();
  }
  // The dialog's parameters hold a bare pointer to the id, so the bytes are kept in a member that
  // lives as long as the parameters. A second call replaces both together.
  void StartIn(ULONG kind, const std::string& key) {
    start_ = EntryIdBytes(kind, key);
    parms_.cbABContEntryID = static_cast<ULONG>(start_.size());
    parms_.lpABContEntryID = reinterpret_cast<LPENTRYID>(start_.data());
  }
  // The dialog with the person's script; the list is given and taken back.
  HRESULT Address(std::function<void(const AddressDialogPerson&)> person) {
    // The person has to be announced before the call. The dialog is modal, so Address returns only
    // after the script has ended it, and a script started later would never run.
    windows_.Boxes().ExpectDialog(caption_, [person](HWND dialog) { person(AddressDialogPerson{dialog}); });
    ULONG ui = 0;
    // The list goes in by address: OK may put a new list in its place, which the tests then read
    // from list_ and TearDown frees.
    return BookSupport()->Address(&ui, &parms_, &list_);
  }

  IABLogon* logon_ = nullptr;
  // The caption is also what the tests use to recognise the dialog and the message boxes it shows.
  char caption_[16] = "Choose";
  char title_[8] = "Cc:";
  LPSTR titles_[1] = {title_};
  ULONG types_[1] = {MAPI_CC};
  std::vector<BYTE> start_;
  ADRPARM parms_{};
  LPADRLIST list_ = nullptr;
};

TEST_F(AddressDialogTest, ThePersonBrowsesTheContainersAndTakesRecipientsIntoTheWellOnce) {
  StartIn(TBOOK_CONT, "PB2");
  list_ = MakeList({{"Miller", EntryOf("AD1")}});
  ASSERT_EQ(Address([](const AddressDialogPerson& person) {
              // Every container, deeper ones indented; the start container shown.
              EXPECT_EQ(person.Containers(), (std::vector<std::string>{"LabelAddr", "  LabelPhoneGroup", "  LabelPhoneBook",
                                                                       "    (empty, key :PB1)", "    Customers"}));
              // The entries are sorted by name; the server got them the other way round.
              EXPECT_EQ(person.Listed(), (std::vector<std::string>{"Abbot", "Clark"}));
              EXPECT_EQ(person.WellTitle(), "Cc:");
              EXPECT_EQ(person.Well(), (std::vector<std::string>{"Miller"}));
              person.TakeByDoubleClick("Clark");
              person.Take("Abbot");
              person.Take("Clark");  // in the well already
              // The four blanks are part of the line, as Browse compares the whole text. A
              // container without a name is shown by its key.
              person.Browse("    (empty, key :PB1)");
              EXPECT_EQ(person.Listed(), (std::vector<std::string>{"(empty, key PB1:AD2)", "Miller"}));
              // The Miller listed here has the same entry id as the caller's. The well held
              // Miller, Clark and Abbot before this and still does, so removing Abbot leaves two.
              person.Take("Miller");  // given by the caller, in the well already
              person.Remove("Abbot");
              EXPECT_EQ(person.Well(), (std::vector<std::string>{"Miller", "Clark"}));
              person.Ok();
            }),
            S_OK);
  const std::vector<Chosen> chosen = ChosenOf(list_);
  ASSERT_EQ(chosen.size(), 2u);
  EXPECT_EQ(chosen[0].name, "Miller");
  EXPECT_EQ(chosen[0].entryId, EntryOf("AD1"));
  EXPECT_EQ(chosen[1].name, "Clark");
  // The id comes from the second telebook although the dialog showed the first one at the end, so
  // a recipient keeps the id of the container it was taken from.
  EXPECT_EQ(chosen[1].entryId, EntryIdBytes(TBOOK_ENTRY, "AD9", "PB2"));
  EXPECT_EQ(chosen[1].type, static_cast<LONG>(MAPI_CC));  // the well's
}

TEST_F(AddressDialogTest, TheHierarchyRestrictionLimitsTheContainersAndACancelLeavesTheList) {
  SPropValue telebook{};
  telebook.ulPropTag = PR_ZT_TBOOK;
  telebook.Value.b = TRUE;
  SRestriction telebooksOnly{};
  telebooksOnly.rt = RES_PROPERTY;
  // The restriction asks for containers with the telebook property set to TRUE, which leaves out
  // the root and the containers of groups and telebooks.
  telebooksOnly.res.resProperty = {RELOP_EQ, PR_ZT_TBOOK, &telebook};
  parms_.lpHierRestriction = &telebooksOnly;
  StartIn(ROOT_CONT, "");  // not one of them: the first is shown
  list_ = MakeList({{"Miller", EntryOf("AD1")}});
  const LPADRLIST given = list_;
  EXPECT_EQ(Address([](const AddressDialogPerson& person) {
              // The telebooks stand without indentation here, because the levels above them did
              // not pass the restriction.
              EXPECT_EQ(person.Containers(), (std::vector<std::string>{"(empty, key :PB1)", "Customers"}));
              EXPECT_EQ(person.Listed(), (std::vector<std::string>{"(empty, key PB1:AD2)", "Miller"}));
              person.Remove("Miller");
              person.Take("(empty, key PB1:AD2)");
              person.Cancel();
            }),
            MAPI_E_USER_CANCEL);
  // The pointer itself must be the same. The person removed Miller and took another recipient
  // before the cancel, so this and the checks below show that the changes stayed inside the
  // dialog.
  EXPECT_EQ(list_, given);
  const std::vector<Chosen> kept = ChosenOf(list_);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].name, "Miller");
}

TEST_F(AddressDialogTest, ToResolveANameThatStaysUnresolvedKeepsTheDialogOpenUntilItIsRemoved) {
  // Both passes start with the same two names without ids. With AB_RESOLVE the number finds an
  // entry and "Miller 123" does not; without the flag both come back as they were typed.
  struct Case {
    const char* what;
    ULONG flags;
    std::vector<std::string> returned;
    bool resolved;
  } cases[] = {
      {"resolving", DIALOG_MODAL | AB_SELECTONLY | AB_RESOLVE, {"0301234"}, true},
      {"as given", DIALOG_MODAL | AB_SELECTONLY, {"0301234", "Miller 123"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreePadrlist(list_);
    list_ = MakeList({{"0301234", {}}, {"Miller 123", {}}});
    parms_.ulFlags = c.flags;
    StartIn(TBOOK_CONT, kBook);
    ASSERT_EQ(Address([&](const AddressDialogPerson& person) {
                if (c.resolved) {
                  // The box must be expected before OK is clicked, since the click brings it up.
                  // The first OK leaves the dialog open, and the second ends it once the
                  // unresolved name is out of the well.
                  windows_.Boxes().ExpectBox("\"Miller 123\" ist in diesem Adressbuch nicht zu finden.",
                                             MB_OK | MB_ICONWARNING, IDOK, {}, caption_);
                  person.Ok();
                  person.Remove("Miller 123");
                }
                person.Ok();
              }),
              S_OK);
    const std::vector<Chosen> chosen = ChosenOf(list_);
    ASSERT_EQ(chosen.size(), c.returned.size());
    for (size_t i = 0; i < chosen.size(); ++i) {
      EXPECT_EQ(chosen[i].name, c.returned[i]);
      // An id is there exactly when names were resolved: one recipient with an id in the first
      // pass, two without in the second.
      EXPECT_EQ(chosen[i].entryId.empty(), !c.resolved);
      EXPECT_EQ(chosen[i].type, static_cast<LONG>(MAPI_CC));
    }
  }
}

TEST_F(AddressDialogTest, AContainerThatCannotBeReadSaysSoListsNothingAndTheWellStays) {
  StartIn(TBOOK_CONT, "PB2");
  // No list is given here, so the well starts empty and the dialog has to create the list that
  // comes back.
  ASSERT_EQ(Address([this](const AddressDialogPerson& person) {
              person.Take("Clark");
              // The fault is set while the dialog is open, after the first container has been read
              // and Clark taken. It therefore hits the next reading of entries and not the opening
              // of the dialog.
              server().SetFault("alpha", kEntryBlock, Fault::ProcUnavailable());
              // The error number is MAPI_E_NETWORK_ERROR, the same code the logon gives when the
              // server cannot be reached. The box names the container without the indentation of
              // its line.
              windows_.Boxes().ExpectBox(
                  "Die Einträge von \"(empty, key :PB1)\" können nicht gelesen werden (Fehler 0x80040115).",
                  MB_OK | MB_ICONERROR, IDOK, {}, caption_);
              person.Browse("    (empty, key :PB1)");
              EXPECT_TRUE(person.Listed().empty());
              server().ClearFaults();
              person.Browse("    Customers");
              // Returning to a readable container fills the list again, so the failure does not
              // stick to the dialog.
              EXPECT_EQ(person.Listed(), (std::vector<std::string>{"Abbot", "Clark"}));
              EXPECT_EQ(person.Well(), (std::vector<std::string>{"Clark"}));
              person.Ok();
            }),
            S_OK);
  ASSERT_EQ(ChosenOf(list_).size(), 1u);
}

TEST_F(AddressDialogTest, WhatIsNotBuiltIsRefusedWithoutADialog) {
  // Each case spoils one thing and names the error for it. A missing DIALOG_MODAL is refused
  // whether or not the modeless flag is there.
  struct Case {
    const char* what;
    ULONG flags, wells;
    bool hostless;
    HRESULT result;
  } cases[] = {
      {"modeless", DIALOG_SDI, 1, false, MAPI_E_NO_SUPPORT},
      {"not modal", AB_SELECTONLY, 1, false, MAPI_E_NO_SUPPORT},
      {"no well", DIALOG_MODAL, 0, false, MAPI_E_NO_SUPPORT},
      {"two wells", DIALOG_MODAL, 2, false, MAPI_E_NO_SUPPORT},
      {"an unknown flag", DIALOG_MODAL | 0x100, 1, false, MAPI_E_UNKNOWN_FLAGS},
      {"wide strings", DIALOG_MODAL | MAPI_UNICODE, 1, false, MAPI_E_BAD_CHARWIDTH},
      {"a support object without a session", DIALOG_MODAL, 1, true, MAPI_E_NO_SUPPORT},
  };
  // The arrays have two elements, so that the case with two wells describes both properly and is
  // refused for their number.
  char* titles[2] = {title_, title_};
  ULONG types[2] = {MAPI_TO, MAPI_CC};
  parms_.lppszDestTitles = titles;
  parms_.lpulDestComps = types;
  list_ = MakeList({{"Miller", EntryOf("AD1")}});
  const LPADRLIST given = list_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    parms_.ulFlags = c.flags;
    parms_.cDestFields = c.wells;
    IMAPISupport* support = BookSupport();
    zt::mapi::SupportObject* hostless = nullptr;
    if (c.hostless) {
      // The support object is created without a host, and so has no session whose address book the
      // dialog could show.
      ASSERT_EQ(zt::mapi::CreateSupportObject({profileName_, service_, {}, false}, nullptr, &hostless), S_OK);
      support = zt::mapi::AsSupport(hostless);
    }
    ULONG ui = 0;
    // The support object is called directly and not through the fixture's helper, because that
    // would announce a dialog and none may appear here.
    EXPECT_EQ(support->Address(&ui, &parms_, &list_), c.result);
    // A refusal leaves the caller's list in place, so the same list can serve all the cases.
    EXPECT_EQ(list_, given);
    if (hostless) support->Release();
  }
}

}  // namespace
}  // namespace zttest
