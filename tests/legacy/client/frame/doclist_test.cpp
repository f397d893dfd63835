// The watch list window ("Merkliste") and the fax window's document as a
// person meets them: rows other windows put on the list, one per pot and
// id; OK, the double click and "&Entfernen" with the mouse; the column
// widths kept only by OK and the double click; the drawing tools disabled
// while the list is the active window.
#include <cstring>
#include <string>
#include <vector>

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/shared/page_bitmap.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/frame.h"
#include "platform/ui/testing/input.h"
#include "platform/ui/toolbars/toolbars.h"
#include "tests/legacy/client/frame/client_fixture.h"

namespace ztclienttest {
namespace {

constexpr const char* kNothingSelectedText = "Nichts ausgewählt!";

// The braces zero the comment, and strncpy copies at most one character less than the field holds,
// so the last byte stays a terminator however long the text is.
DOCLIST_ENTRY Entry(std::int32_t pot, std::int32_t id, const char* comment = "") {
  DOCLIST_ENTRY entry{pot, id, {}};
  std::strncpy(entry.comment, comment, sizeof entry.comment - 1);
  return entry;
}

class DoclistTest : public ClientTest {
 protected:
  // Valid only while a list window is open: the pointer goes to null when the window closes, and
  // the column width test closes and reopens it. Tree() therefore looks the control up anew on
  // each call.
  CViewDoclist& List() { return *app_->m_pViewDoclist; }
  HWND Tree() { return List().GetDlgItem(IDC_DOCLIST_TREE); }
  // Calls the control's window procedure directly, so the answer comes back at once and no message
  // queue is involved.
  LRESULT Send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0) { return SftTree_WndProc(Tree(), msg, wparam, lparam); }
  // The rows as "pot|id|comment", one per line.
  std::string Rows() { return WatchListRows(Tree()); }
  // The control returns the column count and hands out a pointer to its columns. The widths are
  // copied into a vector of their own, so a result can still be compared after the list window is
  // gone.
  std::vector<int> Widths() {
    SFTTREE_COLUMN* columns = nullptr;
    const int count = static_cast<int>(Send(SFTTREE_GETCOLUMNS, 0, reinterpret_cast<LPARAM>(&columns)));
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) widths.push_back(columns[i].width);
    return widths;
  }
  void Click(int id) { zt::ui::testing::ClickWindow(List().GetDlgItem(id)); }
  // A view is not activated itself. The MDI child whose active view it is gets activated, and the
  // idle step then runs before a test reads any tool states.
  void Activate(CView* view) {
    for (CMDIChildWnd* child : Frame().Children())
      if (child->GetActiveView() == view) Frame().MDIActivate(child);
    OnIdle();
  }
  // The ASSERT ends only this helper, not the calling test. The loop over the two ways of opening
  // calls it first with m_pFaxView already null, and then with the window the previous way opened.
  void CloseFaxWindow() {
    CloseWindowOf(app_->m_pFaxView);
    ASSERT_EQ(app_->m_pFaxView, nullptr);
  }
};

TEST_F(DoclistTest, OneRowPerPotAndIdWithItsCommentAsTheOtherWindowsChangeIt) {
  LoggedIn();
  ASSERT_NE(app_->m_pViewDoclist, nullptr);
  // Pot and id together make the key. The second 2/7 adds no row and leaves the comment "Angebot"
  // as it was, while 1/7 gets a row of its own. Pots 0, 1 and 2 show as Ausgang, Eingang and
  // Schreibtisch; pot 3 gets no row.
  List().AddDocument(Entry(2, 7, "Angebot"));
  List().AddDocument(Entry(2, 7, "Angebot, zweimal"));
  List().AddDocument(Entry(1, 7, "Rechnung"));
  List().AddDocument(Entry(0, 12, "Fax an Meier"));
  List().AddDocument(Entry(3, 8, "kein Topf"));
  // A comment filled to its last byte must not be read past its end: the row shows 31 characters.
  DOCLIST_ENTRY full = Entry(2, 9);
  std::memset(full.comment, 'x', sizeof full.comment);  // no terminator
  List().AddDocument(full);
  EXPECT_EQ(Rows(),
            "Schreibtisch|7|Angebot\n"
            "Eingang|7|Rechnung\n"
            "Ausgang|12|Fax an Meier\n"
            "Schreibtisch|9|" + std::string(31, 'x') + "\n");

  // Ids 12 and 7 are both on the list, but not in pots 2 and 3, so a match on the id alone would
  // change a row here. The call returns 0 whether or not it finds a row.
  const struct {
    std::int32_t pot, id;
    bool listed;
  } comments[] = {{1, 7, true}, {2, 12, false}, {3, 7, false}};
  for (const auto& c : comments) {
    SCOPED_TRACE(std::to_string(c.pot) + "/" + std::to_string(c.id));
    const std::string before = Rows();
    EXPECT_EQ(List().SetDocumentComment(c.pot, c.id, "bezahlt"), 0);
    if (!c.listed) {
      EXPECT_EQ(Rows(), before);
    }
  }
  EXPECT_NE(Rows().find("Eingang|7|bezahlt\n"), std::string::npos);

  EXPECT_EQ(List().RemoveDocument(Entry(2, 12)), 0) << "not listed";
  // This entry has an empty comment while the row says "Angebot", so the comment plays no part in
  // the match. Row 1/7 with the same id stays.
  List().RemoveDocument(Entry(2, 7));
  EXPECT_EQ(Rows(), "Eingang|7|bezahlt\nAusgang|12|Fax an Meier\nSchreibtisch|9|" + std::string(31, 'x') + "\n");
}

TEST_F(DoclistTest, RemoveTakesOffEverySelectedRowAndNothingOnTheServer) {
  LoggedIn();
  // Odd ids go to pot 1 and even ones to pot 2, so rows 0 to 5 hold the ids 1 to 6.
  for (int id = 1; id <= 6; ++id) List().AddDocument(Entry(id % 2 ? 1 : 2, id, "Brief"));
  // The number of server calls so far; the same count after the removal shows that the list alone
  // was changed.
  const int calls = server().ReadHost<int>(zttest::kHost, [](zttest::HostState& h) { return static_cast<int>(h.calls.size()); });
  // The answer is queued before the click, because the box comes up while the click is being
  // handled. Pending() at 0 afterwards proves that it was shown.
  Boxes().ExpectBox(kNothingSelectedText, MB_OK, IDOK);
  Click(IDC_DOCLIST_DELETE);
  EXPECT_EQ(Boxes().Pending(), 0u);

  // Rows 0, 2 and 5 are the ids 1, 3 and 6, which leaves 2, 4 and 5. The gaps between them would
  // expose a removal that goes on using row numbers after the rows have moved up.
  zt::ui::testing::ClickListRow(Tree(), 0);
  zt::ui::testing::ClickListRow(Tree(), 2, 1, 2);  // Ctrl adds a row
  zt::ui::testing::ClickListRow(Tree(), 5, 1, 2);
  Click(IDC_DOCLIST_DELETE);
  EXPECT_EQ(Rows(), "Schreibtisch|2|Brief\nSchreibtisch|4|Brief\nEingang|5|Brief\n");
  EXPECT_EQ(server().ReadHost<int>(zttest::kHost, [](zttest::HostState& h) { return static_cast<int>(h.calls.size()); }),
            calls)
      << "the server's documents are not touched";
}

TEST_F(DoclistTest, OkOpensTheFaxWindowForTheFirstSelectedRowUnlessTheFlagIsTaken) {
  std::int32_t received = 0;
  std::int32_t desk = 0;
  // The store hands out the ids, so the documents are made first and the rows are built from what
  // it returns.
  With([&](zttest::HostState& h) {
    received = h.store.AddDocument(kUser, zttest::kPotReceived);
    desk = h.store.AddDocument(kUser, zttest::kPotDesk);
  });
  LoggedIn();
  List().AddDocument(Entry(1, received, "Rechnung"));
  List().AddDocument(Entry(2, desk, "Angebot"));
  // With no fax window left, a null m_pFaxView after a click shows that the click opened nothing.
  CloseFaxWindow();
  Boxes().ExpectBox(kNothingSelectedText, MB_OK, IDOK);
  Click(IDC_DOCLIST_OK);
  EXPECT_EQ(Boxes().Pending(), 0u);
  EXPECT_EQ(app_->m_pFaxView, nullptr);

  zt::ui::testing::ClickListRow(Tree(), 1);
  // Any handler that honours the flag now sees another operation running. The test has to set it
  // back to 0 itself, or both ways below would be refused too.
  bRPCSemaphore = 1;
  Click(IDC_DOCLIST_OK);
  EXPECT_EQ(app_->m_pFaxView, nullptr) << "another operation runs";
  bRPCSemaphore = 0;

  // The OK case relies on row 1 still being selected from the click above, which gives the desk
  // document. The double click picks row 0 itself, the received one.
  const struct {
    const char* how;
    std::function<void()> open;
    std::int32_t pot;
    std::int32_t id;
  } ways[] = {{"OK", [this] { Click(IDC_DOCLIST_OK); }, 2, desk},
              {"double click", [this] { zt::ui::testing::DoubleClickListRow(Tree(), 0); }, 1, received}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    CloseFaxWindow();
    way.open();
    ProcessPendingMessages();
    ASSERT_NE(app_->m_pFaxView, nullptr);
    EXPECT_EQ(app_->m_pFaxView->m_Pot, way.pot) << "the row's document is open";
    EXPECT_EQ(app_->m_pFaxView->m_FaxId, way.id);
    // Opening a document must leave nothing behind: the list takes input again, the wait cursor
    // count is back at 0 and the busy flag is released.
    EXPECT_TRUE(List().IsWindowEnabled());
    EXPECT_EQ(WaitCursorCount(), 0);
    EXPECT_EQ(bRPCSemaphore, 0);
  }
}

TEST_F(DoclistTest, ColumnWidthsAreKeptByOkAndTheDoubleClickOnlyAndReadByTheNextList) {
  LoggedIn();
  const std::vector<int> first = Widths();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[0], first[1]);
  EXPECT_EQ(first[1], first[2]);
  List().AddDocument(Entry(1, 4, "Rechnung"));
  // The first and last columns are dragged by different amounts, so that the three widths no
  // longer agree and a mix-up between the columns would show.
  zt::ui::testing::DragColumnEdge(Tree(), 0, 40);
  zt::ui::testing::DragColumnEdge(Tree(), 2, 25);
  zt::ui::testing::ClickListRow(Tree(), 0);
  Click(IDC_DOCLIST_DELETE);
  EXPECT_EQ(Get("DocList0"), "") << "not by Entfernen";

  // Neither way opens a document: OK finds no selection since the only row was removed, and the
  // double click names one the server does not have. The widths are stored all the same.
  const struct {
    const char* how;
    std::function<void()> close;
    int dx;
  } ways[] = {{"OK", [this] {
                 Boxes().ExpectBox(kNothingSelectedText, MB_OK, IDOK);
                 Click(IDC_DOCLIST_OK);
               }, 0},
              {"double click", [this] {
                 Boxes().ExpectBox("Dokument nicht gefunden!", MB_OK, IDOK);
                 List().AddDocument(Entry(2, 5, "Angebot"));
                 zt::ui::testing::DoubleClickListRow(Tree(), 0);
               }, 10}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    // The OK round leaves the edge where it is. The second moves it by 10, so the values stored in
    // the first round no longer fit and must be written again.
    zt::ui::testing::DragColumnEdge(Tree(), 1, way.dx);
    const std::vector<int> set = Widths();
    way.close();
    ProcessPendingMessages();
    EXPECT_EQ(Get("DocList0"), std::to_string(set[0]));
    EXPECT_EQ(Get("DocList1"), std::to_string(set[1]));
    EXPECT_EQ(Get("DocList2"), std::to_string(set[2]));

    // The widths are read when a list is created, so the old window has to go before the menu
    // command can show what was stored.
    CloseWindowOf(app_->m_pViewDoclist);
    ASSERT_EQ(app_->m_pViewDoclist, nullptr);
    ASSERT_TRUE(Choose({"&Dokument", "Neue &Merkliste"}));
    ASSERT_NE(app_->m_pViewDoclist, nullptr);
    EXPECT_EQ(Widths(), set) << "read by the next watch list";
  }
}

// Only a positive number replaces a column's own width; the rest of the
// file's values leave it.
TEST_F(DoclistTest, StoredWidthsThatAreNoWidthKeepTheColumnsOwn) {
  LoggedIn();
  const std::vector<int> own = Widths();
  // The client is closed before the first value is written, and again at the end of each round, so
  // that every login starts with the stored value under test.
  EXPECT_EQ(CloseNormally(), 0);
  const struct {
    const char* value;
    bool taken;
  } cases[] = {{"77", true}, {"0", false}, {"-40", false}, {"breit", false}, {"", false}, {"99999999999", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Setting("DocList1", c.value);
    LoggedIn();
    // Only column 1 has a stored value. Column 0 is checked as well, to show that a value, good or
    // bad, stays with its own column.
    EXPECT_EQ(Widths()[1], c.taken ? 77 : own[1]);
    EXPECT_EQ(Widths()[0], own[0]);
    EXPECT_EQ(CloseNormally(), 0);
  }
}

TEST_F(DoclistTest, WhileTheListIsActiveTheDrawingToolsAreDisabled) {
  LoggedIn();
  // The ten tools as the frame's commands, then the nine of them that are
  // buttons of the "Palette" toolbar.
  const auto tools_enabled = [this] {
    // Builds one character per tool, '1' for enabled: ten from the frame's command states, a
    // space, then nine from the toolbar's buttons. The button loop starts one id later because the
    // first tool has no button.
    std::string shown;
    for (UINT tool = ID_FIRST_TOOL; tool <= ID_LAST_TOOL; ++tool) shown += Frame().CommandState(tool).enabled ? '1' : '0';
    shown += ' ';
    for (UINT tool = ID_FIRST_TOOL + 1; tool <= ID_LAST_TOOL; ++tool)
      shown += ATC_IsButtonEnabled(Frame().m_hToolSystem, tool) ? '1' : '0';
    return shown;
  };
  ShowEditablePage();
  Activate(app_->m_pFaxView);
  EXPECT_EQ(tools_enabled(), "1111111111 111111111");
  Activate(app_->m_pViewDoclist);
  EXPECT_EQ(tools_enabled(), "0000000000 000000000");
  Activate(app_->m_pFaxView);
  EXPECT_EQ(tools_enabled(), "1111111111 111111111");

  // Empties the record, so that the single request counted below can only come from the message
  // sent here.
  TakeHelpRequests();
  EXPECT_EQ(SendMessage(List().m_hWnd, WM_COMMANDHELP, 0, 0), TRUE);
  const std::vector<HelpRequest> help = TakeHelpRequests();
  ASSERT_EQ(help.size(), 1u);
  EXPECT_EQ(help[0].data, 9550u);
}

TEST_F(DoclistTest, TheFaxDocumentOwnsAnEmptyPageRecordAndFreesWhatItHolds) {
  // The trace settings are in place and reloaded before the login, so that tracing is already on
  // when the fax document is created.
  Setting("Trace", "1");
  Setting("Tracefile", windir_.File("trace.log"));
  TTrace.reload();
  LoggedIn();
  auto* document = dynamic_cast<CFaxDoc*>(app_->m_pFaxView->GetDocument());
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->GetTitle(), "Kein Dokument geladen");
  // The record itself exists from the start, with size 0 x 0 and no pixel data; only its contents
  // come and go with a page.
  ASSERT_NE(document->pBitmap, nullptr);
  EXPECT_EQ(document->pBitmap->Width, 0);
  EXPECT_EQ(document->pBitmap->Height, 0);
  EXPECT_EQ(document->pBitmap->Data, nullptr);
  EXPECT_EQ(document->m_nZoom, 0);
  EXPECT_EQ(document->m_szInitialDir[0], '\0');
  EXPECT_EQ(document->m_szFileName[0], '\0');
  EXPECT_EQ(document->m_hPalette, nullptr);
  // A page the view left behind goes with the document (ASan sees a leak).
  ASSERT_EQ(CreateEmptyBitmap(document->pBitmap, 1728, 2287), 1);
  CloseFaxWindow();
  EXPECT_EQ(CloseNormally(), 0);
  EXPECT_NE(windir_.Read("trace.log").find("CFaxDoc->pBitmap "), std::string::npos);
}

}  // namespace
}  // namespace ztclienttest
