// The master-data dialogs of "&Stammdaten" as a person uses them, over real
// RPC: the substitute after the server's cycle check, the default priority
// and the server actions in the user's records, the password change with
// every buffer and field wiped, and the busy flag each of them holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/frame/actions_dialog.h"
#include "legacy/client/frame/alias_select_dialog.h"
#include "legacy/client/frame/password_dialog.h"
#include "legacy/client/frame/prio_dialog.h"
#include "legacy/client/shared/tbook_select_dialog.h"
#include "platform/ui/dialog/cursors.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickListRow;
using zt::ui::testing::ClickWindow;
using zt::ui::testing::CloseWindowBox;
using zt::ui::testing::PickComboItem;
using zt::ui::testing::TypeInto;
using zttest::Fault;
using zttest::HostState;
using ztxdr::FieldText;
using ztxdr::SetFieldText;

// Runs the dialogs through their menu commands: Choose takes one of the menu paths below, a
// handler queued beforehand works the dialog, and the checks then read the records straight from
// the test server. Several tests are tables whose rows build on one another, because the server's
// records live on from row to row, so the order of those rows matters. Calls counts the server
// calls of one procedure and shows that a refused or cancelled dialog stored nothing. The last
// test runs the dialog object itself, to look into its buffers after the window has gone.
const std::vector<std::string> kSubstitute = {"&Stammdaten", "&Vertreter..."};
const std::vector<std::string> kPriority = {"&Stammdaten", "&Priorität..."};
const std::vector<std::string> kActions = {"&Stammdaten", "&Aktionen..."};
const std::vector<std::string> kPassword_ = {"&Stammdaten", "Paß&wort ..."};
const std::vector<std::string> kTelebooks = {"&Stammdaten", "&Telefonbuch", "Intern..."};
constexpr const char* kFailed = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
constexpr const char* kInvalid = "Ungültige Eingabe";

class MasterDataTest : public ClientTest {
 protected:
  // The buffer takes 255 characters and the closing zero; longer text comes back cut.
  std::string Text(HWND dialog, UINT id) {
    char text[256] = {};
    GetDlgItemText(dialog, static_cast<int>(id), text, sizeof text);
    return text;
  }
  // Emptying the field first makes the typed text replace the old one. An empty text leaves the
  // field empty, which the priority test uses as one of its bad inputs.
  void Retype(HWND dialog, UINT id, const std::string& text) {
    SetDlgItemText(dialog, static_cast<int>(id), "");
    TypeInto(GetDlgItem(dialog, static_cast<int>(id)), text);
  }
  // The user's records as the server keeps them.
  ts_o_user_rec Master() {
    // The lambda returns the record by value, so the result is a snapshot: a check after a further
    // dialog must call this again.
    return server().ReadHost<ts_o_user_rec>(zttest::kHost, [](HostState& h) { return h.users[kUser].master; });
  }
  ts_a_user_rec Record() {
    return server().ReadHost<ts_a_user_rec>(zttest::kHost, [](HostState& h) { return h.users[kUser].record; });
  }
};

// Every menu item is chosen twice: once with the flag set by hand, when no dialog is queued, and
// once with it clear, when the dialog must open and hold the flag itself.
TEST_F(MasterDataTest, EachDialogHoldsTheBusyFlagAndNoneOpensWhileItIsSet) {
  LoggedIn();
  struct Case {
    std::vector<std::string> item;
    int template_id;
    UINT cancel;
  } cases[] = {{kSubstitute, IDD_ALIAS_SELECT, IDC_ALIAS_CANCEL},
               {kPriority, IDD_PRIO, IDC_PRIO_CANCEL},
               {kActions, IDD_ACTIONS, IDC_ACTIONS_CANCEL},
               {kPassword_, IDD_PASSWORD, IDC_PASSWORD_CANCEL},
               {kTelebooks, IDD_TBOOK_SELECT, IDC_TBOOKSEL_CLOSE}};
  for (const Case& c : cases) {
    bRPCSemaphore = 1;
    ASSERT_TRUE(Choose(c.item)) << c.item.back();  // no dialog may open
    bRPCSemaphore = 0;
    // Starts at -1 so that a handler that did not run cannot be mistaken for a flag that was 0.
    int busy_inside = -1;
    Boxes().ExpectDialog(c.template_id, [&](HWND dialog) {
      // The flag has to be read in here, because it is back at 0 by the time Choose returns.
      busy_inside = bRPCSemaphore;
      ClickWindow(GetDlgItem(dialog, static_cast<int>(c.cancel)));
    });
    ASSERT_TRUE(Choose(c.item)) << c.item.back();
    EXPECT_EQ(busy_inside, 1) << c.item.back();
    EXPECT_EQ(bRPCSemaphore, 0) << c.item.back();
    EXPECT_EQ(WaitCursorCount(), 0) << c.item.back();
  }
}

// An item appears twice where two server calls feed its dialog, so that each call is made to fail
// by itself: 35 and 101 for the substitute, 30 and 43 for the actions.
TEST_F(MasterDataTest, ADialogWhoseRecordCannotBeReadSaysSoAndCloses) {
  LoggedIn();
  struct Case {
    std::vector<std::string> item;
    uint32_t procedure;
  } cases[] = {{kSubstitute, 35}, {kSubstitute, 101}, {kPriority, 30}, {kActions, 30}, {kActions, 43}};
  for (const Case& c : cases) {
    // A fresh session object, so no record is kept from before.
    delete Frame().m_pSession;
    Frame().m_pSession = new ZENTRA;
    server().SetFault("alpha", c.procedure, Fault::SystemError());
    Boxes().ExpectBox(kFailed, MB_OK, IDOK);
    ASSERT_TRUE(Choose(c.item)) << c.procedure;
    // Nothing pending means that the queued error box really appeared.
    EXPECT_EQ(Boxes().Pending(), 0u) << c.procedure;
    EXPECT_EQ(bRPCSemaphore, 0);
    // Without this the fault of one row would still be active in the next, and the row could fail
    // for the wrong reason.
    server().ClearFaults();
  }
}

// The rows run in order against one user record. Choosing carl would close the circle bauer, carl,
// bauer, because carl's substitute is already bauer; the two rows after it are accepted.
TEST_F(MasterDataTest, TheSubstituteIsStoredOnlyWhenTheServerFindsNoCycle) {
  With([](HostState& h) {
    SetFieldText(h.AddUser("anna", "x").master.Comment, "Anna Berg");
    SetFieldText(h.AddUser("carl", "x").master.Substitute, kUser);  // carl already leaves his documents to bauer
  });
  LoggedIn();
  struct Case {
    const char* name;
    int row;  // 0 "(kein Vertreter)", 1 anna, 2 carl
    bool click_keep_copy;
    bool refused;
    const char* stored;
    // The value on the server after the row. The click in the refused row is not stored, so it
    // stays false; the click for anna turns it to true; the last row does not click and finds it
    // still true.
    bool keep_copy;
  } cases[] = {{"a cycle", 2, true, true, "", false},
               {"anna", 1, true, false, "anna", true},
               {"none", 0, false, false, "", true}};
  // What the list must have selected when the next dialog opens; only an accepted row moves it on.
  std::string shown_before = "(kein Vertreter)";
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    std::string selected;
    Boxes().ExpectDialog(IDD_ALIAS_SELECT, [&](HWND dialog) {
      HWND list = GetDlgItem(dialog, IDC_ALIAS_USERS);
      lines = ListBoxLines(list);
      const LRESULT current = SendMessage(list, LB_GETCURSEL, 0, 0);
      // LB_GETCURSEL gives LB_ERR, which is -1, when no line is selected. The range check then
      // leaves the text empty, and the comparison below fails instead of reading outside the
      // vector.
      if (current >= 0 && current < static_cast<LRESULT>(lines.size())) selected = lines[static_cast<size_t>(current)];
      ClickListRow(list, c.row);
      if (c.click_keep_copy) ClickWindow(GetDlgItem(dialog, IDC_ALIAS_KEEP_COPY));
      if (c.refused)
        Boxes().ExpectBox("Dieser Vertreter ist nicht möglich:\nDie Vertretungen würden sich im Kreis drehen!", MB_OK,
                          IDOK);
      ClickWindow(GetDlgItem(dialog, IDC_ALIAS_OK));
      // A refusal leaves the dialog open, so it must be cancelled here or the modal loop would not
      // end. An accepted OK has already closed it.
      if (c.refused) ClickWindow(GetDlgItem(dialog, IDC_ALIAS_CANCEL));
    });
    ASSERT_TRUE(Choose(kSubstitute)) << c.name;
    // A comment follows the name after a dash; carl has none and is shown by his name alone.
    EXPECT_EQ(lines, (std::vector<std::string>{"(kein Vertreter)", "anna - Anna Berg", "carl"})) << "never the user";
    EXPECT_EQ(selected, shown_before) << c.name << ": the stored substitute is chosen";
    const ts_o_user_rec master = Master();
    EXPECT_EQ(FieldText(master.Substitute), c.stored) << c.name;
    // The host is stored together with the name and is empty again when there is no substitute.
    EXPECT_EQ(FieldText(master.SubstituteHost), *c.stored ? zttest::kHost : "") << c.name;
    EXPECT_EQ(master.KeepCopy != 0, c.keep_copy) << c.name;
    if (!c.refused) shown_before = c.row == 1 ? "anna - Anna Berg" : "(kein Vertreter)";
  }
  // Three rows, of which two were accepted, make two calls.
  EXPECT_EQ(Calls(50), 2) << "the refused substitute was never stored";
}

// The accepted range is 1 to 100: both ends are taken, while 0 and 101 just outside them are
// refused, as are letters and an empty field.
TEST_F(MasterDataTest, TheDefaultPriorityReachesTheUserRecordWithinItsRange) {
  With([](HostState& h) { h.users[kUser].record.Priority = 50; });
  LoggedIn();
  struct Case {
    const char* typed;
    bool accepted;
    // The record after the row. A refused row repeats the value before it, so 42 stands through
    // four bad inputs until 1 is accepted.
    short stored;
  } cases[] = {{"42", true, 42}, {"0", false, 42}, {"101", false, 42}, {"abc", false, 42}, {"", false, 42},
               {"1", true, 1},   {"100", true, 100}};
  std::string shown_before = "50";
  for (const Case& c : cases) {
    std::string shown;
    Boxes().ExpectDialog(IDD_PRIO, [&](HWND dialog) {
      shown = Text(dialog, IDC_PRIO_VALUE);
      Retype(dialog, IDC_PRIO_VALUE, c.typed);
      // The box must be queued before the click on OK, since the click opens it and returns only
      // after it is answered.
      if (!c.accepted) Boxes().ExpectBox(kInvalid, MB_OK, IDOK, {}, "Benachrichtigung");
      ClickWindow(GetDlgItem(dialog, IDC_PRIO_OK));
      if (!c.accepted) ClickWindow(GetDlgItem(dialog, IDC_PRIO_CANCEL));
    });
    ASSERT_TRUE(Choose(kPriority)) << c.typed;
    EXPECT_EQ(shown, shown_before) << c.typed;
    EXPECT_EQ(Record().Priority, c.stored) << c.typed;
    // The next dialog has to show the stored value, not the typed one: after the refused "101" it
    // opens with 42.
    shown_before = std::to_string(c.stored);
  }
}

// Covers a full round trip of the record: what the dialog shows, what OK writes, and what it must
// leave as it was.
TEST_F(MasterDataTest, TheServerActionsAreTheRecordsFlagsPrinterAndAddresses) {
  With([](HostState& h) {
    for (const char* name : {"lp1", "lp2"}) SetFieldText(h.store.printers[name].name, name);
    ts_a_user_rec& r = h.users[kUser].record;
    // The extra bit has to survive the OK below, so the dialog may not build the flags from its
    // check boxes alone.
    r.NotifyFlags = 0x1000 | 0x004;  // a bit no check box shows, print on arrival
    SetFieldText(r.MailAddress, "bauer@example.org");
  });
  LoggedIn();
  std::vector<UINT> checked;
  Boxes().ExpectDialog(IDD_ACTIONS, [&](HWND dialog) {
    // The twelve check boxes have consecutive ids, so a plain count reaches all of them.
    for (UINT box = IDC_ACTIONS_FIRST_CHECK; box < IDC_ACTIONS_FIRST_CHECK + 12; ++box)
      if (IsDlgButtonChecked(dialog, static_cast<int>(box)) == BST_CHECKED) checked.push_back(box);
    EXPECT_EQ(Text(dialog, IDC_ACTIONS_MAIL), "bauer@example.org");
    EXPECT_EQ(Text(dialog, IDC_ACTIONS_PRINTER), "(kein Drucker)");
    // Clicking toggles: 1303 was checked and loses 0x004, while the other two boxes add 0x020 and
    // 0x400. With the untouched 0x1000 that makes 0x1420.
    for (UINT box : {1303u, 1306u, 1313u}) ClickWindow(GetDlgItem(dialog, static_cast<int>(box)));
    PickComboItem(GetDlgItem(dialog, IDC_ACTIONS_PRINTER), 2);
    TypeInto(GetDlgItem(dialog, IDC_ACTIONS_PHONE), "0401234");
    ClickWindow(GetDlgItem(dialog, IDC_ACTIONS_OK));
  });
  ASSERT_TRUE(Choose(kActions));
  EXPECT_EQ(checked, std::vector<UINT>{1303}) << "print on arrival";
  const ts_a_user_rec stored = Record();
  EXPECT_EQ(stored.NotifyFlags, 0x1000 | 0x020 | 0x400) << "mail on arrival, voice on a failed sending";
  EXPECT_EQ(FieldText(stored.Printer), "lp2");
  EXPECT_EQ(FieldText(stored.PhoneSignalNumber), "0401234");
  // This field was not edited and must come back unchanged when the record is written.
  EXPECT_EQ(FieldText(stored.MailAddress), "bauer@example.org");

  // A printer the server no longer lists stays chosen; Cancel stores nothing.
  With([](HostState& h) { h.store.printers.erase("lp2"); });
  std::string printer;
  Boxes().ExpectDialog(IDD_ACTIONS, [&](HWND dialog) {
    printer = Text(dialog, IDC_ACTIONS_PRINTER);
    ClickWindow(GetDlgItem(dialog, 1304));
    ClickWindow(GetDlgItem(dialog, IDC_ACTIONS_CANCEL));
  });
  // The earlier OK has already stored the record, so the count is compared with its value from
  // before this dialog and not with zero.
  const int puts = Calls(31);
  ASSERT_TRUE(Choose(kActions));
  EXPECT_EQ(printer, "lp2");
  EXPECT_EQ(Calls(31), puts);
  EXPECT_EQ(Record().NotifyFlags, 0x1000 | 0x020 | 0x400);
}

// The three rows take the three ways through OK: the server refuses the old password, the
// repetition differs, and the change succeeds.
TEST_F(MasterDataTest, ThePasswordChangesWithTheOldPasswordOnlyAndIsNeverTraced) {
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  Setting("Errorfile", windir_.File("error.log"));
  TTrace.reload();
  LoggedIn();
  struct Case {
    const char* old_password;
    const char* new_password;
    const char* repeated;
    const char* box;
    const char* on_server;
    // The wrong old password is found out by the server, which costs one call. The differing
    // repetition is caught without a call, so the count stays at 1, and the successful change
    // brings it to 2.
    int calls;  // of a_cha_pw_1 so far
  } cases[] = {
      {"falsch", "neu-eins", "neu-eins", "Falsche Paßworteingabe!", kPassword, 1},
      {kPassword, "neu-eins", "neu-zwei", "Die Wiederholung stimmt nicht mit dem neuen Paßwort überein!", kPassword, 1},
      {kPassword, "neu-eins", "neu-eins", "Das Paßwort wurde geändert.", "neu-eins", 2},
  };
  for (const Case& c : cases) {
    std::vector<std::string> after;
    // True only for the last row, where the server ends up with another password than the one at
    // login.
    const bool changed = std::string(c.on_server) != kPassword;
    Boxes().ExpectDialog(IDD_PASSWORD, [&](HWND dialog) {
      TypeInto(GetDlgItem(dialog, IDC_PASSWORD_OLD), c.old_password);
      TypeInto(GetDlgItem(dialog, IDC_PASSWORD_NEW), c.new_password);
      TypeInto(GetDlgItem(dialog, IDC_PASSWORD_REPEAT), c.repeated);
      Boxes().ExpectBox(c.box, MB_OK, IDOK);
      ClickWindow(GetDlgItem(dialog, IDC_PASSWORD_OK));
      // After a successful change OK has closed the dialog, so there are no fields left to read
      // and nothing to cancel.
      if (changed) return;
      for (UINT id : {IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_REPEAT}) after.push_back(Text(dialog, id));
      ClickWindow(GetDlgItem(dialog, IDC_PASSWORD_CANCEL));
    });
    ASSERT_TRUE(Choose(kPassword_)) << c.box;
    // Read from the server's own state, because the text of the box alone would not show which
    // password now holds.
    EXPECT_EQ(server().ReadHost<std::string>(zttest::kHost, [](HostState& h) { return h.users[kUser].password; }),
              c.on_server)
        << c.box;
    EXPECT_EQ(Calls(70), c.calls) << c.box;
    if (!changed) {
      EXPECT_EQ(after, (std::vector<std::string>{"", "", ""})) << c.box << ": the fields are wiped";
    }
  }
  EXPECT_EQ(CloseNormally(), 0);
  // Joined into one text so that one search for each secret covers all three files.
  const std::string files = windir_.Read("trace.log") + windir_.Read("error.log") + windir_.Read("zentra.ini");
  // Shows that the password dialog was traced at all; otherwise the searches for the secrets would
  // prove nothing.
  EXPECT_NE(files.find("CDialogPassword::OnOk"), std::string::npos) << "the trace is written";
  for (const char* secret : {kPassword, "falsch", "neu-eins", "neu-zwei"})
    EXPECT_EQ(files.find(secret), std::string::npos) << secret;
}

// Reads the dialog's fields as its window goes.
class PasswordProbe : public CDialogPassword {
 public:
  using CDialogPassword::CDialogPassword;
  // Lives in the dialog object and not in the window, so it can still be compared after DoModal
  // has returned.
  std::vector<std::string> fields;

 protected:
  // The fields are read before the base class runs its own handler, so they must already be empty
  // when the window starts to go; wiping them in the base handler would come too late.
  void OnDestroy() override {
    for (UINT id : {IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_REPEAT}) fields.push_back(GetDlgItemText(id));
    CDialogPassword::OnDestroy();
  }
};

TEST_F(MasterDataTest, NoPasswordStaysInTheDialogAfterOkCancelOrTheCloseBox) {
  LoggedIn();
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*end)(HWND dialog);
    const char* box;
  } cases[] = {
      {"OK", [](HWND dialog) { ClickWindow(GetDlgItem(dialog, IDC_PASSWORD_OK)); }, "Das Paßwort wurde geändert."},
      {"Cancel", [](HWND dialog) { ClickWindow(GetDlgItem(dialog, IDC_PASSWORD_CANCEL)); }, nullptr},
      {"close box", [](HWND dialog) { CloseWindowBox(dialog); }, nullptr},
  };
  for (const Case& c : cases) {
    // The OK row leaves "neu-eins" on the server; resetting it gives every row the same start.
    With([](HostState& h) { h.users[kUser].password = kPassword; });
    // Made on the stack here so that it outlives its window and its buffers can be examined below.
    PasswordProbe dialog(&Frame());
    Boxes().ExpectDialog(IDD_PASSWORD, [&](HWND window) {
      TypeInto(GetDlgItem(window, IDC_PASSWORD_OLD), kPassword);
      TypeInto(GetDlgItem(window, IDC_PASSWORD_NEW), "neu-eins");
      TypeInto(GetDlgItem(window, IDC_PASSWORD_REPEAT), "neu-eins");
      // Only OK brings up a box. One queued for the other two ways out would be left waiting.
      if (c.box) Boxes().ExpectBox(c.box, MB_OK, IDOK);
      c.end(window);
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.fields, (std::vector<std::string>{"", "", ""})) << c.name;
    // All kPasswordSize bytes are compared, not just the text up to the first zero, so remains of
    // a password behind a terminator would be found too.
    for (const char* buffer : {dialog.m_szOldPassword, dialog.m_szNewPassword, dialog.m_szRepeatPassword})
      EXPECT_EQ(std::string(buffer, kPasswordSize), std::string(kPasswordSize, '\0')) << c.name;
  }
}

}  // namespace
}  // namespace ztclienttest
