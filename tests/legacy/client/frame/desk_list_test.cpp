// The desk documents list as a person pages, clicks, refreshes and searches
// it over a desk of 100 documents in blocks of 30: what the server is asked
// and what the list shows.
#include <string>
#include <vector>

#include "legacy/client/shared/group_search_dialog.h"
#include "tests/legacy/client/frame/doc_list_fixture.h"

namespace ztclienttest {
namespace {

using Texts = std::vector<std::string>;

constexpr int kControlKey = 2;  // the click's Ctrl key held
// The procedure of "alpha" that the last test makes the server refuse. The fault is set after
// Desk() has logged in, so the login itself is not hit by it.
constexpr uint32_t kCheckLogin = 55;

class DeskListTest : public DocListTest {
 protected:
  // Seeding gives the ids 1 to n, so in a list whose first row is id f, row r shows f + r. The
  // record of asked blocks is emptied last, so the tests count only what the list itself asks.
  void Desk(int n) {
    Seed(zttest::kPotDesk, n);
    LoggedIn();
    ForgetBlocks();
  }
};

TEST_F(DeskListTest, OpensOnTheNewestBlockWithTheNewestDocumentChosenAtTheBottom) {
  Desk(100);
  Run(kDeskAll, [this](HWND d) {
    // A negative count asks for the start id and older ones. The start lies far above the seeded
    // ids, so this block is 100 down to 71, which makes row 0 document 71 and row 29 document 100.
    EXPECT_EQ(BlockTexts(), Texts{std::to_string(kLargestStart) + "/-30"});
    ASSERT_EQ(RowCount(d), 30);
    EXPECT_EQ(IdAt(d, 0), 71);
    EXPECT_EQ(IdAt(d, 29), 100);
    EXPECT_EQ(Selected(d), std::vector<int>{29});
    RECT last{};
    EXPECT_EQ(TreeSend(d, SFTTREE_GETROWRECT, 29, reinterpret_cast<LPARAM>(&last)), 0) << "the newest row shows";
    EXPECT_EQ(Text(d, IDC_LIST_STATUS1), "Nr. 100");
    EXPECT_EQ(Text(d, IDC_LIST_STATUS2), "Dokument 100");
    EXPECT_EQ(Cell(d, 29, 1), kUser);
    EXPECT_EQ(Cell(d, 29, 5), "1");
    EXPECT_EQ(Cell(d, 29, 6), "-");
    EXPECT_FALSE(Cell(d, 29, 2).empty());
    EXPECT_FALSE(Cell(d, 29, 3).empty());
    EXPECT_EQ(Text(d, IDC_LIST_SEND), "Senden");
    // The newest end counts as reached: its row loads nothing.
    ClickRow(d, 29);
    EXPECT_EQ(Blocks().size(), 1u);
    Click(d, IDC_LIST_CANCEL);
  });
  EXPECT_EQ(Blocks().size(), 1u);
}

TEST_F(DeskListTest, ADeskSmallerThanABlockShowsAllAndStopsAfterOneEmptyOlderBlock) {
  Desk(5);
  Run(kDeskAll, [this](HWND d) {
    EXPECT_EQ(RowCount(d), 5);
    EXPECT_EQ(Selected(d), std::vector<int>{4});
    // The list has no scroll bar; the wheel turns up.
    zt::ui::testing::TurnWheel(TreeOf(d), 1);
    ClickRow(d, 0);
    Click(d, IDC_LIST_CANCEL);
  });
  // The wheel and the click on row 0 both reach the oldest end, yet together they cost one more
  // request: it starts below document 1, at 0, and comes back empty, after which the list must not
  // ask again.
  EXPECT_EQ(BlockTexts(), (Texts{std::to_string(kLargestStart) + "/-30", "0/-30"}));
}

TEST_F(DeskListTest, ScrollingToTheTopLoadsOneOlderBlockAndKeepsTheTopDocument) {
  Desk(100);
  Run(kDeskAll, [this](HWND d) {
    ScrollToTop(d);
    ASSERT_EQ(TopRow(d), 0);
    EXPECT_EQ(Blocks().size(), 1u) << "reaching the top row loads nothing yet";
    zt::ui::testing::ClickScrollBar(TreeOf(d), zt::ui::testing::ScrollBarPart::LineUp);
    // The older block starts one below the oldest loaded id: 71 - 1 = 70, so it brings 70 to 41.
    EXPECT_EQ(BlockTexts(), (Texts{std::to_string(kLargestStart) + "/-30", "70/-30"}));
    EXPECT_EQ(RowCount(d), 60);
    EXPECT_EQ(IdAt(d, 0), 41);
    // Thirty rows go in above, so document 71 moves from row 0 to row 30 and the top row has to
    // move with it.
    EXPECT_EQ(IdAt(d, TopRow(d)), 71) << "the view does not jump";
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(DeskListTest, ClickingTheOldestLoadedRowLoadsTheNextOlderBlock) {
  Desk(100);
  Run(kDeskAll, [this](HWND d) {
    ScrollToTop(d);
    ClickRow(d, 0);
    EXPECT_EQ(BlockTexts(), (Texts{std::to_string(kLargestStart) + "/-30", "70/-30"}));
    EXPECT_EQ(RowCount(d), 60);
    // The selection is kept by document here: row 0 becomes row 30 once the older block stands
    // above it.
    EXPECT_EQ(Selected(d), std::vector<int>{30}) << "the clicked document stays chosen";
    EXPECT_EQ(Text(d, IDC_LIST_STATUS1), "Nr. 71");
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(DeskListTest, RefreshKeepsTheRowsUpToTheTopReloadsTheRestAndTheSelectionByIndex) {
  Desk(100);
  Run(kDeskAll, [this](HWND d) {
    ScrollToTop(d);
    zt::ui::testing::ClickScrollBar(TreeOf(d), zt::ui::testing::ScrollBarPart::LineUp);
    // With 41 to 100 loaded and 71 still on top, this is row 30; the two clicks below then choose
    // rows 31 and 33, documents 72 and 74.
    const int top = TopRow(d);
    ASSERT_EQ(IdAt(d, top), 71);
    ClickRow(d, top + 1);
    ClickRow(d, top + 3, kControlKey);
    ASSERT_EQ(Selected(d), (std::vector<int>{top + 1, top + 3}));
    // Meanwhile a document changed and a newer one came.
    With([](HostState& h) {
      std::strcpy(h.store.Find(kUser, 80)->desk.comment, "geändert");
      std::strcpy(h.store.Find(kUser, 40)->desk.comment, "oben geändert");
      h.store.AddDocument(kUser, zttest::kPotDesk);
    });
    ForgetBlocks();
    Click(d, IDC_LIST_UPDATE);
    // A positive count asks for the start id and newer ones. Documents 41 to 71 stay as 31 rows,
    // and the block from 72 brings 72 to 101, the new document included: 31 + 30 = 61 rows.
    EXPECT_EQ(BlockTexts(), Texts{"72/30"});
    EXPECT_EQ(RowCount(d), 61);
    EXPECT_EQ(TopRow(d), top);
    EXPECT_EQ(Cell(d, top + 9, 4), "geändert") << "rows below the top come afresh";
    EXPECT_EQ(Cell(d, 0, 4), "Dokument 41") << "rows above stay as loaded";
    EXPECT_EQ(IdAt(d, 60), 101);
    // Both chosen rows lie below the top and are reloaded, so their selection has to be set again
    // by row number.
    EXPECT_EQ(Selected(d), (std::vector<int>{top + 1, top + 3}));
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(DeskListTest, SearchLoadsTheWholeDeskFindsTheNextHitAndWraps) {
  Seed(zttest::kPotDesk, 100, [](StoredDocument& d) {
    if (d.desk.faxid == 5) std::strcpy(d.desk.comment, "Auftrag 4711");
    if (d.desk.faxid == 60) std::strcpy(d.desk.comment, "Rechnung 4711");
    if (d.desk.faxid == 90) std::strcpy(d.desk.comment, "ABC");
  });
  LoggedIn();
  ForgetBlocks();
  Run(kDeskAll, [this](HWND d) {
    // The script has to be in place before the click on Search further down, because it runs while
    // that dialog is open. The search dialog stays open over several searches and goes away on
    // Cancel.
    Boxes().ExpectDialog(IDD_GROUP_SEARCH, [this, d](HWND search) {
      const HWND field = GetDlgItem(search, IDC_SEARCH_TEXT);
      auto search_for = [&](const std::string& text) {
        // Emptied first, or the typed text would join the pattern of the search before.
        SetWindowText(field, "");
        zt::ui::testing::TypeInto(field, text);
        Click(search, IDOK);
        ProcessPendingMessages();
      };
      search_for("*4711*");
      EXPECT_EQ(RowCount(d), 100);
      // Older blocks are fetched until one comes back empty: 10/-30 brings the last ten documents,
      // and 0/-30 shows that nothing is left.
      EXPECT_EQ(BlockTexts(), (Texts{std::to_string(kLargestStart) + "/-30", "70/-30", "40/-30", "10/-30", "0/-30"}));
      EXPECT_EQ(Selected(d), std::vector<int>{4});
      EXPECT_EQ(TopRow(d), 4);
      EXPECT_EQ(Text(d, IDC_LIST_STATUS1), "Nr. 5");
      Click(search, IDOK);
      ProcessPendingMessages();
      EXPECT_EQ(Selected(d), std::vector<int>{59});
      Click(search, IDOK);
      ProcessPendingMessages();
      EXPECT_EQ(Selected(d), std::vector<int>{4}) << "wrapped to the start";
      const std::size_t asked = Blocks().size();
      // Document 90 has the comment "ABC", so "abc" finding nothing shows that case counts. "(["
      // has to end in the same message and not in an error.
      for (const char* pattern : {"abc", "(["}) {
        Boxes().ExpectBox(kNotFoundText, MB_OK, IDOK);
        search_for(pattern);
      }
      Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
      search_for("");
      EXPECT_EQ(Blocks().size(), asked) << "every block was loaded already";
      Click(search, IDCANCEL);
    });
    Click(d, IDC_LIST_SEARCH);
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(DeskListTest, ColumnWidthsDraggedAreThereNextTimeAndNonsenseKeysAreIgnored) {
  Desk(3);
  std::vector<int> shares;
  int dragged = 0;
  auto widths = [](HWND d) {
    SFTTREE_COLUMN* columns = nullptr;
    // The control returns the number of columns and points the variable at its column records; the
    // widths are copied out, so they can be compared after the dialog is gone.
    const int n = static_cast<int>(TreeSend(d, SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns)));
    std::vector<int> w;
    for (int i = 0; i < n; ++i) w.push_back(columns[i].width);
    return w;
  };
  Run(kDeskAll, [&](HWND d) {
    shares = widths(d);
    zt::ui::testing::DragColumnEdge(TreeOf(d), 2, 40);
    dragged = widths(d)[2];
    Click(d, IDC_LIST_CANCEL);
  });
  ASSERT_EQ(shares.size(), 7u);
  EXPECT_GT(dragged, shares[2]);
  // The width is kept as decimal text under "PdocSel" and the column number.
  EXPECT_EQ(Get("PdocSel2"), std::to_string(dragged));
  // Neither zero nor a word is a usable width, so columns 0 and 1 must open at their default
  // widths while column 2 keeps the dragged one.
  Setting("PdocSel0", "0");
  Setting("PdocSel1", "breit");
  Run(kDeskAll, [&](HWND d) {
    const std::vector<int> now = widths(d);
    EXPECT_EQ(now[2], dragged);
    EXPECT_EQ(now[0], shares[0]);
    EXPECT_EQ(now[1], shares[1]);
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(DeskListTest, TheLargerDialogSetShowsTheSameListInTemplate1050) {
  Desk(40);
  auto tree_width = [](HWND d) {
    RECT r{};
    GetClientRect(TreeOf(d), &r);
    return r.right - r.left;
  };
  int normal = 0;
  Run(kDeskAll, [&](HWND d) {
    normal = tree_width(d);
    Click(d, IDC_LIST_CANCEL);
  });
  SetTemplatesForDialogSize("2");
  ASSERT_EQ(g_nDocListTemplate, 1050);
  // Run() reads the template number at each call, so this one waits for dialog 1050.
  Run(kDeskAll, [&](HWND d) {
    EXPECT_GT(tree_width(d), normal);
    EXPECT_EQ(RowCount(d), 30);
    EXPECT_EQ(Selected(d), std::vector<int>{29});
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(DeskListTest, ARefusedListEndsTheDialogAndTheProgramAfterItsMessage) {
  Desk(10);
  server().SetFault("alpha", kCheckLogin, zttest::Fault::Refuse(0));
  Boxes().ExpectBox("Verbindung wurde unterbrochen!", MB_OK, IDOK);
  // Choose() is called directly because Run() would wait for a list dialog to drive, and here the
  // message box comes instead.
  ASSERT_TRUE(Choose(kDeskAll));
  ProcessPendingMessages();
  int code = 0;
  EXPECT_TRUE(QuitPending(&code));
  EXPECT_EQ(code, 1);
}

}  // namespace
}  // namespace ztclienttest
