// The new-document poll as a person meets it: it runs right after the login
// and then every minute of the (fixed, advanced) clock, over real RPC to the
// test server; its indicator buttons, the minimised frame's boxes and icon,
// and the busy flag that keeps it out of an open master-data dialog.
#include <cstring>
#include <string>
#include <vector>

#include "legacy/client/frame/invisible_view.h"
#include "legacy/client/shared/setup_dialog.h"
#include "platform/ui/timers.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/frame/client_fixture.h"
#include "tests/legacy/client/toolbar/toolbar_input.h"

namespace ztclienttest {
namespace {

using zttest::Fault;
using zttest::HostState;

// Moves the test clock instead of waiting, then compares the number of server calls with the
// client's flags, buttons, boxes and icon. A full run asks three pots, 1 for incoming, 2 for the
// desk and 0 for outgoing errors, so the count grows by 3 with each run that succeeds. The tests
// set up documents on the server directly, and the client learns of them only at its next run.
// Boxes a run will bring up are queued before the clock is advanced, since they open inside that
// call.
constexpr uint32_t kBifProcedure = 10;
constexpr uint32_t kBoardProcedure = 1007;
constexpr int kMinute = 60000;
constexpr const char* kPollFailed = "Fehler!\nEinige Operationen konnten nicht ausgefuehrt werden!";
constexpr const char* kNewIncoming = "Neue Eingangsdokumente vorhanden!";
constexpr const char* kNewDesktop = "Neue Schreibtischdokumente vorhanden!";

class PollTest : public ClientTest {
 protected:
  // A document of the user in the pot with its new flag set.
  int32_t NewDocument(short pot) {
    int32_t id = 0;
    With([&](HostState& h) {
      id = h.store.AddDocument(kUser, pot);
      // A set read_flag marks the document as new, and Seen clears it again.
      h.store.Find(kUser, pot, id)->read_flag = true;
    });
    return id;
  }
  void Seen(short pot, int32_t id) {
    With([&](HostState& h) { h.store.Find(kUser, pot, id)->read_flag = false; });
  }
  // The new-document questions the server got (a_bif_1).
  int PotsAsked() { return Calls(kBifProcedure); }
  // The indicators show news by being enabled, so the button state is the whole signal.
  bool Indicator(UINT id) { return ATC_IsButtonEnabled(Frame().m_hToolSystem, id) != FALSE; }
  // The three indicators as "incoming desktop outgoing", 1 for enabled.
  std::string Indicators() {
    std::string shown;
    for (UINT id : {ID_ENTRY_BIF_NEW, ID_DESKTOP_BIF_NEW, ID_EXIT_BIF_ERROR}) shown += Indicator(id) ? '1' : '0';
    return shown;
  }
  // The frame's own flags in the same order as Indicators, so the two strings can be compared with
  // one pattern.
  std::string Flags() {
    return std::to_string(Frame().m_bNewIncoming) + std::to_string(Frame().m_bNewDesktop) +
           std::to_string(Frame().m_bOutgoingErrors);
  }
  void Minimise() {
    Frame().ShowWindow(SW_MINIMIZE);
    ProcessPendingMessages();
    ASSERT_TRUE(IsIconic(FrameWindow()));
  }
};

TEST_F(PollTest, TheFirstPollRunsRightAfterTheLoginThenEveryMinute) {
  const int32_t received = NewDocument(1);
  NewDocument(0);
  Configured();
  StartGerman();
  EXPECT_EQ(PotsAsked(), 0) << "no poll before the login";
  ExpectLogin();
  ProcessPendingMessages();
  ASSERT_TRUE(g_bLoggedIn);
  EXPECT_EQ(PotsAsked(), 3) << "before the clock moved";
  // Pot 1 and pot 0 hold a new document and pot 2 does not: on, off, on.
  EXPECT_EQ(Indicators(), "101");
  EXPECT_EQ(Flags(), "101");

  CWnd* poll = Frame().m_pInvisibleView;
  ASSERT_NE(poll, nullptr);
  EXPECT_EQ(poll->GetDlgCtrlID(), static_cast<int>(kPollWindowId));
  EXPECT_EQ(poll->GetParent(), &Frame());
  EXPECT_FALSE(poll->IsWindowVisible());

  // One millisecond short of the minute must not poll; the single millisecond added further down
  // completes it.
  AdvanceClock(kMinute - 1);
  EXPECT_EQ(PotsAsked(), 3);
  Seen(1, received);
  NewDocument(2);
  AdvanceClock(1);
  EXPECT_EQ(PotsAsked(), 6);
  // Pot 1 has been seen, pot 2 has gained a document and pot 0 is unchanged, so the first two
  // places swap.
  EXPECT_EQ(Indicators(), "011");
  EXPECT_EQ(Flags(), "011");
  AdvanceClock(kMinute);
  EXPECT_EQ(PotsAsked(), 9);
  EXPECT_EQ(bRPCSemaphore, 0);
  EXPECT_EQ(CloseNormally(), 0);
}

// A question that fails stops the run there: the pots it asked before have
// their answers, the later ones keep their flags, so the flags tell the order.
TEST_F(PollTest, ThePotsAreAskedInTheOrderReceivedDeskSend) {
  const struct {
    int answered;
    const char* flags;
  } cases[] = {{0, "000"}, {1, "100"}, {2, "110"}, {3, "111"}};
  NewDocument(1);
  NewDocument(2);
  NewDocument(0);
  LoggedIn();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answered);
    // Cleared before each run, so that a 1 can only come from an answer in this run.
    Frame().m_bNewIncoming = Frame().m_bNewDesktop = Frame().m_bOutgoingErrors = 0;
    // Lets the given number of calls through and fails the next one. With 1, pot 1 is answered and
    // pot 2 fails, giving "100"; with 3 the run is over before the fault is due, and no box
    // appears.
    server().SetFault("alpha", kBifProcedure, Fault::SystemError().After(c.answered).Times(1));
    if (c.answered < 3) Boxes().ExpectBox(kPollFailed, MB_OK, IDOK);
    AdvanceClock(kMinute);
    EXPECT_EQ(Flags(), c.flags);
    EXPECT_EQ(Boxes().Pending(), 0u);
    // In the last row the fault was not used up and would hit the following run.
    server().ClearFaults();
  }
}

TEST_F(PollTest, AFailingFirstPotShowsTheErrorAtEachRunAndAsksNothingMore) {
  struct Case {
    const char* what;
    std::function<void()> fail;
    int calls_per_run;  // of a_bif_1, for pot 1 alone
  };
  const Case cases[] = {
      {"the call fails", [] { server().SetFault("alpha", kBifProcedure, Fault::SystemError()); }, 1},
      {"the session ended", [] { ZENTRA::CleanupHostConnection(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NewDocument(1);
    LoggedIn();
    ASSERT_EQ(Flags(), "100");
    // Pots 2 and 0 hold no new document, so asking them would clear these flags. That they stay at
    // 1 shows that the run stopped at pot 1.
    Frame().m_bNewDesktop = 1;
    Frame().m_bOutgoingErrors = 1;
    const int bif_calls = Calls(kBifProcedure);
    const int board_calls = Calls(kBoardProcedure);
    c.fail();
    for (int run = 0; run < 2; ++run) {
      Boxes().ExpectBox(kPollFailed, MB_OK, IDOK);
      AdvanceClock(kMinute);
      EXPECT_EQ(Boxes().Pending(), 0u) << "the box at every run";
    }
    // Two runs make 2 calls when the call itself fails, and none when the session has ended before
    // it.
    EXPECT_EQ(Calls(kBifProcedure) - bif_calls, 2 * c.calls_per_run) << "neither pot 2 nor pot 0";
    EXPECT_EQ(Calls(kBoardProcedure), board_calls) << "nor the red board";
    EXPECT_EQ(Flags(), "111") << "the flags are kept";
    EXPECT_EQ(bRPCSemaphore, 0);
    Finish();
    server().ClearFaults();
    With([](HostState& h) {
      // The next row logs in anew and needs an empty server; resetting the state also drops the
      // address and the user, so both are put back.
      h = HostState{};
      h.address = zttest::kHost;
      h.AddUser(kUser, kPassword);
    });
  }
}

TEST_F(PollTest, MinimisedOnlyTheFirstAllowedBoxShowsAndTheIconFollows) {
  struct Case {
    // Only the exact spelling "TRUE" allows a box; "true", "True" and a missing key do not.
    // Incoming is looked at first, so with both allowed only its box shows. Writing null removes
    // the key.
    const char* incoming;  // null: no such key
    const char* desktop;
    const char* box;  // null: none
  };
  const Case cases[] = {
      {"TRUE", "TRUE", kNewIncoming},
      {"true", "TRUE", kNewDesktop},
      {nullptr, "TRUE", kNewDesktop},
      {"TRUE", nullptr, kNewIncoming},
      {"true", nullptr, nullptr},
      {"True", "true", nullptr},
  };
  const int32_t received = NewDocument(1);
  NewDocument(2);
  LoggedIn();
  Minimise();
  const int board_calls = Calls(kBoardProcedure);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.incoming ? c.incoming : "-") + " / " + (c.desktop ? c.desktop : "-"));
    ASSERT_TRUE(WritePrivateProfileString("Zentra", "Incoming", c.incoming, "zentra.ini"));
    ASSERT_TRUE(WritePrivateProfileString("Zentra", "Desktop", c.desktop, "zentra.ini"));
    // Taken before the clock moves: the 3 calls allowed in the handler belong to the run that
    // opened the box, and the two minutes passing inside it must add none.
    const int before = PotsAsked();
    if (c.box) {
      Boxes().ExpectBox(c.box, MB_OK, IDOK, [&] {
        EXPECT_EQ(Frame().m_bNotifying, 1);
        AdvanceClock(2 * kMinute);
        EXPECT_EQ(PotsAsked(), before + 3) << "no server calls while the box is open";
      });
    }
    AdvanceClock(kMinute);
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(Frame().m_bNotifying, 0);
    ProcessPendingMessages();
    // Both pots hold new documents throughout the table, and incoming wins the icon even where its
    // box is not allowed.
    EXPECT_EQ(Frame().ShownIconId(), kIconNewIncoming);
  }
  Seen(1, received);
  // Incoming still holds "True" from the last row, so with this key gone no box can open in the
  // next run.
  ASSERT_TRUE(WritePrivateProfileString("Zentra", "Desktop", nullptr, "zentra.ini"));
  AdvanceClock(kMinute);
  ProcessPendingMessages();
  EXPECT_EQ(Frame().ShownIconId(), kIconNewDesktop) << "the icon follows the flags after the run";
  EXPECT_EQ(Calls(kBoardProcedure), board_calls) << "minimised, the red board is not asked";
  Frame().ShowWindow(SW_RESTORE);
  ProcessPendingMessages();
}

TEST_F(PollTest, AnOpenMasterDataDialogHoldsTheIndicatorsUntilTheNextTick) {
  LoggedIn();
  ASSERT_EQ(Indicators(), "000");
  NewDocument(1);
  Boxes().ExpectDialog(IDD_SETUP, [&](HWND dialog) {
    AdvanceClock(kMinute);
    EXPECT_EQ(Indicators(), "000");
    // The 3 calls are those of the login; the minute passing under the dialog added none.
    EXPECT_EQ(PotsAsked(), 3);
    zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_SETUP_CANCEL));
  });
  ASSERT_TRUE(Choose({"&Stammdaten", "Ei&nstellungen..."}));
  EXPECT_EQ(Indicators(), "000") << "not before the next tick";
  AdvanceClock(kMinute);
  EXPECT_EQ(Indicators(), "100");
}

TEST_F(PollTest, AnIndicatorButtonOpensAFaxWindowAndPollsAtOnce) {
  const int32_t received = NewDocument(1);
  LoggedIn();
  ASSERT_EQ(Indicators(), "100");
  CloseWindowOf(app_->m_pFaxView);
  ASSERT_EQ(app_->m_pFaxView, nullptr);
  // The client has not heard of this yet, so its incoming button is still enabled and can be
  // clicked; the poll that follows turns it off.
  Seen(1, received);

  toolbar_testing::ClickButton(Frame().m_topDock, ID_DESKTOP_BIF_NEW);
  EXPECT_EQ(PotsAsked(), 3) << "a disabled indicator does nothing";
  toolbar_testing::ClickButton(Frame().m_topDock, ID_ENTRY_BIF_NEW);
  EXPECT_EQ(PotsAsked(), 6) << "polled without the clock";
  EXPECT_NE(app_->m_pFaxView, nullptr);
  EXPECT_EQ(Indicators(), "000");
}

}  // namespace
}  // namespace ztclienttest
