// The page list of a desk document changed as a person changes it, over
// real RPC: an empty page and pages of a document of the four lists in
// page-pick mode inserted behind the current page, the current page
// deleted; the server's working copy is the oracle.
#include <string>
#include <vector>

#include "legacy/client/frame/doc_list_dialog.h"
#include "legacy/client/frame/merge_dialog.h"
#include "legacy/client/shared/empty_page.h"
#include "platform/ui/dialog/cursors.h"
#include "tests/common/compress/tool_pipe.h"
#include "tests/legacy/client/frame/fax_edit_fixture.h"

namespace ztclienttest {
namespace {

constexpr uint32_t kCopyPage = 16;
constexpr const char* kReallyDelete = "Wirklich löschen?\nRückgängig nicht möglich!";
constexpr const char* kTooManyPages = "Es sind nur Dokumente bis zu 99 Seiten erlaubt!";

const std::vector<std::string> kEmptyPage = {kInsertMenu, "&Seite", "&Leere Seite"};
const std::vector<std::string> kFromEntry = {kInsertMenu, "&Seite", "aus &Eingang"};
const std::vector<std::string> kFromDeskAll = {kInsertMenu, "&Seite", "aus &Schreibtisch", "&Alle"};
const std::vector<std::string> kFromDeskCommon = {kInsertMenu, "&Seite", "aus &Schreibtisch", "A&llgemeine"};
const std::vector<std::string> kFromExit = {kInsertMenu, "&Seite", "aus &Ausgang"};
const std::vector<std::string> kDeletePageItem = {kEditMenu, "Seite l&öschen"};
const UINT kInsertIds[] = {31013, 31014, 31015, 31016, 31017};
// The first block a list asks when it starts at its beginning.
constexpr int32_t kFromTheNewest = 2147483646;

class FaxViewPagesTest : public FaxEditTest {
 protected:
  void Key(int vk, int shift = 0) {
    ActivateFaxWindow();
    zt::ui::testing::PressKeyIn(View().m_hWnd, vk, shift);
    ProcessPendingMessages();
  }
  // The pages of the user's document as their compressed bytes, page 1 first.
  std::vector<zttest::Bytes> ServerPageList(int32_t id) {
    std::vector<zttest::Bytes> pages;
    With([&](HostState& h) {
      if (StoredDocument* d = h.store.Find(kUser, id))
        for (const auto& [key, bytes] : d->pages) pages.push_back(bytes);
    });
    return pages;
  }
  // Every pixel of the shown page paper.
  bool ShowsOnlyPaper() {
    const BITMAPHANDLE& b = FaxViewTest::Shown();
    for (int y = 0; y < b.Height; ++y)
      for (int x = 0; x < b.Width; ++x)
        if (Ink(x, y)) return false;
    return true;
  }
  // The document's list in the page-pick mode: the first row whose id is
  // the document's chosen, the range typed into the insert page dialog;
  // the box the list shows then answered.
  void PickPages(const std::vector<std::string>& command, int32_t id, const char* first, const char* last,
                 const char* box = nullptr) {
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [this, id, first, last, box](HWND list) {
      ProcessPendingMessages();
      const HWND tree = GetDlgItem(list, IDC_LIST_TREE);
      const int rows = static_cast<int>(SftTree_WndProc(tree, SFTTREE_GETCOUNT, 0, 0));
      for (int row = 0; row < rows; ++row) {
        SftTree_WndProc(tree, SFTTREE_SETCURRENTCOLUMN, 0, 0);
        char text[32] = {};
        SftTree_WndProc(tree, SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        if (std::to_string(id) == text) zt::ui::testing::ClickListRow(tree, row);
      }
      Boxes().ExpectDialog(IDD_MERGE, [first, last](HWND merge) {
        for (const auto& [field, text] : {std::pair{IDC_MERGE_FIRST, first}, std::pair{IDC_MERGE_LAST, last}}) {
          SetWindowText(GetDlgItem(merge, field), "");
          zt::ui::testing::TypeInto(GetDlgItem(merge, field), text);
        }
        zt::ui::testing::ClickWindow(GetDlgItem(merge, IDC_MERGE_OK));
      });
      if (box) Boxes().ExpectBox(box, MB_OK, IDOK);
      zt::ui::testing::ClickWindow(GetDlgItem(list, IDC_LIST_OK));
    });
    ASSERT_TRUE(Command(command));
  }
  // The view as a command leaves it on every path.
  void ExpectGivenBack(HCURSOR cursor) {
    EXPECT_EQ(bRPCSemaphore, 0);
    EXPECT_TRUE(View().IsWindowEnabled());
    EXPECT_EQ(GetCursor(), cursor);
  }
  // A document of these pages in the pot, counted in its records as the
  // lists show it; common to all users when told to.
  int32_t Source(short pot, const std::vector<zttest::Bytes>& pages, bool common = false) {
    const int32_t id = Document(pot, pages, "Quelle");
    With([&](HostState& h) {
      StoredDocument& d = *h.store.Find(kUser, id);
      d.received.pages = d.job.job.pages = d.desk.short1 = static_cast<short>(pages.size());
      d.is_public = common;
    });
    return id;
  }
  std::vector<zttest::Bytes> Pages(int n) {
    std::vector<zttest::Bytes> pages;
    for (int i = 1; i <= n; ++i) pages.push_back(Page(i % 9 + 2));
    return pages;
  }
};

// Ctrl+L puts a white fax page behind the current one and shows it as it
// is made, without fetching it; the server's page expands with the
// standard tool to a valid empty page of that size.
TEST_F(FaxViewPagesTest, AnEmptyPageGoesBehindTheCurrentOneWhiteAndCurrent) {
  OpenDesk({Page(3), Page(4)}, "Brief");
  const size_t mark = CallMark();
  Key('L', 2);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(View().m_nCurPage, 2);
  EXPECT_EQ(View().m_DocInfo.pages, 3);
  ASSERT_TRUE(PageShown());
  EXPECT_EQ(FaxViewTest::Shown().Width, kEmptyPageWidth);
  EXPECT_EQ(FaxViewTest::Shown().Height, kEmptyPageHeight);
  EXPECT_TRUE(ShowsOnlyPaper());
  EXPECT_NE(Title().find("[2/3]"), std::string::npos) << Title();
  EXPECT_TRUE(View().m_bDocChanged);
  EXPECT_TRUE(View().m_bPageChanged);
  EXPECT_EQ(CallsSince(mark, {kInsertPage, kPutPageBlock, kPageBlock}), (std::vector<uint32_t>{kInsertPage, kPutPageBlock}));

  const std::vector<zttest::Bytes> pages = ServerPageList(0);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0], Page(3));
  EXPECT_EQ(pages[2], Page(4));
  ::ScratchDir folder("zt_empty_insert");
  WriteBytes(folder.PathOf("page.Z"), pages[1]);
  const PipeResult expanded = RunToolWithInput({"uncompress", "-c"}, folder.PathOf("page.Z"));
  ASSERT_EQ(expanded.status, 0);
  EXPECT_EQ(expanded.out, StoredForm(kEmptyPageWidth, kEmptyPageHeight, [](int, int) { return false; }));
}

// Refusals of the server: a refused insert stores nothing; a store refused
// after the insert takes the inserted page out again, so the working copy
// keeps its pages; when that fails too the view counts the server's pages.
// The page shown stays, and the busy flag, the window and the cursor are
// given back.
TEST_F(FaxViewPagesTest, ARefusedInsertOrStoreLeavesTheWorkingCopysPagesAsTheyWere) {
  for (const InsertRefusal& c : kInsertRefusals) {
    SCOPED_TRACE(c.what);
    OpenDesk({Page(3), Page(4)});
    for (uint32_t procedure : c.refused) server().SetFault("alpha", procedure, Fault::Refuse(0).Times(1));
    Boxes().ExpectBox(kFailure, MB_OK, IDOK);
    const HCURSOR cursor = GetCursor();
    const size_t mark = CallMark();
    ASSERT_TRUE(Command(kEmptyPage));
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(CallsSince(mark, {kInsertPage, kPutPageBlock, kDeletePage, kInformation}), c.calls);
    EXPECT_EQ(ServerPages(0), c.pages);
    EXPECT_EQ(View().m_DocInfo.pages, c.pages);
    EXPECT_EQ(View().m_nCurPage, 1);
    EXPECT_TRUE(ShowsPage(Page(3)));
    ExpectGivenBack(cursor);
    server().ClearFaults();
  }
}

// From 99 pages on the insert commands are disabled (their keys do
// nothing); deleting a page enables them again. A range that would go
// beyond 99 pages is refused whole.
TEST_F(FaxViewPagesTest, WithNinetyNinePagesTheInsertsAreDisabledAndDeletingOneEnablesThem) {
  const int32_t source = Source(zttest::kPotReceived, {Page(5), Page(6), Page(7)});
  OpenDesk(Pages(99));
  const size_t mark = CallMark();
  ActivateFaxWindow();
  for (UINT id : kInsertIds) EXPECT_FALSE(Frame().CommandState(id).enabled) << id;
  Key('L', 2);
  EXPECT_EQ(CallsSince(mark, {kInsertPage}), std::vector<uint32_t>{});
  EXPECT_EQ(ServerPages(0), 99);

  Boxes().ExpectBox(kReallyDelete, MB_YESNO, IDYES);
  ASSERT_TRUE(Command(kDeletePageItem));
  EXPECT_EQ(ServerPages(0), 98);
  ActivateFaxWindow();
  for (UINT id : kInsertIds) EXPECT_TRUE(Frame().CommandState(id).enabled) << id;
  Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [this](HWND list) {
    ProcessPendingMessages();
    zt::ui::testing::ClickListRow(GetDlgItem(list, IDC_LIST_TREE), 0);
    Boxes().ExpectDialog(IDD_MERGE, [](HWND merge) { zt::ui::testing::ClickWindow(GetDlgItem(merge, IDC_MERGE_OK)); });
    Boxes().ExpectBox(kTooManyPages, MB_OK, IDOK);
    zt::ui::testing::ClickWindow(GetDlgItem(list, IDC_LIST_OK));
    zt::ui::testing::ClickWindow(GetDlgItem(list, IDC_LIST_CANCEL));
  });
  ASSERT_TRUE(Command(kFromEntry));
  EXPECT_EQ(ServerPages(0), 98) << "three pages would make 101";
  PickPages(kFromEntry, source, "2", "2");
  EXPECT_EQ(ServerPages(0), 99);
  ActivateFaxWindow();
  for (UINT id : kInsertIds) EXPECT_FALSE(Frame().CommandState(id).enabled) << id;
}

// The question's No deletes nothing; Yes deletes the current page and shows
// the one behind it, for the last page the one before, and for the only
// page none: an empty window titled "[0/0]".
TEST_F(FaxViewPagesTest, DeletingShowsThePageBehindTheOneBeforeOrNone) {
  const struct {
    const char* what;
    int pages;
    int current;
    int answer;
    std::vector<int> left;  // the seeds of the pages the working copy keeps
    int shown;              // the seed of the page shown; 0: none
    const char* title;
  } cases[] = {
      {"No", 3, 2, IDNO, {3, 4, 5}, 4, "[2/3]"},
      {"a middle page", 3, 2, IDYES, {3, 5}, 5, "[2/2]"},
      {"the last page", 3, 3, IDYES, {3, 4}, 4, "[2/2]"},
      {"the only page", 1, 1, IDYES, {}, 0, "[0/0]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<zttest::Bytes> pages;
    for (int i = 0; i < c.pages; ++i) pages.push_back(Page(3 + i));
    OpenDesk(pages, "Akte");
    for (int i = 1; i < c.current; ++i) Key(VK_NEXT);
    ASSERT_EQ(View().m_nCurPage, c.current);
    Boxes().ExpectBox(kReallyDelete, MB_YESNO, c.answer);
    const HCURSOR cursor = GetCursor();
    ASSERT_TRUE(Command(kDeletePageItem));
    EXPECT_EQ(Boxes().Pending(), 0u);
    std::vector<zttest::Bytes> left;
    for (int seed : c.left) left.push_back(Page(seed));
    EXPECT_EQ(ServerPageList(0), left);
    if (c.shown) {
      EXPECT_TRUE(ShowsPage(Page(c.shown)));
    } else {
      EXPECT_FALSE(Doc().pBitmap);
      EXPECT_EQ(View().m_nCurPage, 0);
      EXPECT_FALSE(Command(kDeletePageItem)) << "nothing left to delete";
    }
    EXPECT_NE(Title().find(c.title), std::string::npos) << Title();
    EXPECT_EQ(View().m_bDocChanged != 0, c.answer == IDYES);
    ExpectGivenBack(cursor);
  }
}

// Each of the four sources opens its list at its beginning (the newest
// document), whatever the list commands remembered; cancelled, nothing
// changes.
TEST_F(FaxViewPagesTest, CancellingAnySourceListChangesNothing) {
  const struct {
    const std::vector<std::string>* command;
    short pot;
    short selection;
  } cases[] = {{&kFromEntry, 1, 0}, {&kFromExit, 0, 0}, {&kFromDeskAll, 2, 0}, {&kFromDeskCommon, 2, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command->back());
    Document(c.pot, {Page(8)}, "Quelle");
    OpenDesk({Page(3), Page(4)}, "Ziel");
    const std::string title = Title();
    for (long& top : View().m_ListTop) top = 4711;
    With([](HostState& h) { h.journal_blocks.clear(); });
    const size_t mark = CallMark();
    Boxes().ExpectDialog(static_cast<int>(g_nDocListTemplate), [](HWND list) {
      ProcessPendingMessages();
      zt::ui::testing::ClickWindow(GetDlgItem(list, IDC_LIST_CANCEL));
    });
    ASSERT_TRUE(Command(*c.command));
    const auto blocks = server().ReadHost<std::vector<zttest::JournalBlockAsk>>(
        zttest::kHost, [](HostState& h) { return h.journal_blocks; });
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0].pot, c.pot);
    EXPECT_EQ(blocks[0].selection, c.selection);
    EXPECT_EQ(blocks[0].start, kFromTheNewest);
    EXPECT_EQ(CallsSince(mark, {kInsertPage, kCopyPage, kDeletePage, kInformation}), std::vector<uint32_t>{});
    EXPECT_EQ(ServerPageList(0), (std::vector<zttest::Bytes>{Page(3), Page(4)}));
    EXPECT_EQ(View().m_nCurPage, 1);
    EXPECT_EQ(Title(), title);
    EXPECT_FALSE(View().m_bDocChanged);
    EXPECT_EQ(bRPCSemaphore, 0);
  }
}

// Pages 2 to 4 of a document of each source picked behind page 1 become
// pages 2 to 4; the first of them is shown, the document's comment stays.
TEST_F(FaxViewPagesTest, PagesTwoToFourOfADocumentPickedBehindPageOneBecomePagesTwoToFour) {
  const struct {
    const std::vector<std::string>* command;
    short pot;
    bool common;
  } cases[] = {{&kFromEntry, zttest::kPotReceived, false},
               {&kFromExit, zttest::kPotSent, false},
               {&kFromDeskAll, zttest::kPotDesk, false},
               {&kFromDeskCommon, zttest::kPotDesk, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command->back());
    const int32_t source = Source(c.pot, {Page(5), Page(6), Page(7), Page(8)}, c.common);
    OpenDesk({Page(3), Page(4)}, "Ziel");
    const HCURSOR cursor = GetCursor();
    PickPages(*c.command, source, "2", "4");
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(ServerPageList(0), (std::vector<zttest::Bytes>{Page(3), Page(6), Page(7), Page(8), Page(4)}));
    EXPECT_EQ(View().m_nCurPage, 2);
    EXPECT_EQ(View().m_DocInfo.pages, 5);
    EXPECT_TRUE(ShowsPage(Page(6)));
    EXPECT_NE(Title().find("[2/5]"), std::string::npos) << Title();
    EXPECT_EQ(Title().substr(Title().size() - 5), " Ziel") << "the document's comment stays";
    EXPECT_TRUE(View().m_bDocChanged);
    EXPECT_TRUE(View().m_bPageChanged);
    ExpectGivenBack(cursor);
  }
}

// The list ends with OK also when the server refused the first insert (it
// showed why): the view keeps its page and counts what the server holds.
TEST_F(FaxViewPagesTest, APickWhoseFirstInsertIsRefusedKeepsTheCurrentPage) {
  const int32_t source = Source(zttest::kPotReceived, {Page(5), Page(6)});
  OpenDesk({Page(3), Page(4)}, "Ziel");
  server().SetFault("alpha", kInsertPage, Fault::Refuse(0).Times(1));
  PickPages(kFromEntry, source, "1", "2", kFailure);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(ServerPageList(0), (std::vector<zttest::Bytes>{Page(3), Page(4)}));
  EXPECT_EQ(View().m_nCurPage, 1);
  EXPECT_EQ(View().m_DocInfo.pages, 2);
  EXPECT_TRUE(ShowsPage(Page(3)));
  EXPECT_NE(Title().find("[1/2]"), std::string::npos) << Title();
  EXPECT_FALSE(View().m_bDocChanged);
}

// A command sent while another holds the busy flag does nothing; on a
// received document or another user's common document none of them
// changes the page or asks the server, sent as their keys would send them.
TEST_F(FaxViewPagesTest, BusyOrOnAPageNotTheUsersOwnTheCommandsDoNothing) {
  const UINT commands[] = {31013, 31014, 31015, 31016, 31017, 31018, 140, 31003};
  const struct {
    const char* what;
    short pot;
    bool busy;
    bool foreign;
  } cases[] = {{"busy", zttest::kPotDesk, true, false},
               {"received", zttest::kPotReceived, false, false},
               {"another user's", zttest::kPotDesk, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Unchanged();
    const int32_t id = Document(c.pot, {Page(3), Page(4)}, "Fremd");
    LoggedIn();
    OpenFromWatchList(c.pot == zttest::kPotDesk ? 2 : 1, id, "Fremd");
    Select(2, 2, 20, 10);
    View().m_bForeignOwner = c.foreign ? 1 : 0;
    const size_t mark = CallMark();
    for (UINT id_ : commands) {
      bRPCSemaphore = c.busy ? 1 : 0;
      View().SendMessage(WM_COMMAND, id_, 0);
      ProcessPendingMessages();
    }
    bRPCSemaphore = 0;
    EXPECT_EQ(Boxes().Pending(), 0u);
    EXPECT_EQ(CallsSince(mark, {kInsertPage, kDeletePage, kPutPageBlock, kInformation, 40}), std::vector<uint32_t>{});
    EXPECT_TRUE(ShowsPage(Page(3)));
    EXPECT_EQ(View().m_bPastePending, 0);
    EXPECT_EQ(View().m_DocInfo.pages, 2);
  }
}

}  // namespace
}  // namespace ztclienttest
