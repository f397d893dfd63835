// Edit Cut, Copy and Paste as a person uses them, by keys, toolbar and
// popups, with the server's records read after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "admin/gui/shell/globals.h"
#include "admin/gui/shell/labels.h"
#include "platform/ui/responder.h"
#include "tests/admin/gui/mainwnd/paste_fixture.h"

namespace zt::admin::gui::testing {
namespace {

using zt::ui::TakeBeeps;

// Takes rows in one list of the main window, pastes them on other nodes and compares the records
// on the test server with what the move or copy should leave. A test seeds its records, opens the
// window, takes a row with Take() and pastes with PasteOn() or a button; seeding comes before
// Open() because the tree is not read again by itself. The clipboard, the beeps and a marker
// printer that shows up only after a rebuild tell how the window dealt with the paste. Two
// parameterised suites run the user pastes and the moves whose store fails.
const std::string kLocalUsers = std::string(kLocal) + "Users";
const std::string kOtherUsers = std::string(kOther) + "Users";
const std::string kLocalPrinters = std::string(kLocal) + "Printers";
const std::string kOtherPrinters = std::string(kOther) + "Printers";

// A user row "anna" taken from the local server and pasted on a server's
// "Users".
struct UserPasteCase {
  const char* name;
  char key;                 // 'C' copy, 'X' cut
  const char* target_host;  // whose "Users" node it is pasted on
  const char* clash;        // a user "anna" there already, with this comment; null for none
  int remote_answer;        // the answer to the question; 0 when none is asked
  // Kept means on the master and on the user server both, with the comment unchanged.
  bool source_kept;
  bool target_made;         // a new "anna" of the source's comment on the target
  int beeps;
  // Whether the paste read the servers again, seen by the marker printer's node.
  bool rebuilt;
};

// A name already taken on the target beeps and still rebuilds the tree. Pasting on the user's own
// server beeps without a rebuild, and answering No does neither.
const UserPasteCase kUserPastes[] = {
    {"Copy", 'C', kOther, nullptr, 0, true, true, 0, true},
    {"Cut", 'X', kOther, nullptr, 0, false, true, 0, true},
    {"CopyOntoAUserOfTheName", 'C', kOther, "theirs", 0, true, false, 1, true},
    {"CutOntoAUserOfTheName", 'X', kOther, "theirs", 0, true, false, 1, true},
    {"CopyToARemoteServerAnsweredNo", 'C', kRemote, nullptr, zt::ui::vbNo, true, false, 0, false},
    {"CutOntoItsOwnServer", 'X', kLocal, nullptr, 0, true, false, 1, false},
};

// GoogleTest finds this by the type's namespace and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const UserPasteCase& c, std::ostream* os) { *os << c.name; }

// PasteTest already is a test fixture, so the parameter comes in through the interface class and
// not through a second fixture base.
class UserPasteTest : public PasteTest, public ::testing::WithParamInterface<UserPasteCase> {};

TEST_P(UserPasteTest, TheServersRecordsAfterThePaste) {
  const UserPasteCase& c = GetParam();
  SeedUser(kLocal, "anna", "ours");
  // A second row, there to show that cutting dims only the row that was taken.
  SeedUser(kLocal, "bert");
  if (c.clash) SeedUser(c.target_host, "anna", c.clash);
  frmMain& w = Open();
  Take(kLocalUsers, "anna", c.key);
  if (c.key == 'X') {
    EXPECT_TRUE(Row("anna")->Ghosted()) << "a cut row is dimmed";
    EXPECT_FALSE(Row("bert")->Ghosted());
  }
  EXPECT_TRUE(OnMaster(kLocal, "anna")) << "nothing moves before the paste";
  // Seeded after the tree was built and before the paste, so its node can only come from a rebuild
  // that the paste caused.
  MarkForRebuild();
  if (c.remote_answer)
    Boxes().ExpectBox(Label("UserFromLocalToRemote"), zt::ui::vbYesNo + zt::ui::vbExclamation + zt::ui::vbDefaultButton2,
                      c.remote_answer, {}, w.Caption());
  // Beeps from opening and taking are dropped; the count below is the paste's alone.
  TakeBeeps();
  PasteOn(std::string(c.target_host) + "Users");
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(TakeBeeps(), c.beeps);
  // With the user gone from either place this is false. The comment check after it makes sure that
  // a moved user has left the master.
  EXPECT_EQ(OnMaster(kLocal, "anna") && OnUserServer(kLocal, "anna"), c.source_kept);
  EXPECT_EQ(MasterComment(kLocal, "anna"), c.source_kept ? "ours" : "<none>");
  // On its own server the target is the source, which is checked above, so neither branch runs for
  // it.
  if (c.clash) {
    EXPECT_EQ(MasterComment(c.target_host, "anna"), c.clash) << "the user there is untouched";
  } else if (std::string(c.target_host) != kLocal) {
    EXPECT_EQ(MasterComment(c.target_host, "anna"), c.target_made ? "ours" : "<none>");
  }
  if (c.target_made) {
    EXPECT_TRUE(OnUserServer(c.target_host, "anna"));
  }
  EXPECT_EQ(Rebuilt(), c.rebuilt);
  EXPECT_FALSE(w.ClipItem) << "every paste empties the clipboard";
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, UserPasteTest, ::testing::ValuesIn(kUserPastes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasteTest, APrinterMovesAlsoOnCopyAndShowsUnderItsNewServer) {
  SeedPrinterWith("lp1", kLocal, "first floor");
  frmMain& w = Open();
  Take(kLocalPrinters, "lp1", 'C');
  TakeBeeps();
  PasteOn(kOtherPrinters);
  EXPECT_EQ(TakeBeeps(), 0);
  // The master keeps a printer under its name alone with the host as a field, so even a copy
  // changes the host of that one record. The helper returns host and comment joined by a bar.
  EXPECT_EQ(StoredPrinter("lp1"), std::string(kOther) + "|first floor");
  EXPECT_TRUE(Has(kOtherPrinters + "lp1"));
  EXPECT_FALSE(Has(kLocalPrinters + "lp1"));
  EXPECT_FALSE(w.ClipItem);
}

TEST_F(PasteTest, APasteWhoseKindDoesNotFitDoesNothingAndEmptiesTheClipboard) {
  SeedPrinterWith("lp1", kLocal, "first floor");
  SeedUser(kLocal, "anna", "ours");
  frmMain& w = Open();
  // Users on the server list, a printer on users and users on printers. Such a paste is silent,
  // unlike one on the object's own server, which beeps.
  const struct {
    std::string list;
    const char* row;
    std::string target;
  } cases[] = {
      {kLocalUsers, "anna", "Servers"},
      {kLocalPrinters, "lp1", kOtherUsers},
      {kLocalUsers, "anna", kOtherPrinters},
  };
  for (const auto& c : cases) {
    // The brackets make the first sum a std::string; without them two plain character pointers
    // would be added, which does not compile.
    SCOPED_TRACE(c.row + (" on " + c.target));
    Take(c.list, c.row, 'C');
    ASSERT_TRUE(w.ClipItem);
    MarkForRebuild();
    TakeBeeps();
    PasteOn(c.target);
    EXPECT_EQ(TakeBeeps(), 0);
    EXPECT_FALSE(w.ClipItem);
    EXPECT_FALSE(Rebuilt());
    EXPECT_EQ(StoredPrinter("lp1"), std::string(kLocal) + "|first floor");
    EXPECT_TRUE(OnMaster(kLocal, "anna"));
    EXPECT_FALSE(OnMaster(kOther, "anna"));
    // Removed so that the next pass again seeds its marker after taking the row.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.master.printers.erase("marker"); });
  }
}

TEST_F(PasteTest, APasteOntoTheObjectsOwnServerOrAddressBeepsAndTouchesNothing) {
  SeedPrinterWith("lp1", kLocal, "first floor");
  SeedLine("fax-a", "fax-a", 1, "fax1", kLocal);
  SeedGatewayUser("SMTP", "anna@example.org", "4711");
  frmMain& w = Open();
  const std::string devices = std::string(kLocal) + "Devices";
  const struct {
    std::string list;
    const char* row;
    char key;
    std::string target;
  } cases[] = {
      {kLocalPrinters, "lp1", 'C', kLocalPrinters},
      {devices, "fax-a", 'X', devices},
      {"SMTP", "anna@example.org", 'X', "SMTP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Emptied before the row is taken, so taking and pasting together must add no entry. Equal
    // records at the end would not show a removal followed by a new store.
    server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
    Take(c.list, c.row, c.key);
    TakeBeeps();
    PasteOn(c.target);
    EXPECT_EQ(TakeBeeps(), 1);
    EXPECT_EQ(server().ReadHost<std::vector<std::string>>(zttest::kHost, [](zttest::HostState& h) { return h.admin.log; }),
              std::vector<std::string>{})
        << "nothing removed or made again";
    EXPECT_FALSE(w.ClipItem);
  }
  EXPECT_EQ(StoredPrinter("lp1"), std::string(kLocal) + "|first floor");
  EXPECT_TRUE(StoredLine("fax-a"));
  EXPECT_EQ(StoredExtension("SMTP", "anna@example.org"), "4711");
}

TEST_F(PasteTest, PasteWithAnEmptyClipboardBeepsByKeyButtonAndPopup) {
  frmMain& w = Open();
  TakeBeeps();
  // By key, toolbar button and a popup's item alike.
  PasteOn("Servers");
  // Reading the count also empties it, so each of the three ways must give its own single beep.
  EXPECT_EQ(TakeBeeps(), 1);
  w.tbToolBar->Press(w.tbToolBar->Item("Paste"));
  EXPECT_EQ(TakeBeeps(), 1);
  // The second argument names the item the popup is answered with, so the right click on the
  // server runs its Paste.
  Boxes().ExpectPopup("mnuPopupServer", "mnuPopupServerPaste");
  ClickNode(kLocal, 2);
  EXPECT_EQ(TakeBeeps(), 1);
  EXPECT_FALSE(w.ClipItem);
}

TEST_F(PasteTest, ThePopupsCutAndPasteMoveAGatewayUserToAnotherAddress) {
  SeedGatewayUser("SMTP", "anna@example.org", "4711");
  frmMain& w = Open();
  ShowNode("SMTP");
  ClickRow("anna@example.org");
  // Cut is chosen in the popup, so the right click below both opens it and takes the row.
  Boxes().ExpectPopup("mnuPopup3", "mnuPopup3Cut");
  // The right button over the selected row opens its popup.
  ClickListRow(*w.lvListView, Row("anna@example.org")->Key(), 2);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_TRUE(w.ClipIsCut);
  ShowNode("NOTES");
  w.tbToolBar->Press(w.tbToolBar->Item("Paste"));
  // The user is stored by gateway type and address: the record under the old type must be gone and
  // the one under the new type have the same extension.
  EXPECT_EQ(StoredExtension("SMTP", "anna@example.org"), "<none>");
  EXPECT_EQ(StoredExtension("NOTES", "anna@example.org"), "4711");
}

TEST_F(PasteTest, ADeviceCarriesEachLinesSettingsAndOneThatControlsAllLinesIsAddedOnce) {
  // Three records share the box id "box", but only the row "box" is taken; the other two must
  // follow it to the new server.
  SeedLine("box", "box", 4, "box4", kLocal);
  SeedLine("box-2", "box", 2, "box4", kLocal);
  SeedLine("box-4", "box", 4, "box4", kLocal);
  // An ISDN box that controls all its thirty lines.
  SeedType("isdn", 1, 30, 0x403, 0x8);
  SeedLine("s2m", "s2m", -30, "isdn", kLocal);
  // Each line its own comment, as the device form stores it.
  for (const char* line : {"box", "box-2", "box-4"})
    server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
      // A different comment for each line shows whether its own settings moved or those of the
      // first line were repeated.
      zttest::SetText(h.admin.master.devices[line].comment, std::string("comment of ") + line);
    });
  frmMain& w = Open();
  (void)w;
  const std::string devices = std::string(kLocal) + "Devices";
  Take(devices, "box", 'X');
  PasteOn(std::string(kOther) + "Devices");
  ts_a_faxl_v1 stored{};
  ASSERT_TRUE(StoredLine("box", &stored));
  EXPECT_EQ(zttest::Text(stored.theta_id), kOther);
  EXPECT_EQ(zttest::Text(stored.comment), "comment of box");
  std::vector<std::string> lines;
  // Collects the box's other records as line number, host and comment. Their names are left out,
  // so the check does not depend on what the paste calls them.
  server().WithHost(zttest::kHost, [&](zttest::HostState& h) {
    for (const auto& [name, d] : h.admin.master.devices)
      if (zttest::Text(d.box_id) == "box" && name != "box")
        lines.push_back(std::to_string(d.line_number) + "|" + zttest::Text(d.theta_id) + "|" + zttest::Text(d.comment));
  });
  // The map runs in the order of the names; sorting makes the comparison independent of that.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"2|" + std::string(kOther) + "|comment of box-2",
                                             "4|" + std::string(kOther) + "|comment of box-4"}));

  // Drops the stores of the first box, so that the count below holds only those of "s2m".
  server().WithHost(zttest::kHost, [](zttest::HostState& h) { h.admin.log.clear(); });
  Take(devices, "s2m", 'C');
  PasteOn(std::string(kOther) + "Devices");
  ASSERT_TRUE(StoredLine("s2m", &stored));
  EXPECT_EQ(zttest::Text(stored.theta_id), kOther);
  const auto log = server().ReadHost<std::vector<std::string>>(zttest::kHost, [](zttest::HostState& h) { return h.admin.log; });
  int puts = 0;
  // An entry counts when it begins with the store's name and ends in " s2m". The length is tested
  // first because substr() would get a start far out of range for a shorter entry.
  for (const std::string& line : log)
    if (line.rfind("vovor put_faxl", 0) == 0 && line.size() > 4 && line.substr(line.size() - 4) == " s2m") ++puts;
  EXPECT_EQ(puts, 1) << "added once: " << ::testing::PrintToString(log);
  // The negative number must survive as it is, in one record and not spread over thirty.
  EXPECT_EQ(stored.line_number, -30);
}

// The target's store fails once; the report's answer decides.
struct FailedStoreCase {
  const char* name;
  const char* kind;  // "printer" or "user"
  // The name appears in the report's text, while the number below selects the call that fails; the
  // two must belong to the same procedure.
  const char* procedure;
  uint32_t number;
  int answer;
  const char* ends_on;  // the host that holds the object afterwards
};

const FailedStoreCase kFailedStores[] = {
    {"PrinterCancelled", "printer", "o_put_printer_1", 15, zt::ui::vbCancel, kLocal},
    {"PrinterRetried", "printer", "o_put_printer_1", 15, zt::ui::vbRetry, kOther},
    {"CutUserCancelled", "user", "o_put_user_1", 3, zt::ui::vbCancel, kLocal},
};

void PrintTo(const FailedStoreCase& c, std::ostream* os) { *os << c.name; }

class FailedStoreTest : public PasteTest, public ::testing::WithParamInterface<FailedStoreCase> {};

TEST_P(FailedStoreTest, ACancelledMovePutsTheSourceBackWithItsProperties) {
  const FailedStoreCase& c = GetParam();
  const bool printer = std::string(c.kind) == "printer";
  SeedPrinterWith("lp1", kLocal, "first floor");
  SeedUser(kLocal, "anna", "ours");
  Open();
  Take(printer ? kLocalPrinters : kLocalUsers, printer ? "lp1" : "anna", 'X');
  // Set after the row is taken, so that it meets the paste's store. It fails only once: the next
  // store goes through, be it the retry at the target or putting the object back at the source.
  server().SetFault("vovor", c.number, zttest::Fault::SystemError().Times(1));
  Boxes().ExpectBox(std::string("The RPC call failed.\r\n") + c.procedure + ": RPC: Remote system error (81002733).",
                    zt::ui::vbRetryCancel + zt::ui::vbCritical, c.answer);
  PasteOn(printer ? kOtherPrinters : kOtherUsers);
  EXPECT_EQ(Boxes().Pending(), 0u);
  if (printer) {
    EXPECT_EQ(StoredPrinter("lp1"), std::string(c.ends_on) + "|first floor");
    return;
  }
  // The host that must not have the user in the end. A cancelled move checks the target here, so a
  // half-made user left on its user server would be found.
  const std::string other = std::string(c.ends_on) == kLocal ? kOther : kLocal;
  EXPECT_EQ(MasterComment(c.ends_on, "anna"), "ours");
  EXPECT_TRUE(OnUserServer(c.ends_on, "anna"));
  EXPECT_FALSE(OnUserServer(other, "anna"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedStoreTest, ::testing::ValuesIn(kFailedStores),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zt::admin::gui::testing
