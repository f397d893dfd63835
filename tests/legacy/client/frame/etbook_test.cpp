// The external telebook as a person uses it: one modeless dialog however
// often "Extern..." is chosen, a query that shows the lines of the server's
// directory, fetched at once and then by the dialog's timer on the advanced
// clock until the server is done, the busy flag honoured, and the dialog
// deleted by the frame only after its own handling has returned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy/client/frame/etbook_dialog.h"
#include "platform/ui/timers.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zt::ui::testing::ClickWindow;
using zt::ui::testing::CloseWindowBox;
using zt::ui::testing::PressKeyIn;
using zt::ui::testing::TypeInto;
using zttest::HostState;

const std::vector<std::string> kExtern = {"&Stammdaten", "&Telefonbuch", "Extern..."};
// The server's procedure numbers for the two calls. Calls() counts by them and SetFault() makes
// one of them fail.
constexpr uint32_t kFetch = 88;
constexpr uint32_t kQuery = 90;

class EtbookTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The directory is filled before the login, so the client never meets a server without these
    // lines.
    With([](HostState& h) {
      h.store.directory = {"Meier Hans, Hamburg, 040 1234", "Meier Anna, Bremen, 0421 55",
                           "Schulze Eva, Hamburg, 040 77"};
    });
    LoggedIn();
  }
  // Read from the frame each time, because the dialog object changes with every closing and
  // opening. It is null while none is open, so Item() and what builds on it need an open dialog.
  CDialogEtbook* Dialog() { return dynamic_cast<CDialogEtbook*>(Frame().m_pEtbookDialog); }
  HWND Item(UINT id) { return GetDlgItem(Dialog()->m_hWnd, static_cast<int>(id)); }
  std::vector<std::string> Results() { return ListBoxLines(Item(IDC_ETBOOK_RESULTS)); }
  std::string Status() {
    char text[128] = {};
    GetWindowText(Item(IDC_ETBOOK_STATUS), text, sizeof text);
    return text;
  }

 public:
  // The three ways a person closes the dialog.
  void CloseByButton() { ClickWindow(Item(IDC_ETBOOK_CLOSE)); }
  // Public, like its neighbours, because each test is a derived class, and C++ does not let one
  // form a pointer such as &EtbookTest::CloseByBox to a protected member.
  void CloseByBox() { CloseWindowBox(Dialog()->m_hWnd); }
  // The key goes to a text field, not to the dialog window, as it would while a person is typing a
  // query.
  void CloseByEscape() { PressKeyIn(Item(IDC_ETBOOK_FIRST_TEXT), VK_ESCAPE); }

 protected:
  // Texts into the query fields by their index, then "&Suchen".
  void Search(const std::vector<std::pair<int, std::string>>& texts) {
    for (const auto& [field, text] : texts) {
      // Emptied first, since typing would add to the last query's text. Fields not named in texts
      // keep what they hold, so a caller clears one by passing it an empty text.
      SetWindowText(Item(IDC_ETBOOK_FIRST_TEXT + field), "");
      TypeInto(Item(IDC_ETBOOK_FIRST_TEXT + field), text);
    }
    ClickWindow(Item(IDC_ETBOOK_SEARCH));
    ProcessPendingMessages();
  }
};

TEST_F(EtbookTest, TheCommandKeepsOneDialogAndOpensANewOneOnceItIsClosed) {
  ASSERT_TRUE(Choose(kExtern));
  CDialogEtbook* first = Dialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsWindowVisible(first->m_hWnd));
  EXPECT_EQ(bRPCSemaphore, 0) << "the command takes no busy flag";
  ASSERT_TRUE(Choose(kExtern));
  EXPECT_EQ(Dialog(), first) << "one dialog";

  // Each round closes the dialog the one before it opened, and ends by opening another. The last
  // one stays open for the frame's own closing.
  struct Case {
    const char* name;
    void (EtbookTest::*close)();
  } cases[] = {{"close button", &EtbookTest::CloseByButton},
               {"close box", &EtbookTest::CloseByBox},
               {"Escape", &EtbookTest::CloseByEscape}};
  for (const Case& c : cases) {
    if (Dialog() == nullptr) {
      ASSERT_TRUE(Choose(kExtern)) << c.name;
    }
    // The handle is saved up front: once the dialog is deleted, it can no longer be asked for its
    // window.
    HWND window = Dialog()->m_hWnd;
    (this->*c.close)();
    // The dialog is deleted only when the pending messages run, not inside its own close handling,
    // so the checks have to come after this.
    ProcessPendingMessages();
    EXPECT_EQ(Frame().m_pEtbookDialog, nullptr) << c.name;
    EXPECT_FALSE(IsWindow(window)) << c.name;
    ASSERT_TRUE(Choose(kExtern)) << c.name;
    EXPECT_NE(Dialog(), nullptr) << c.name << ": a new one opens";
  }
  EXPECT_EQ(CloseNormally(), 0) << "the frame closes the open dialog with itself";
}

TEST_F(EtbookTest, AQueryShowsTheDirectorysLinesAndTheTimerFetchesUntilTheServerIsDone) {
  ASSERT_TRUE(Choose(kExtern));
  struct Case {
    std::vector<std::pair<int, std::string>> texts;
    std::vector<std::string> lines;
    const char* status;
  } cases[] = {
      {{{0, "Meier"}}, {"Meier Hans, Hamburg, 040 1234", "Meier Anna, Bremen, 0421 55"}, "Gefundene Einträge: 2"},
      {{{0, "Meier"}, {6, "Hamburg"}}, {"Meier Hans, Hamburg, 040 1234"}, "Gefundene Einträge: 1"},
      {{{0, ""}, {6, "Berlin"}}, {}, "Kein Eintrag gefunden!"},
  };
  // The first fetch already brings all the lines, but the dialog learns that the server is done
  // only from the next one. Until then the status says that the search is running, even when
  // nothing will be found.
  for (const Case& c : cases) {
    const int queries = Calls(kQuery);
    const int fetches = Calls(kFetch);
    Search(c.texts);
    EXPECT_EQ(Calls(kQuery), queries + 1);
    EXPECT_EQ(Calls(kFetch), fetches + 1) << "the first fetch comes at once";
    EXPECT_EQ(Results(), c.lines);
    EXPECT_EQ(Status(), "Suche läuft...");
    EXPECT_TRUE(Dialog()->Fetching());
    // One unit short of the period must not fetch yet; the next step of 1 completes it.
    AdvanceClock(kEtbookPeriod - 1);
    EXPECT_EQ(Calls(kFetch), fetches + 1);
    AdvanceClock(1);
    EXPECT_EQ(Calls(kFetch), fetches + 2) << "the timer fetches";
    EXPECT_FALSE(Dialog()->Fetching()) << "the server is done with the query";
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(Results(), c.lines);
    AdvanceClock(10 * kEtbookPeriod);
    EXPECT_EQ(Calls(kFetch), fetches + 2) << "no fetch once done";
  }
  EXPECT_EQ(bRPCSemaphore, 0);

  // Every field empty: nothing to ask.
  for (int field : {0, 6}) SetWindowText(Item(IDC_ETBOOK_FIRST_TEXT + field), "");
  Boxes().ExpectBox("Bitte einen Suchbegriff eingeben!", MB_OK, IDOK);
  const int queries = Calls(kQuery);
  ClickWindow(Item(IDC_ETBOOK_SEARCH));
  EXPECT_EQ(Calls(kQuery), queries);
}

TEST_F(EtbookTest, ATickThatFindsTheBusyFlagSetWaitsForTheNext) {
  ASSERT_TRUE(Choose(kExtern));
  Search({{0, "Hamburg"}});
  const int fetches = Calls(kFetch);
  // A tick that finds the flag set is skipped but does not end the search: Fetching() stays true
  // and the next free tick makes the call.
  bRPCSemaphore = 1;
  AdvanceClock(kEtbookPeriod);
  EXPECT_EQ(Calls(kFetch), fetches) << "busy: no call";
  EXPECT_TRUE(Dialog()->Fetching());
  ClickWindow(Item(IDC_ETBOOK_SEARCH));
  // The one query counted is the one Search() sent above.
  EXPECT_EQ(Calls(kQuery), 1) << "no new query while busy";
  bRPCSemaphore = 0;
  AdvanceClock(kEtbookPeriod);
  EXPECT_EQ(Calls(kFetch), fetches + 1);
  EXPECT_FALSE(Dialog()->Fetching());
  EXPECT_EQ(Results().size(), 2u);
}

TEST_F(EtbookTest, AFailedQueryOrFetchSaysSoAndStops) {
  ASSERT_TRUE(Choose(kExtern));
  struct Case {
    const char* name;
    uint32_t procedure;
    int after;  // calls of it that pass first
  } cases[] = {{"the query", kQuery, 0}, {"the first fetch", kFetch, 0}, {"the timer's fetch", kFetch, 1}};
  for (const Case& c : cases) {
    // The last round's fault would otherwise still be in force, and the wrong call would fail.
    server().ClearFaults();
    zttest::Fault fault = zttest::Fault::SystemError();
    // With after at 1 the fetch made during Search() passes, and the one the timer makes fails.
    // With 0 the failure comes while the search button is still being handled.
    fault.after = c.after;
    server().SetFault("alpha", c.procedure, fault);
    Boxes().ExpectBox("Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!", MB_OK, IDOK);
    Search({{0, "Meier"}});
    // Only the third case needs this tick to fail. In the first two the search has already stopped
    // and the tick must do nothing, as a second box would not be expected.
    AdvanceClock(kEtbookPeriod);
    EXPECT_EQ(Boxes().Pending(), 0u) << c.name;
    EXPECT_FALSE(Dialog()->Fetching()) << c.name;
    const int fetches = Calls(kFetch);
    AdvanceClock(5 * kEtbookPeriod);
    EXPECT_EQ(Calls(kFetch), fetches) << c.name << ": no fetch after the failure";
    EXPECT_EQ(bRPCSemaphore, 0) << c.name;
  }
}

TEST_F(EtbookTest, ClosingWhileFetchingStopsTheTimer) {
  ASSERT_TRUE(Choose(kExtern));
  Search({{0, "Meier"}});
  ASSERT_TRUE(Dialog()->Fetching());
  const int fetches = Calls(kFetch);
  CloseByBox();
  ProcessPendingMessages();
  EXPECT_EQ(Frame().m_pEtbookDialog, nullptr);
  // A timer that outlived the dialog would fire during these five periods and call into a deleted
  // object.
  AdvanceClock(5 * kEtbookPeriod);
  EXPECT_EQ(Calls(kFetch), fetches);
}

}  // namespace
}  // namespace ztclienttest
