// The letter paper of the ten trays, chosen in the desk list's paper mode
// and kept in the user's record on the server; the log dialog; what OK
// writes into the caller's buffers.
#include <cstring>
#include <string>
#include <vector>

#include "legacy/client/frame/logfile_dialog.h"
#include "legacy/client/frame/paper_dialog.h"
#include "tests/legacy/client/frame/doc_list_fixture.h"

namespace ztclienttest {
namespace {

// Nests the dialogs the way a person meets them: the menu opens the paper or desk list, and a
// handler running inside it queues the next dialog before the click that opens it. Documents are
// seeded on the test server before the login, and the chosen trays are read back from the user's
// record there. One test calls the list dialog directly instead, because only then can it watch
// the buffers handed in by a caller.
const std::vector<std::string> kPaperCommand = {"&Stammdaten", "&Briefpapier"};

class PaperAndLogTest : public DocListTest {
 protected:
  std::vector<int32_t> Trays() {
    return server().ReadHost<std::vector<int32_t>>(zttest::kHost, [](HostState& h) {
      const auto& background = h.users.at(kUser).record.Background;
      return std::vector<int32_t>(std::begin(background), std::end(background));
    });
  }
};

TEST_F(PaperAndLogTest, ATrayKeepsTheChosenDeskDocumentAndNoPaperIsZero) {
  // Of the four documents only number 2 is common to all; this decides what the list shows once
  // the check box is cleared.
  Seed(zttest::kPotDesk, 4, [](StoredDocument& d) { d.is_public = d.desk.faxid == 2; });
  // Trays count from 1 for the person and from 0 in the record, so this gives tray 1 document 3.
  With([](HostState& h) { h.users.at(kUser).record.Background[0] = 3; });
  LoggedIn();
  Boxes().ExpectDialog(IDD_PAPER, [this](HWND paper) {
    EXPECT_EQ(Text(paper, IDC_PAPER_DOCUMENT), "Nr. 3  Dokument 3");
    EXPECT_EQ(Text(paper, IDC_PAPER_DOCUMENT + 4), "[Kein Dokument ausgewählt]");
    // Tray 5 over all desk documents: the second one.
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [](HWND d) {
      ProcessPendingMessages();
      EXPECT_EQ(RowCount(d), 4);
      EXPECT_TRUE(Visible(d, IDC_LIST_NO_PAPER));
      EXPECT_FALSE(Visible(d, IDC_LIST_PRINT));
      // Rows count from 0, so row 1 is document 2.
      ClickRow(d, 1);
      Click(d, IDC_LIST_OK);
    });
    Click(paper, IDC_PAPER_CHOOSE + 4);
    EXPECT_EQ(Text(paper, IDC_PAPER_DOCUMENT + 4), "Nr. 2  Dokument 2");
    // Tray 1 without its check box: the common documents, then no paper.
    Click(paper, IDC_PAPER_ALL);
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [](HWND d) {
      ProcessPendingMessages();
      EXPECT_EQ(RowCount(d), 1) << "only the common document";
      Click(d, IDC_LIST_NO_PAPER);
    });
    Click(paper, IDC_PAPER_CHOOSE);
    EXPECT_EQ(Text(paper, IDC_PAPER_DOCUMENT), "[Kein Dokument ausgewählt]");
    Click(paper, IDC_PAPER_OK);
  });
  ASSERT_TRUE(Choose(kPaperCommand));
  const std::vector<int32_t> trays = Trays();
  // Tray 1 held 3 and was cleared to 0; tray 5 got document 2.
  EXPECT_EQ(trays[0], 0);
  EXPECT_EQ(trays[4], 2);
  EXPECT_EQ(bRPCSemaphore, 0);
}

TEST_F(PaperAndLogTest, NoPaperLeavesTheCallersCommentAndOkCutsTheCommentToTheBuffer) {
  Seed(zttest::kPotDesk, 1, [](StoredDocument& d) { std::strcpy(d.desk.comment, std::string(30, 'k').c_str()); });
  LoggedIn();
  struct Case {
    int button;
    long id;
    std::string comment;
  };
  for (const Case& c : {Case{IDC_LIST_NO_PAPER, 0, "vorher"}, Case{IDC_LIST_OK, 1, std::string(30, 'k')}}) {
    long chosen = -1;
    char buffer[40];
    // The fill makes a stray write behind the text visible to the last check; stack leftovers
    // could not be told from one.
    std::memset(buffer, 'x', sizeof buffer);
    std::strcpy(buffer, "vorher");
    CDialogPooldocSelect list(nullptr, app_->m_pJournal, nullptr, sel_all, &chosen, buffer, FALSE, 0, TRUE);
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [&](HWND d) {
      ProcessPendingMessages();
      // A row is selected in both cases, so the 0 of the no-paper button does not come from an
      // empty selection.
      ClickRow(d, 0);
      Click(d, c.button);
    });
    // Both buttons end the dialog with the same result; a caller tells them apart by the id, which
    // is 0 for no paper.
    EXPECT_EQ(list.DoModal(), IDC_LIST_OK);
    EXPECT_EQ(chosen, c.id);
    EXPECT_EQ(std::string(buffer), c.comment);
    EXPECT_EQ(buffer[32], 'x') << "nothing written past the 32 characters the callers promise";
  }
}

TEST_F(PaperAndLogTest, TheLogDialogShowsTheServersLogText) {
  Seed(zttest::kPotDesk, 2, [](StoredDocument& d) {
    if (d.desk.faxid == 1) d.log = {"erstellt", "gedruckt"};
  });
  LoggedIn();
  // Each log entry becomes a line closed by CR LF. The second document has no entries and gets the
  // fixed text.
  for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{{0, "erstellt\r\ngedruckt\r\n"},
                                                                          {1, "Kein Eintrag vorhanden!"}}) {
    // The init captures make copies, because a C++17 lambda cannot capture structured bindings by
    // name.
    Run(kDeskAll, [&, row = row, text = text](HWND d) {
      ClickRow(d, row);
      Boxes().ExpectDialog(IDD_LOGFILE, [&](HWND log) {
        EXPECT_EQ(Text(log, IDC_LOGFILE_TEXT), text);
        Click(log, IDOK);
      });
      Click(d, IDC_LIST_LOG);
      Click(d, IDC_LIST_CANCEL);
    });
  }
}

}  // namespace
}  // namespace ztclienttest
