// The red board as a person meets it, over real RPC to the test server:
// "&Rotes Brett..." shows every entry, the poll only those the server has
// added since its last reply, and either says so when there is none.
#include <cstring>
#include <string>
#include <vector>

#include "legacy/client/frame/board_dialog.h"
#include "platform/ui/timers.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

using zttest::HostState;

constexpr int kMinute = 60000;
constexpr const char* kNoEntry = "Kein Bretteintrag!";

class BoardTest : public ClientTest {
 protected:
  // An entry of the German board, numbered by its place as the server does.
  void Post(const char* user, const char* text, short language = german_germany) {
    With([&](HostState& h) {
      ts_a_board_entry entry{};
      std::strcpy(entry.user, user);
      std::strcpy(entry.text, text);
      entry.value = static_cast<int>(h.store.board[language].size() + 1);
      h.store.board[language].push_back(entry);
    });
  }
  // The next red board dialog: its text is kept, then "&OK" is clicked.
  void ExpectBoard(std::string* text) {
    Boxes().ExpectDialog(IDD_BOARD, [text](HWND dialog) {
      *text = CWnd::FromHandle(dialog)->GetDlgItemText(IDC_BOARD_TEXT);
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_BOARD_OK));
      zt::ui::testing::ClickWindow(GetDlgItem(dialog, IDC_BOARD_OK));
    });
  }
  bool ChooseBoard() { return Choose({"&Stammdaten", "&Rotes Brett..."}); }
};

TEST_F(BoardTest, TheMenuShowsEveryEntryAndThePollOnlyTheNewOnes) {
  Post("admin", "Wartung heute ab 18 Uhr");
  Post("bauer", "Kantine geschlossen");
  Post("admin", "Maintenance tonight", english_us);
  Configured();
  StartGerman();
  ExpectLogin();
  std::string shown;
  ExpectBoard(&shown);
  ProcessPendingMessages();
  ASSERT_TRUE(g_bLoggedIn);
  EXPECT_EQ(shown, "admin: Wartung heute ab 18 Uhr\r\nbauer: Kantine geschlossen\r\n")
      << "the first poll after the login, in the session's language";
  EXPECT_EQ(Frame().m_pBoardEntries, nullptr);

  AdvanceClock(kMinute);
  EXPECT_EQ(Boxes().Pending(), 0u) << "nothing new since the last reply: no dialog, no box";

  Post("admin", "Neu: Druckerwechsel");
  ExpectBoard(&shown);
  AdvanceClock(kMinute);
  EXPECT_EQ(shown, "admin: Neu: Druckerwechsel\r\n") << "the server got the marker of the previous reply";

  ExpectBoard(&shown);
  ASSERT_TRUE(ChooseBoard());
  EXPECT_EQ(shown, "admin: Wartung heute ab 18 Uhr\r\nbauer: Kantine geschlossen\r\nadmin: Neu: Druckerwechsel\r\n")
      << "the menu asks for all";
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(bRPCSemaphore, 0);
}

TEST_F(BoardTest, NoEntryFromTheMenuSaysSoAndTheFlagIsFreeAgain) {
  Post("admin", "Maintenance tonight", english_us);
  LoggedIn();
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    Boxes().ExpectBox(kNoEntry, MB_OK, IDOK);
    ASSERT_TRUE(ChooseBoard());
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(bRPCSemaphore, 0);
  }
}

// Pending entries of the poll are shown as they are, without a new request.
TEST_F(BoardTest, PendingEntriesAreShownWithoutAskingTheServer) {
  LoggedIn();
  Post("admin", "Wartung heute");
  a_board_entry pending{};
  std::strcpy(pending.user, "admin");
  std::strcpy(pending.text, "schon geholt");
  Frame().m_pBoardEntries = &pending;
  std::string shown;
  ExpectBoard(&shown);
  const int requests = Calls(1007);
  ASSERT_TRUE(ChooseBoard());
  EXPECT_EQ(shown, "admin: schon geholt\r\n");
  EXPECT_EQ(Calls(1007), requests);
  EXPECT_EQ(Frame().m_pBoardEntries, nullptr) << "cleared once shown";
}

}  // namespace
}  // namespace ztclienttest
