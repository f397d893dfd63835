// The telebook entry dialog as a person uses it, over real RPC: the checks
// of a new entry before anything is stored, a change that never asks
// whether the entry exists, the radio groups, ";" refused in every field,
// and the caller's record written only by a successful store.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/teledialog.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "tests/legacy/client/frame/tgroup_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::CloseWindowBox;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;
using zttest::Fault;
using ztxdr::FieldText;

// The call checks filter by these two: kGetEntry is the question whether a new id is taken,
// kPutEntry the store itself.
constexpr uint32_t kPutEntry = 81, kGetEntry = 82;
constexpr const char* kInvalid = "Ungültige Eingabe";
constexpr const char* kNoRight = "Aktion nicht möglich!\n Sie haben keine Berechtigung!";
constexpr const char* kNotice = "Benachrichtigung";

// Each test compares up to three views of one action: the caller's record, the entry read directly
// from the server's state, and the calls that arrived. Unlike the entries window's fixture, this
// one leaves the entries of "common" in place, so the tests start from three: e01, e02 and e03.
class TeledialogTest : public TgroupTest {
 protected:
  void SetUp() override {
    TgroupTest::SetUp();
    LoggedIn();
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  // The field is emptied first so that the typed text replaces the old one; with an empty text the
  // field simply ends up blank.
  static void Retype(HWND dialog, int id, const std::string& text) {
    SetWindowText(Item(dialog, id), "");
    TypeInto(Item(dialog, id), text);
  }
  static bool Checked(HWND dialog, int id) { return SendMessage(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
  // A notice of the dialog: its text under the caption "Benachrichtigung".
  void ExpectNotice(const std::string& text) { Boxes().ExpectBox(text, MB_OK, IDOK, {}, kNotice); }
  // The dialog run modally over the frame for the record, driven by the script.
  int Run(o_tebul* record, BOOL is_new, const std::function<void(HWND)>& script, const char* tbook = "common") {
    // The dialog works on the caller's record through the pointer, which is how a successful store
    // reaches the test. The script is registered before DoModal, since that call returns only when
    // the dialog closes, with the id of the button that ended it.
    CDialogTeledialog dialog(&Frame(), record, tbook, &m_Telebook, is_new);
    Boxes().ExpectDialog(IDD_TELEDIALOG, script);
    return static_cast<int>(dialog.DoModal());
  }
  ts_o_tebul ServerEntry(const char* tbook, const char* id) {
    return server().ReadHost<ts_o_tebul>(zttest::kHost, [&](zttest::HostState& h) {
      const auto& entries = h.store.telebooks[tbook].entries;
      // Looked up with find, because operator[] would create a missing entry and falsify
      // EntryCount. A missing entry comes back as an all-zero record.
      const auto it = entries.find(id);
      return it == entries.end() ? ts_o_tebul{} : it->second;
    });
  }
  size_t EntryCount(const char* tbook) {
    return server().ReadHost<size_t>(zttest::kHost,
                                     [&](zttest::HostState& h) { return h.store.telebooks[tbook].entries.size(); });
  }
  // The caller's record as the entries window holds one: read from the server.
  o_tebul Fetched(const char* id) {
    // The entry is copied, so the test owns the record the dialog changes. A null result is
    // reported as a failure and yields an empty record instead of being dereferenced; ASSERT_NE is
    // not possible in a function that returns a value.
    const o_tebul* entry = m_Telebook.getTBookEntry("common", id, 1);
    EXPECT_NE(entry, nullptr);
    return entry ? *entry : o_tebul{};
  }
  TELEBOOK m_Telebook;
};

TEST_F(TeledialogTest, ANewEntryIsRefusedBeforeAnyStoreWhenItsIdIsBadOrTakenOrAFieldHoldsASemicolon) {
  // Only the taken id needs the server; the other cases are refused in the dialog without a call.
  // The field cases use the free, well-formed id "neu", so the semicolon is the sole reason for
  // the refusal.
  struct Case {
    const char* name;
    const char* id;  // pasted, so the filter does not stand in the way
    int field;       // a field that gets the text below, 0 none
    const char* text;
    const char* notice;
    bool asks_existence;
    int focus;  // the field the focus goes back to, 0 not checked
  } cases[] = {
      {"empty id", "", 0, "", kInvalid, false, IDC_TELEDLG_NAME},
      {"a blank in the id", "ab cd", 0, "", kInvalid, false, IDC_TELEDLG_NAME},
      {"a semicolon in the id", "ab;cd", 0, "", kInvalid, false, IDC_TELEDLG_NAME},
      {"an id that exists", "e02", 0, "", "Eintrag existiert bereits!", true, 0},
      {"a semicolon in the comment", "neu", IDC_TELEDLG_COMMENT, "Meier; Berlin", kInvalid, false, IDC_TELEDLG_COMMENT},
      {"a semicolon in the TSI", "neu", IDC_TELEDLG_TSI, "+49;40", kInvalid, false, IDC_TELEDLG_TSI},
      {"a semicolon in the number", "neu", IDC_TELEDLG_PHONE, ";", kInvalid, false, IDC_TELEDLG_PHONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o_tebul record{};
    // A value in the record makes "untouched" meaningful: a dialog that cleared it or entered its
    // own telebook "common" would fail the comparison below.
    std::snprintf(record.tebu, sizeof record.tebu, "alt");
    const o_tebul before = record;
    const size_t mark = CallMark();
    const int result = Run(&record, TRUE, [&](HWND dialog) {
      // A new entry starts with the focus on the id and with external and fax preselected.
      EXPECT_EQ(GetFocus(), Item(dialog, IDC_TELEDLG_NAME));
      EXPECT_TRUE(Checked(dialog, IDC_TELEDLG_EXTERNAL));
      EXPECT_TRUE(Checked(dialog, IDC_TELEDLG_FAX));
      SetWindowText(Item(dialog, IDC_TELEDLG_NAME), c.id);
      if (c.field) SetWindowText(Item(dialog, c.field), c.text);
      // Queued before the click on OK, because the notice appears and is answered during that
      // click.
      ExpectNotice(c.notice);
      ClickWindow(Item(dialog, IDC_TELEDLG_OK));
      EXPECT_TRUE(IsWindowVisible(dialog)) << "the dialog stays open";
      if (c.focus) {
        EXPECT_EQ(GetFocus(), Item(dialog, c.focus));
      }
      ClickWindow(Item(dialog, IDC_TELEDLG_CANCEL));
    });
    EXPECT_EQ(result, IDC_TELEDLG_CANCEL);
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "the caller's record is untouched";
    // The taken id costs one question and no store; the other refusals cost neither.
    EXPECT_EQ(CallsSince(mark, {kGetEntry, kPutEntry}),
              c.asks_existence ? std::vector<uint32_t>{kGetEntry} : std::vector<uint32_t>{});
  }
  EXPECT_EQ(EntryCount("common"), 3u);
}

TEST_F(TeledialogTest, AStoredNewEntryIsCopiedWholeIntoTheCallersRecordWithTheDialogsTelebook) {
  o_tebul record{};
  // The record starts with another telebook and an old comment, so that fields left over from
  // before would be noticed after the store. The old comment must not appear in the dialog either.
  std::snprintf(record.tebu, sizeof record.tebu, "anderes");
  std::snprintf(record.name, sizeof record.name, "alter Kommentar");
  const size_t mark = CallMark();
  const int result = Run(&record, TRUE, [&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, IDC_TELEDLG_COMMENT), "") << "a new entry starts empty";
    // The id is typed here, not set as a whole, so letters, a hyphen and a digit have to pass the
    // key filter.
    TypeInto(Item(dialog, IDC_TELEDLG_NAME), "neu-1");
    TypeInto(Item(dialog, IDC_TELEDLG_COMMENT), "Kunde Neu");
    TypeInto(Item(dialog, IDC_TELEDLG_TSI), "+49 40 1234");
    TypeInto(Item(dialog, IDC_TELEDLG_PHONE), "040 1234");
    ClickWindow(Item(dialog, IDC_TELEDLG_INTERNAL));
    ClickWindow(Item(dialog, IDC_TELEDLG_TELEX));
    ClickWindow(Item(dialog, IDC_TELEDLG_OK));
  });
  EXPECT_EQ(result, IDC_TELEDLG_OK);
  // The order counts: the question whether the id is free comes before the store.
  EXPECT_EQ(CallsSince(mark, {kGetEntry, kPutEntry}), (std::vector<uint32_t>{kGetEntry, kPutEntry}));
  const ts_o_tebul stored = ServerEntry("common", "neu-1");
  // The entry goes to the telebook the dialog was opened for, not to the "anderes" named in the
  // caller's record.
  EXPECT_EQ(FieldText(stored.tebu), "common");
  EXPECT_EQ(FieldText(stored.name), "Kunde Neu");
  EXPECT_EQ(FieldText(stored.number), "+49 40 1234");
  EXPECT_EQ(FieldText(stored.text), "040 1234");
  // Internal is stored as flag 1 and telex as net type 2; external and fax are 0 and 1.
  EXPECT_EQ(stored.flag, 1);
  EXPECT_EQ(stored.net_type, 2);
  // The client's and the server's record are different types compared byte by byte, so a
  // difference in size must stop the build.
  static_assert(sizeof stored == sizeof record);
  EXPECT_EQ(std::memcmp(&record, &stored, sizeof record), 0) << "the caller holds what was stored";
}

TEST_F(TeledialogTest, AChangeShowsTheEntryKeepsItsIdAndNeverAsksWhetherItExists) {
  o_tebul record = Fetched("e03");  // telex, external
  // The mark follows Fetched, so that reading the entry there does not count as a question from
  // the dialog.
  const size_t mark = CallMark();
  const int result = Run(&record, FALSE, [&](HWND dialog) {
    EXPECT_EQ(ItemText(dialog, IDC_TELEDLG_NAME), "e03");
    EXPECT_EQ(ItemText(dialog, IDC_TELEDLG_COMMENT), "Kunde e03");
    EXPECT_EQ(ItemText(dialog, IDC_TELEDLG_TSI), "TSI");
    EXPECT_EQ(ItemText(dialog, IDC_TELEDLG_PHONE), "040 3");
    EXPECT_TRUE(Checked(dialog, IDC_TELEDLG_EXTERNAL));
    EXPECT_TRUE(Checked(dialog, IDC_TELEDLG_TELEX));
    TypeInto(Item(dialog, IDC_TELEDLG_NAME), "x");
    EXPECT_EQ(ItemText(dialog, IDC_TELEDLG_NAME), "e03") << "read-only";
    // Unlike the id of a new entry, the comment has no minimum; only a semicolon makes it invalid.
    Retype(dialog, IDC_TELEDLG_COMMENT, "");  // may be empty
    ClickWindow(Item(dialog, IDC_TELEDLG_FAX));
    ClickWindow(Item(dialog, IDC_TELEDLG_OK));
  });
  EXPECT_EQ(result, IDC_TELEDLG_OK);
  EXPECT_EQ(CallsSince(mark, {kGetEntry, kPutEntry}), std::vector<uint32_t>{kPutEntry});
  const ts_o_tebul stored = ServerEntry("common", "e03");
  EXPECT_EQ(FieldText(stored.name), "");
  EXPECT_EQ(stored.net_type, 1);
  // The phone was not edited, and it goes back to the server unchanged with the rest of the
  // record.
  EXPECT_EQ(FieldText(stored.text), "040 3");
  EXPECT_EQ(std::memcmp(&record, &stored, sizeof record), 0);
  // The change overwrites e03 under its id instead of adding a fourth entry.
  EXPECT_EQ(EntryCount("common"), 3u);
}

TEST_F(TeledialogTest, AChangedFieldWithASemicolonIsRefusedAndNothingIsStored) {
  o_tebul record = Fetched("e01");
  const o_tebul before = record;
  const size_t mark = CallMark();
  Run(&record, FALSE, [&](HWND dialog) {
    // The semicolon is typed and still reaches the field; it is the check on OK that refuses it.
    Retype(dialog, IDC_TELEDLG_COMMENT, "a;b");
    ExpectNotice(kInvalid);
    ClickWindow(Item(dialog, IDC_TELEDLG_OK));
    EXPECT_EQ(GetFocus(), Item(dialog, IDC_TELEDLG_COMMENT));
    PressKeyIn(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
  EXPECT_EQ(CallsSince(mark, {kPutEntry}), std::vector<uint32_t>{});
  EXPECT_EQ(FieldText(ServerEntry("common", "e01").name), "Kunde e01");
}

TEST_F(TeledialogTest, AStoreThatFailsKeepsTheDialogOpenAndTheCallersRecordAsItWas) {
  With([](zttest::HostState& h) {
    // The telebook belongs to "meier", so the logged-in user has only the rights for everyone,
    // held in permissions[2].
    ts_o_tebu& book = h.store.telebooks["lesen"].record;
    zttest::SetText(book.tebu, "lesen");
    zttest::SetText(book.owner_user, "meier");
    book.permissions[2] = 0x03;  // read and use, no adding
  });
  o_tebul record{};
  const size_t mark = CallMark();
  const int result = Run(
      &record, TRUE,
      [&](HWND dialog) {
        // First round: the id is free, so the question passes and the store is refused for lack of
        // rights.
        TypeInto(Item(dialog, IDC_TELEDLG_NAME), "neu");
        ExpectNotice(kNoRight);
        ClickWindow(Item(dialog, IDC_TELEDLG_OK));
        EXPECT_TRUE(IsWindowVisible(dialog));

        // Second round with the same text still in the field. The fault hits only the store and
        // only once, so the question before it is answered normally and the notice comes from the
        // store.
        server().SetFault("alpha", kPutEntry, Fault::SystemError().Times(1));
        ExpectNotice(kError);
        ClickWindow(Item(dialog, IDC_TELEDLG_OK));
        EXPECT_TRUE(IsWindowVisible(dialog));

        // Closing the window by its box counts as Cancel, as the result below shows.
        CloseWindowBox(dialog);
      },
      "lesen");
  EXPECT_EQ(result, IDC_TELEDLG_CANCEL);
  const o_tebul nothing{};
  EXPECT_EQ(std::memcmp(&record, &nothing, sizeof record), 0);
  // Each OK starts over with the question; the answer from the first round is not reused.
  EXPECT_EQ(CallsSince(mark, {kGetEntry, kPutEntry}),
            (std::vector<uint32_t>{kGetEntry, kPutEntry, kGetEntry, kPutEntry}));

  // Without a connection a change gives the same notice.
  o_tebul change = Fetched("e01");
  // The entry is fetched while the connection still exists; it is cut only afterwards, so the
  // store of the change is what fails.
  const o_tebul before = change;
  ZENTRA::CleanupHostConnection();
  Run(&change, FALSE, [&](HWND dialog) {
    Retype(dialog, IDC_TELEDLG_COMMENT, "neu");
    ExpectNotice(kError);
    ClickWindow(Item(dialog, IDC_TELEDLG_OK));
    EXPECT_TRUE(IsWindowVisible(dialog));
    ClickWindow(Item(dialog, IDC_TELEDLG_CANCEL));
  });
  EXPECT_EQ(std::memcmp(&change, &before, sizeof change), 0);
  EXPECT_EQ(FieldText(ServerEntry("common", "e01").name), "Kunde e01");
  EXPECT_EQ(EntryCount("lesen"), 0u);
}

TEST_F(TeledialogTest, ARadioGroupWithNoButtonCheckedLeavesItsField) {
  const std::vector<int> kLine = {IDC_TELEDLG_EXTERNAL, IDC_TELEDLG_INTERNAL};
  const std::vector<int> kDevice = {IDC_TELEDLG_FAX, IDC_TELEDLG_TELEX};
  const std::vector<int> kAllRadios = {IDC_TELEDLG_EXTERNAL, IDC_TELEDLG_INTERNAL, IDC_TELEDLG_FAX, IDC_TELEDLG_TELEX};
  // e02 starts as internal fax (1, 1) and e03 as external telex (0, 2). With the line buttons
  // cleared and telex clicked, e02 keeps flag 1 and gets net type 2; with the device buttons
  // cleared and internal clicked, e03 gets flag 1 and keeps net type 2. A clicked value of 0 means
  // no click.
  struct Case {
    const char* name;
    const char* id;
    std::vector<int> unchecked;  // buttons cleared by the program, as no click can
    int clicked;
    int want_flag;
    short want_net;
  } cases[] = {
      {"both groups empty: as before", "e02", kAllRadios, 0, 1, 1},
      {"both groups empty: as before (telex)", "e03", kAllRadios, 0, 0, 2},
      {"only the line empty", "e02", kLine, IDC_TELEDLG_TELEX, 1, 2},
      {"only the device type empty", "e03", kDevice, IDC_TELEDLG_INTERNAL, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    o_tebul record = Fetched(c.id);
    Run(&record, FALSE, [&](HWND dialog) {
      if (c.clicked) ClickWindow(Item(dialog, c.clicked));
      // BM_SETCHECK changes only the button it is sent to, whereas a click would check one button
      // of the group; this is how a group ends up with none checked.
      for (int id : c.unchecked) SendMessage(Item(dialog, id), BM_SETCHECK, BST_UNCHECKED, 0);
      ClickWindow(Item(dialog, IDC_TELEDLG_OK));
    });
    const ts_o_tebul stored = ServerEntry("common", c.id);
    EXPECT_EQ(stored.flag, c.want_flag);
    EXPECT_EQ(stored.net_type, c.want_net);
    EXPECT_EQ(record.flag, c.want_flag);
  }
}

TEST_F(TeledialogTest, TheHelpKeyAsksForTheDialogsTopic) {
  o_tebul record{};
  Run(&record, TRUE, [&](HWND dialog) {
    // Requests left from before are discarded, so the count below covers only this key press.
    TakeHelpRequests();
    // The key goes to the edit field, not to the dialog, so the request has to find its way from a
    // control to the dialog's topic.
    PressKeyIn(Item(dialog, IDC_TELEDLG_NAME), VK_F1);
    const std::vector<HelpRequest> help = TakeHelpRequests();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].data, HID_BASE_RESOURCE + 1900);
    PressKeyIn(dialog, VK_ESCAPE);
  });
}

}  // namespace
}  // namespace ztclienttest
