// The commands of the desk list on the rows a person selected, the page
// insertion of the page-pick mode, and the fax window's seven list
// commands, with the server's documents as the oracle.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/merge_dialog.h"
#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "common/xdr/fixed_fields.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/frame/doc_list_fixture.h"

namespace ztclienttest {
namespace {

constexpr int kControlKey = 2;
// Procedure numbers of the server, used to refuse a chosen call through SetFault or to count
// calls.
constexpr uint32_t kDeleteDocument = 6;
constexpr uint32_t kCopyPage = 16;
constexpr uint32_t kPotQuery = 10;  // a_bif_1: one per pot of each poll

// The helpers fall into two groups: some drive or read the client's windows, others look straight
// into the server's store. A test acts through the first and checks through the second, so a wrong
// display cannot hide a wrong result.
class ListCommandsTest : public DocListTest {
 protected:
  // Needs an open fax window, as the pointer is followed without a check.
  CFaxView& View() { return *app_->m_pFaxView; }
  // The ids the watch list holds, top to bottom.
  std::vector<long> Watched() {
    std::vector<long> ids;
    const HWND tree = app_->m_pViewDoclist->GetDlgItem(IDC_DOCLIST_TREE);
    const int rows = static_cast<int>(SftTree_WndProc(tree, SFTTREE_GETCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      // The text request has no column of its own and reads the current one, so column 1, which
      // holds the id, is chosen before each read.
      SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, 1, 0);
      char text[32] = {};
      SftTree_WndProc(tree, SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
      ids.push_back(std::strtol(text, nullptr, 10));
    }
    return ids;
  }
  bool OnServer(int32_t id) {
    // Looks among the documents of kUser only; another owner's document with the same number does
    // not count.
    return server().ReadHost<bool>(zttest::kHost, [id](HostState& h) { return h.store.Find(kUser, id) != nullptr; });
  }
  // Rows clicked with the Ctrl key after the first.
  static void SelectRows(HWND d, const std::vector<int>& rows) {
    // The first click is a plain one and drops whatever was selected, the others add to it. Ctrl
    // toggles a row, so a row given twice would end up unselected.
    for (std::size_t i = 0; i < rows.size(); ++i) ClickRow(d, rows[i], i ? kControlKey : 0);
  }
  // The pages of a document as their first bytes, page 1 first.
  std::vector<int> PageMarks(int32_t id) {
    return server().ReadHost<std::vector<int>>(zttest::kHost, [id](HostState& h) {
      std::vector<int> marks;
      // A page without bytes becomes -1, so an empty page left behind is visible in the result.
      // The document must exist, since the result of Find is used directly.
      for (const auto& [key, bytes] : h.store.Find(kUser, id)->pages) marks.push_back(bytes.empty() ? -1 : bytes[0]);
      return marks;
    });
  }
  // Desk document 1 with pages marked 11 to 15, and the working copy with
  // pages marked 1 to n.
  void SourceAndWorkingCopy(int working_pages) {
    // The marks tell the two documents apart after a merge: source page 3 is 13, working page 3 is
    // 3.
    Seed(zttest::kPotDesk, 1, [](StoredDocument& d) {
      for (short page = 1; page <= 5; ++page) d.pages[{page, 0}] = zttest::Bytes{static_cast<uint8_t>(10 + page)};
    });
    With([working_pages](HostState& h) {
      // The working copy is the document with number 0, which PageMarks(0) reads later. The index
      // creates it if it is not there yet.
      StoredDocument& working = h.store.Owner(kUser).documents[0];
      working.working = true;
      for (short page = 1; page <= working_pages; ++page) working.pages[{page, 0}] = zttest::Bytes{static_cast<uint8_t>(page)};
    });
  }
  // The insert page dialog's range typed over its proposal.
  static void TypeRange(HWND merge, const char* first, const char* last) {
    for (const auto& [id, text] : {std::pair{IDC_MERGE_FIRST, first}, std::pair{IDC_MERGE_LAST, last}}) {
      // The field is emptied first because typing would add to the proposal. An empty text
      // therefore leaves the field empty, which the range test uses.
      SetWindowText(GetDlgItem(merge, id), "");
      zt::ui::testing::TypeInto(GetDlgItem(merge, id), text);
    }
  }
  // The desk list in page-pick mode, as the page insertion commands open it
  // behind page `after` of the working copy.
  void PagePick(short after, const std::function<void(HWND)>& script) {
    // The dialog gets pointers to both, so they have to live until DoModal returns.
    long chosen = 0;
    char comment[32] = {};
    CDialogPooldocSelect list(app_->m_pFaxView, app_->m_pJournal, nullptr, sel_all, &chosen, comment, TRUE, after, FALSE);
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [script](HWND d) {
      // Messages still waiting from the opening are handled before the script looks at the list.
      ProcessPendingMessages();
      script(d);
    });
    // The list has to end with OK even when copying the pages failed.
    EXPECT_EQ(list.DoModal(), IDC_LIST_OK);
  }
};

TEST_F(ListCommandsTest, ReadRemovesRowsOnlyFromTheListOfNewDocuments) {
  struct Case {
    const std::vector<std::string>* command;
    int removed;
  };
  for (const Case& c : {Case{&kDeskNew, 2}, Case{&kDeskAll, 0}}) {
    SCOPED_TRACE(c.command->back());
    // The client of the previous case is ended before its documents are taken away from the
    // server.
    if (app_) Finish();
    server().WithHost(zttest::kHost, [](HostState& h) { h.store.documents.clear(); });
    // A set read_flag means that the document is still new; the Read command clears it.
    Seed(zttest::kPotDesk, 3, [](StoredDocument& d) { d.read_flag = true; });
    LoggedIn();
    Run(*c.command, [&](HWND d) {
      SelectRows(d, {1, 2});
      Click(d, IDC_LIST_READ);
      // Rows 1 and 2 are marked read. In the list of new documents they no longer belong, leaving
      // 3 - 2 = 1 row; in the full list all 3 stay.
      EXPECT_EQ(RowCount(d), 3 - c.removed);
      Click(d, IDC_LIST_CANCEL);
    });
    const auto flags = server().ReadHost<std::vector<bool>>(zttest::kHost, [](HostState& h) {
      std::vector<bool> f;
      for (const auto& [id, d] : h.store.Owner(kUser).documents)
        if (!d.working) f.push_back(d.read_flag);
      return f;
    });
    EXPECT_EQ(flags, (std::vector<bool>{true, false, false}));
  }
}

TEST_F(ListCommandsTest, DeletingThreeRowsOfWhichTheMiddleFailsRemovesTwoAndClosesTheShownOne) {
  Seed(zttest::kPotDesk, 5, [](StoredDocument& d) { Pages(d, 1); });
  LoggedIn();
  // The document of row 1 opened from the list, and so on the watch list.
  Run(kDeskAll, [](HWND d) {
    ClickRow(d, 1);
    Click(d, IDC_LIST_OK);
  });
  ASSERT_EQ(View().m_FaxId, 2);
  ASSERT_EQ(Watched(), std::vector<long>{2});
  // The first delete passes, the second is refused and the third passes again. With rows 1 to 3
  // selected, documents 2 and 4 go and document 3 stays.
  server().SetFault("alpha", kDeleteDocument, zttest::Fault::Refuse(0).After(1).Times(1));
  Run(kDeskAll, [this](HWND d) {
    SelectRows(d, {1, 2, 3});
    // The boxes are expected in this order: one question for the whole selection, then one report
    // for the refused document.
    Boxes().ExpectBox("Wirklich löschen?\nRückgängig nicht möglich!", MB_YESNO, IDYES);
    Boxes().ExpectBox(kFailureText, MB_OK, IDOK);
    Click(d, IDC_LIST_DELETE);
    EXPECT_EQ(RowCount(d), 3);
    EXPECT_EQ((std::vector<long>{IdAt(d, 0), IdAt(d, 1), IdAt(d, 2)}), (std::vector<long>{1, 3, 5}));
    // Nothing is selected afterwards, not even the row whose delete was refused, and so OK is
    // disabled.
    EXPECT_EQ(Text(d, IDC_LIST_STATUS1), kNothingChosenText);
    EXPECT_FALSE(Enabled(d, IDC_LIST_OK));
    Click(d, IDC_LIST_CANCEL);
  });
  EXPECT_FALSE(OnServer(2));
  EXPECT_TRUE(OnServer(3));
  EXPECT_FALSE(OnServer(4));
  EXPECT_EQ(View().m_FaxId, -1) << "the shown document was closed";
  EXPECT_TRUE(Watched().empty());
}

TEST_F(ListCommandsTest, DeletingAsksFirstAndNoKeepsEverything) {
  Seed(zttest::kPotDesk, 2);
  LoggedIn();
  Run(kDeskAll, [this](HWND d) {
    Boxes().ExpectBox("Wirklich löschen?\nRückgängig nicht möglich!", MB_YESNO, IDNO);
    // No click is needed first: the list opens with its last row selected, here document 2. The
    // Del key asks the same question as the button.
    zt::ui::testing::PressKeyIn(TreeOf(d), VK_DELETE);
    ProcessPendingMessages();
    EXPECT_EQ(RowCount(d), 2);
    Click(d, IDC_LIST_CANCEL);
  });
  EXPECT_TRUE(OnServer(2));
}

TEST_F(ListCommandsTest, CombiningUpTo99PagesMakesANewDocumentAtTheEndAndOnTheWatchList) {
  struct Case {
    int first, second;
    const char* box;
    bool made;
  };
  // The limit is on the sum: 49 + 50 = 99 pages are still combined, 50 + 50 = 100 are refused.
  for (const Case& c : {Case{49, 50, "Zusammenfassen war erfolgreich!", true},
                        Case{50, 50, "Es sind nur Dokumente bis zu 99 Seiten erlaubt!", false}}) {
    SCOPED_TRACE(std::to_string(c.first) + " + " + std::to_string(c.second));
    if (app_) Finish();
    server().WithHost(zttest::kHost, [](HostState& h) { h.store.documents.clear(); });
    // Relies on the numbers starting at 1 again once the store was cleared, since the document
    // numbered 1 gets the first page count.
    Seed(zttest::kPotDesk, 2, [&](StoredDocument& d) { Pages(d, d.desk.faxid == 1 ? c.first : c.second); });
    LoggedIn();
    Run(kDeskAll, [&](HWND d) {
      SelectRows(d, {0, 1});
      EXPECT_TRUE(Enabled(d, IDC_LIST_COMBINE));
      Boxes().ExpectBox(c.box, MB_OK, IDOK);
      Click(d, IDC_LIST_COMBINE);
      // The new document is added as row 2 and both sources keep their rows; a refusal leaves the
      // two rows as they were.
      EXPECT_EQ(RowCount(d), c.made ? 3 : 2);
      if (c.made) {
        EXPECT_EQ(Cell(d, 2, 5), "99");
        EXPECT_EQ(PageMarks(IdAt(d, 2)).size(), 99u);
        // Only the combined document is put on the watch list, not its sources.
        EXPECT_EQ(Watched(), std::vector<long>{IdAt(d, 2)});
      }
      Click(d, IDC_LIST_CANCEL);
    });
  }
}

TEST_F(ListCommandsTest, CombineWantsTwoRows) {
  Seed(zttest::kPotDesk, 2);
  LoggedIn();
  Run(kDeskAll, [](HWND d) {
    // One row is selected on opening. That is enough for the log, but not for combining.
    EXPECT_FALSE(Enabled(d, IDC_LIST_COMBINE));
    EXPECT_TRUE(Enabled(d, IDC_LIST_LOG));
    Click(d, IDC_LIST_CANCEL);
  });
}

// What the progress dialog's printer line showed while the server print
// ran: looked at each time the print loop lets messages be handled, until
// the dialog is there.
constexpr UINT kWatchProgress = WM_USER + 79;
// Global because the window procedure below has no other way to hand its result to the test.
std::string g_printer_line;
LRESULT CALLBACK_ProgressWatcher(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Everything but the watch message takes the default way, including the messages of creating and
  // destroying the window.
  if (msg != kWatchProgress) return zt::ui::DefWindowProc(hwnd, msg, wparam, lparam);
  if (const HWND progress = FindWindow(nullptr, "Zentra Druck")) {
    char line[80] = {};
    GetWindowText(GetDlgItem(progress, IDC_PRINT_PRINTER), line, sizeof line);
    g_printer_line = line;
  } else if (wparam < 100000) {
    // The message posts itself again instead of looping, so the print goes on between two looks.
    // wparam counts the looks, and after 100000 of them it gives up, so a dialog that never
    // appears cannot keep the queue busy for ever.
    PostMessage(hwnd, kWatchProgress, wparam + 1, 0);
  }
  return 0;
}

TEST_F(ListCommandsTest, TheServerPrintSkipsADocumentWithoutPagesAndOneAloneIsRefusedFirst) {
  Seed(zttest::kPotDesk, 3, [](StoredDocument& d) {
    // Document 2 is the one without pages; documents 1 and 3 get three each.
    if (d.desk.faxid != 2) Pages(d, 3);
    else d.desk.short1 = 0;
  });
  With([](HostState& h) { ztxdr::SetFieldText(h.store.printers["lp1"].name, "lp1"); });
  LoggedIn();
  RegisterClass(WNDCLASS{"ZtProgressWatcher", &CALLBACK_ProgressWatcher, nullptr});
  const HWND watcher = CreateWindow("ZtProgressWatcher", "", 0, 0, 0, 1, 1, nullptr, 0);
  ASSERT_NE(watcher, nullptr);
  // The global outlives a test run, so an old line must not satisfy the check below.
  g_printer_line.clear();
  Run(kDeskAll, [this, watcher](HWND d) {
    // Row 1 is document 2, the empty one. Chosen alone, it is refused before any printer is asked
    // for.
    ClickRow(d, 1);
    Boxes().ExpectBox("Dokument enthält keine Seiten!", MB_OK, IDOK);
    Click(d, IDC_LIST_PRINT);
    EXPECT_TRUE(Boxes().Pending() == 0) << "no printer choice after the refusal";
    SelectRows(d, {0, 1});
    Boxes().ExpectDialog(IDD_PRINT_SELECT, [watcher](HWND choice) {
      EXPECT_FALSE(IsWindowVisible(GetDlgItem(choice, IDC_PRINTSEL_FIRST))) << "several documents print whole";
      const HWND copies = GetDlgItem(choice, IDC_PRINTSEL_COPIES);
      zt::ui::testing::ClickWindow(copies);
      // Removes the proposed count, so that the typed 2 replaces it instead of following it.
      zt::ui::testing::PressKeyIn(copies, VK_BACK);
      zt::ui::testing::TypeInto(copies, "2");
      // Posted, not sent, and before OK: the message waits in the queue until the print lets
      // messages be handled, and only then starts looking for the dialog.
      PostMessage(watcher, kWatchProgress, 0, 0);
      zt::ui::testing::ClickWindow(GetDlgItem(choice, IDC_PRINTSEL_OK));
    });
    Click(d, IDC_LIST_PRINT);
    EXPECT_TRUE(IsWindowEnabled(d)) << "the list is enabled again";
    EXPECT_EQ(g_printer_line, "Drucker: lp1") << "the progress dialog names the server printer";
    Click(d, IDC_LIST_CANCEL);
  });
  const auto prints = server().ReadHost<std::vector<std::string>>(zttest::kHost, [](HostState& h) {
    std::vector<std::string> p;
    for (const auto& [id, d] : h.store.Owner(kUser).documents)
      for (const auto& print : d.prints)
        p.push_back(std::to_string(id) + ":" + std::to_string(print.first_page) + "-" + std::to_string(print.last_page) +
                    "x" + std::to_string(print.copies));
    return p;
  });
  // Of the chosen documents 1 and 2 only the first is printed. Its three pages are asked for as 1
  // to 9999, meaning the whole document, in two copies.
  EXPECT_EQ(prints, std::vector<std::string>{"1:1-9999x2"});
  DestroyWindow(watcher);
}

TEST_F(ListCommandsTest, NoSelectionGivesNothingSelectedForEachCommandThatNeedsOne) {
  Seed(zttest::kPotDesk, 2);
  LoggedIn();
  Run(kDeskAll, [this](HWND d) {
    for (int id : {IDC_LIST_DELETE, IDC_LIST_SEND, IDC_LIST_FORWARD, IDC_LIST_PRINT, IDC_LIST_OK}) {
      SCOPED_TRACE(id);
      // Row 1 is selected at this point, by the opening of the list or by the click at the end of
      // the previous round, so a Ctrl click clears the selection.
      zt::ui::testing::ClickListRow(TreeOf(d), 1, 1, kControlKey);
      ASSERT_TRUE(Selected(d).empty());
      Boxes().ExpectBox("Nichts ausgewählt!", MB_OK, IDOK);
      // The disabled buttons refuse clicks; the command is sent as a key
      // accelerator would.
      SendMessage(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
      ProcessPendingMessages();
      // Selects the row again for the next round; without it the Ctrl click there would select
      // instead of clear.
      ClickRow(d, 1);
    }
    Click(d, IDC_LIST_CANCEL);
  });
}

TEST_F(ListCommandsTest, PagePickInsertsTheChosenPagesBehindTheGivenPage) {
  SourceAndWorkingCopy(2);
  LoggedIn();
  PagePick(1, [this](HWND d) {
    EXPECT_FALSE(Visible(d, IDC_LIST_DELETE));
    EXPECT_TRUE(Visible(d, IDC_LIST_SEARCH));
    Boxes().ExpectDialog(IDD_MERGE, [this](HWND merge) {
      // The proposal ends at the source's last page, 5, before the test types its own range.
      EXPECT_EQ(Text(merge, IDC_MERGE_LAST), "5");
      TypeRange(merge, "2", "4");
      Click(merge, IDC_MERGE_OK);
    });
    Click(d, IDC_LIST_OK);
  });
  // Source pages 2 to 4, marked 12 to 14, stand behind working page 1, and the old page 2 has
  // moved to the end.
  EXPECT_EQ(PageMarks(0), (std::vector<int>{1, 12, 13, 14, 2}));
}

TEST_F(ListCommandsTest, AFailedCopyLeavesNoEmptyPageInTheWorkingCopy) {
  SourceAndWorkingCopy(1);
  LoggedIn();
  // Of the pages 2 to 4 the first copy passes and the second is refused. A third one would pass
  // again, so mark 14 in the result would show that copying went on after the failure.
  server().SetFault("alpha", kCopyPage, zttest::Fault::Refuse(0).After(1).Times(1));
  PagePick(1, [this](HWND d) {
    Boxes().ExpectDialog(IDD_MERGE, [this](HWND merge) {
      TypeRange(merge, "2", "4");
      Click(merge, IDC_MERGE_OK);
    });
    Boxes().ExpectBox(kFailureText, MB_OK, IDOK);
    Click(d, IDC_LIST_OK);
  });
  // Page 2 of the source stays in although the command failed. An empty page made for the refused
  // copy would appear here as -1.
  EXPECT_EQ(PageMarks(0), (std::vector<int>{1, 12}));
}

TEST_F(ListCommandsTest, TheInsertPageDialogChecksItsRange) {
  struct Case {
    long pages;
    const char* first;
    const char* last;
    bool accepted;
    short want_first, want_last;
  };
  // Refused are a reversed range, a last page beyond the count, page 0 and an empty field. "3x" is
  // taken as 3. The case with null texts accepts the proposal as it stands, 1 to 120, so a count
  // above 99 is allowed here.
  const Case cases[] = {
      {1, "1", "1", true, 1, 1},     {10, "5", "3", false, 0, 0}, {10, "2", "11", false, 0, 0},
      {10, "0", "3", false, 0, 0},   {10, "", "3", false, 0, 0},  {10, "2", "", false, 0, 0},
      {10, "3x", "4", true, 3, 4},   {120, nullptr, nullptr, true, 1, 120},
  };
  LoggedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pages) + " " + (c.first ? c.first : "-") + ".." + (c.last ? c.last : "-"));
    // A refused range followed by Cancel must leave both at 0, as the cases with 0, 0 check.
    short first = 0;
    short last = 0;
    CDialogMerge merge(nullptr, 7, "Angebot", c.pages, &first, &last);
    Boxes().ExpectDialog(IDD_MERGE, [&](HWND dialog) {
      EXPECT_EQ(Text(dialog, IDC_MERGE_SOURCE), "7  Angebot");
      EXPECT_EQ(Text(dialog, IDC_MERGE_COUNT), std::to_string(c.pages) + " Seite(n)");
      EXPECT_EQ(Text(dialog, IDC_MERGE_LAST), std::to_string(c.pages));
      if (c.first) {
        TypeRange(dialog, c.first, c.last);
      }
      if (!c.accepted) Boxes().ExpectBox("Ungültige Eingabe", MB_OK, IDOK);
      Click(dialog, IDC_MERGE_OK);
      // The refusal leaves the dialog open, so it has to be cancelled for DoModal to return.
      if (!c.accepted) Click(dialog, IDC_MERGE_CANCEL);
    });
    EXPECT_EQ(merge.DoModal(), c.accepted ? IDC_MERGE_OK : IDC_MERGE_CANCEL);
    EXPECT_EQ(first, c.want_first);
    EXPECT_EQ(last, c.want_last);
  }
}

TEST_F(ListCommandsTest, EachListCommandKeepsItsOwnTopDocument) {
  struct Case {
    const std::vector<std::string>* command;
    int slot;
  };
  const Case cases[] = {{&kEntryAll, 0}, {&kEntryNew, 1}, {&kDeskAll, 2},  {&kDeskNew, 3},
                        {&kDeskCommon, 4}, {&kSendAll, 5}, {&kSendFailed, 6}};
  for (short pot : {zttest::kPotReceived, zttest::kPotDesk, zttest::kPotSent})
    Seed(pot, 3, [](StoredDocument& d) {
      // Both flags are set so that the lists of new documents and of common documents have rows to
      // remember too.
      d.read_flag = true;
      d.is_public = true;
    });
  LoggedIn();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command->back() + " of " + c.command->at(1));
    // The cases run in the order of their slots, so the own slot and all later ones must still be
    // 0. A command that wrote into a later slot is caught in the next round.
    for (int i = c.slot; i < 7; ++i) EXPECT_EQ(View().m_ListTop[i], 0) << "slot " << i + 1;
    Run(*c.command, [](HWND d) { Click(d, IDC_LIST_CANCEL); });
    EXPECT_GT(View().m_ListTop[c.slot], 0);
  }
}

TEST_F(ListCommandsTest, AChosenReceivedDocumentOpensWithItsNewFlagClearedAndThePollRunsTwice) {
  Seed(zttest::kPotReceived, 2, [](StoredDocument& d) {
    d.read_flag = true;
    Pages(d, 1);
  });
  LoggedIn();
  // Taken after the login, so that polls made by the login don't count.
  const int polls = Calls(kPotQuery);
  Run(kEntryNew, [](HWND d) {
    // The last row, document 2, is selected on opening; the test clicks row 0 to choose another
    // one, document 1.
    EXPECT_EQ(Text(d, IDC_LIST_STATUS1), "Nr. 2");
    ClickRow(d, 0);
    Click(d, IDC_LIST_OK);
  });
  EXPECT_EQ(View().m_FaxId, 1);
  EXPECT_EQ(View().m_Pot, topf_received);
  EXPECT_STREQ(View().m_szTitle, "Dokument 1");
  EXPECT_FALSE(server().ReadHost<bool>(zttest::kHost, [](HostState& h) { return h.store.Find(kUser, 1)->read_flag; }));
  // Each poll asks once for each of the three pots, so two polls make 2 x 3 = 6 calls.
  EXPECT_EQ(Calls(kPotQuery) - polls, 6) << "three pots polled during the command and after it";
}

TEST_F(ListCommandsTest, AnotherUsersCommonDocumentDisablesTheDrawingTools) {
  // Another user's numbers lie apart from the user's own, as the server's do.
  With([](HostState& h) { h.store.Owner("meier").next_faxid = 500; });
  Seed(zttest::kPotDesk, 1, [](StoredDocument& d) {
    d.is_public = true;
    Pages(d, 1);
  }, "meier");
  LoggedIn();
  Run(kDeskCommon, [](HWND d) {
    EXPECT_EQ(Cell(d, 0, 1), "meier");
    EXPECT_EQ(Cell(d, 0, 6), "+");
    // The only row is already selected on opening, so OK opens it without a click.
    Click(d, IDC_LIST_OK);
  });
  EXPECT_EQ(View().m_bForeignOwner, 1);
  EXPECT_NE(ATCp_DumpDock(Frame().m_leftDock.Dock()).find("119 [disabled]"), std::string::npos);
}

TEST_F(ListCommandsTest, TheReceivedAndSentListsPageOverTheirPots) {
  struct Case {
    short pot;
    const std::vector<std::string>* command;
    const char* title;
  };
  for (const Case& c : {Case{zttest::kPotReceived, &kEntryAll, "Eingangsdokumente"},
                        Case{zttest::kPotSent, &kSendAll, "Ausgangsdokumente"}}) {
    SCOPED_TRACE(c.title);
    if (app_) Finish();
    server().WithHost(zttest::kHost, [](HostState& h) { h.store.documents.clear(); });
    Seed(c.pot, 45, [](StoredDocument& d) {
      // Sender and number are both filled for either pot; the list of received documents shows the
      // sender in column 1, the list of sent ones the number.
      std::strcpy(d.received.sender, "Meier AG");
      std::strcpy(d.job.job.number, "0301234");
    });
    LoggedIn();
    // Drops the blocks recorded so far, so that the first one checked below is the first this list
    // asks for.
    ForgetBlocks();
    Run(*c.command, [&](HWND d) {
      char title[64] = {};
      GetWindowText(d, title, sizeof title);
      EXPECT_STREQ(title, c.title);
      // The list opens with the newest 30 of the 45 documents, numbers 16 to 45.
      EXPECT_EQ(RowCount(d), 30);
      EXPECT_EQ(Cell(d, 29, 1), c.pot == zttest::kPotReceived ? "Meier AG" : "0301234");
      EXPECT_FALSE(Visible(d, IDC_LIST_DELETE));
      ScrollToTop(d);
      // A line up at the top of the loaded rows fetches the older block. Only 15 documents are
      // left, giving 30 + 15 = 45 rows.
      zt::ui::testing::ClickScrollBar(TreeOf(d), zt::ui::testing::ScrollBarPart::LineUp);
      EXPECT_EQ(RowCount(d), 45);
      // The older rows go in above without moving the view: document 16 is still the top row
      // shown.
      EXPECT_EQ(IdAt(d, TopRow(d)), 16);
      // An update keeps the older rows already fetched and does not fall back to the first 30.
      Click(d, IDC_LIST_UPDATE);
      EXPECT_EQ(RowCount(d), 45);
      Click(d, IDC_LIST_CANCEL);
    });
    for (const JournalBlockAsk& b : Blocks()) EXPECT_EQ(b.pot, c.pot);
    // The second block starts at document 15, just below the 16 already loaded, and asks for up to
    // 30 going backwards, which the minus stands for.
    EXPECT_EQ(BlockTexts().at(1), "15/-30");
  }
}

}  // namespace
}  // namespace ztclienttest
