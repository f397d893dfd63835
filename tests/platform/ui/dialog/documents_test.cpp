// The multiple-document frame: two templates, their documents with child
// frames and views, menus that follow the active child, routing through
// view and document, tiling, a form view's resize handler, and the order of
// a child's messages, a form view's buttons and its first size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/program.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/testing/child_windows.h"
#include "platform/ui/dialog/testing/dialog_input.h"
#include "tests/platform/ui/dialog/mdi_frame_test.h"

namespace zt::ui {
namespace {

using Log = std::vector<std::string>;
// Points at the running test's log, so the window classes below can record events without knowing
// the fixture. It is null outside SetUp and TearDown, and Note then drops the line.
Log* g_log = nullptr;
void Note(const std::string& line) {
  if (g_log) g_log->push_back(line);
}

class CFaxDoc : public CDocument {};
class CFaxView : public CView {
 public:
  // The view handles command 200 itself while CFaxDoc has no handler, so a logged "fax view saves"
  // shows that the view was asked.
  CFaxView() { OnCommandId(200, [] { Note("fax view saves"); }, 0); }
  void OnInitialUpdate() override { Note("fax view initial update of " + GetDocument()->GetTitle()); }
};

// Handles the same command 200 as CFaxView, but in the document. CListView has no handler for it,
// so the command has to pass through the view to get here.
class CListDoc : public CDocument {
 public:
  CListDoc() { OnCommandId(200, [] { Note("list document saves"); }, 0); }
  BOOL OnNewDocument() override {
    Note("new list document");
    return TRUE;
  }
};
class CListView : public CFormView {
 public:
  CListView() : CFormView(140) {
    OnCommandId(1402, [] { Note("list view removes"); });
  }
  void OnSize(int width, int height) override {
    (void)height;
    // Only the width is kept, because the tiling test compares widths alone.
    last_width = width;
  }
  // Starts at 0, so any larger value proves that OnSize ran.
  int last_width = 0;
};

// A view without a save handler that shows its page in the status bar.
class CPageView : public CView {
 public:
  void OnInitialUpdate() override {
    // Runs while the document is being opened, so a status bar must exist before that for the text
    // to show. The cast yields null for a main window that is no CFrameWnd, and the text is then
    // skipped.
    if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetApp()->m_pMainWnd)) main->SetMessageText("Seite 1 von 3");
  }
};

// Logs the stages of a child's life. The close and destroy overrides note their line before
// calling the base, so the log keeps the order in which the messages arrive even if the base sends
// the next one from inside its handler.
class CChildFrame : public CMDIChildWnd {
 protected:
  int OnCreate() override {
    Note("child create");
    return 0;
  }
  void OnClose() override {
    Note("child close");
    CMDIChildWnd::OnClose();
  }
  void OnDestroy() override {
    Note("child destroy");
    CMDIChildWnd::OnDestroy();
  }
  LRESULT WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) override {
    // WM_NCDESTROY is the last message a window gets. It is noted before the base sees it, so
    // nothing here depends on the object once the base is done with it.
    if (msg == WM_NCDESTROY) Note("child ncdestroy");
    return CMDIChildWnd::WindowProc(msg, wparam, lparam);
  }
};

class DocumentsTest : public testing::MdiFrameTest {
 protected:
  void SetUp() override {
    // Set before the base builds its windows and cleared only after the base has torn down, so
    // messages sent during either still find a live log.
    g_log = &log;
    testing::MdiFrameTest::SetUp();
  }
  void TearDown() override {
    testing::MdiFrameTest::TearDown();
    g_log = nullptr;
  }
  // Takes the text before the first colon of each line of the dump and adds a space, so lines
  // starting "&Datei:" and "&Fenster:" give "&Datei &Fenster ". Each line must end in a newline: a
  // failed find returns npos, and npos + 1 wraps to 0, which would start the loop over.
  std::string MenuTitles() {
    std::string titles;
    std::string dump = frame.DumpMenu();
    for (size_t at = 0; at < dump.size();) {
      const size_t colon = dump.find(':', at);
      titles += dump.substr(at, colon - at) + " ";
      at = dump.find('\n', at) + 1;
    }
    return titles;
  }
  Log log;
  CMultiDocTemplate fax{150, [] { return std::make_unique<CFaxDoc>(); }, [] { return std::make_unique<CChildFrame>(); },
                        [] { return std::make_unique<CFaxView>(); }};
  CMultiDocTemplate list{152, [] { return std::make_unique<CListDoc>(); },
                         [] { return std::make_unique<CChildFrame>(); }, [] { return std::make_unique<CListView>(); }};
};

TEST_F(DocumentsTest, NewDocumentsGetTitlesAndTheFramesMenuFollowsTheActiveChild) {
  EXPECT_EQ(MenuTitles(), "&Datei ") << "the frame's own menu without a child";
  CDocument* list_doc = list.OpenDocumentFile(nullptr);
  CDocument* fax_doc = fax.OpenDocumentFile(nullptr);
  ASSERT_NE(list_doc, nullptr);
  ASSERT_NE(fax_doc, nullptr);
  EXPECT_EQ(list_doc->GetTitle(), "Merkliste1");
  EXPECT_EQ(fax_doc->GetTitle(), "FaxView1");
  EXPECT_EQ(fax.GetDocString(1), "FaxView");
  // For each document the child frame is created first, then the document is set up, then the view
  // gets its initial update. The list adds two lines and the fax two, since CListView logs no
  // update and CFaxDoc no creation.
  EXPECT_EQ(log, (Log{"child create", "new list document", "child create", "fax view initial update of FaxView1"}));
  ASSERT_NE(frame.MDIGetActive(), nullptr);
  EXPECT_EQ(frame.MDIGetActive()->GetActiveView()->GetDocument(), fax_doc) << "the one opened last is active";
  EXPECT_EQ(WindowText(frame.MDIGetActive()->m_hWnd), "FaxView1");
  EXPECT_EQ(MenuTitles(), "&Datei &Fenster ");
  // Children() keeps the order of opening, so front is the list and back the fax; the other tests
  // rely on this too.
  CMDIChildWnd* list_child = frame.Children().front();
  list_child->MDIActivate();
  EXPECT_EQ(MenuTitles(), "&Liste &Fenster ");
  fax_doc->SetTitle("Fax 4711");
  EXPECT_EQ(WindowText(frame.Children().back()->m_hWnd), "Fax 4711");
}

// A child shows its template's icon; one whose template has none shows the
// stock program icon, as the frame has none either.
TEST_F(DocumentsTest, AChildShowsItsTemplatesIconElseTheProgramIcon) {
  fax.OpenDocumentFile(nullptr);
  list.OpenDocumentFile(nullptr);
  HWND fax_child = frame.Children().front()->m_hWnd;
  HWND list_child = frame.Children().back()->m_hWnd;
  EXPECT_TRUE(testing::ShowsIcon(fax_child, LoadIcon(AfxGetResourceHandle(), 150)));
  EXPECT_FALSE(testing::ShowsIcon(list_child, LoadIcon(AfxGetResourceHandle(), 150)));
  EXPECT_TRUE(testing::ShowsIcon(list_child, LoadIcon(nullptr, IDI_APPLICATION)));
}

// A program lays out its children while a modal dialog (its login) keeps
// the frame disabled: the child activated last is the one shown active and
// the one whose menu the frame has, then and once the dialog is gone.
TEST_F(DocumentsTest, AChildActivatedWhileTheFrameIsDisabledIsShownActiveWithItsMenu) {
  list.OpenDocumentFile(nullptr);
  fax.OpenDocumentFile(nullptr);
  CMDIChildWnd* list_child = frame.Children().front();
  CMDIChildWnd* fax_child = frame.Children().back();
  ASSERT_TRUE(testing::ShowsActive(fax_child->m_hWnd));
  frame.EnableWindow(FALSE);
  // The fax child is already active here; activating it and then the list checks that the last
  // call wins.
  fax_child->MDIActivate();
  list_child->MDIActivate();
  EXPECT_EQ(frame.MDIGetActive(), list_child);
  EXPECT_EQ(MenuTitles(), "&Liste &Fenster ");
  // The dialog gone: shown at once, not only once the focus moves.
  frame.EnableWindow(TRUE);
  // Checked before any pending message is processed, so the active look must already be right when
  // EnableWindow returns.
  EXPECT_TRUE(testing::ShowsActive(list_child->m_hWnd));
  EXPECT_FALSE(testing::ShowsActive(fax_child->m_hWnd));
  ProcessPendingMessages();
  EXPECT_EQ(frame.MDIGetActive(), list_child);
  EXPECT_TRUE(testing::ShowsActive(list_child->m_hWnd));
  EXPECT_EQ(MenuTitles(), "&Liste &Fenster ");
  // A click onto the other child makes it the active one, menu and all.
  testing::ClickWindow(fax_child->GetActiveView()->m_hWnd);
  EXPECT_EQ(frame.MDIGetActive(), fax_child);
  EXPECT_TRUE(testing::ShowsActive(fax_child->m_hWnd));
  EXPECT_EQ(MenuTitles(), "&Datei &Fenster ");
}

TEST_F(DocumentsTest, CtrlSGoesToTheViewOrItsDocumentAndTilingPutsChildrenSideBySide) {
  list.OpenDocumentFile(nullptr);
  fax.OpenDocumentFile(nullptr);
  // Drops the lines from opening the documents, leaving only what the key presses cause.
  log.clear();
  testing::PressKeyIn(frame.m_hWnd, 'S', 2);
  frame.Children().front()->MDIActivate();
  testing::PressKeyIn(frame.m_hWnd, 'S', 2);
  EXPECT_EQ(log, (Log{"fax view saves", "list document saves"}));
  auto* list_view = dynamic_cast<CListView*>(frame.Children().front()->GetActiveView());
  ASSERT_NE(list_view, nullptr);
  EXPECT_NE(list_view->GetDlgItem(1401), nullptr) << "the form's controls from its template";
  frame.RouteCommand(ID_WINDOW_TILE_VERT);
  // Lets outstanding size messages arrive before the rectangles and the view's width are read.
  ProcessPendingMessages();
  const RECT left = frame.ChildRect(frame.Children().front());
  const RECT right = frame.ChildRect(frame.Children().back());
  EXPECT_EQ(left.top, right.top);
  EXPECT_EQ(left.bottom, right.bottom);
  EXPECT_LE(left.right, right.left) << "side by side";
  EXPECT_EQ(left.left, 0);
  EXPECT_GT(list_view->last_width, 0) << "the form view heard its new size";
  // The right side spans both children: with two children 400 wide it is 800, so a view still as
  // wide as the whole area would fail.
  EXPECT_LT(list_view->last_width, right.right - left.left);
}

TEST_F(DocumentsTest, ASaveNeitherViewNorDocumentHandlesReachesTheFrameAndAViewSetsTheStatusText) {
  // Must come before the document is opened, as CPageView writes its text during the initial
  // update.
  frame.CreateStatusBar({ID_SEPARATOR, ID_INDICATOR_CAPS});
  frame.OnCommandId(200, [] { Note("frame saves"); });
  // Plain document and child classes, so nothing before the frame handles command 200 and nothing
  // logs a creation.
  CMultiDocTemplate pages{150, [] { return std::make_unique<CDocument>(); },
                          [] { return std::make_unique<CMDIChildWnd>(); }, [] { return std::make_unique<CPageView>(); }};
  ASSERT_NE(pages.OpenDocumentFile(nullptr), nullptr);
  EXPECT_EQ(frame.GetPaneText(0), "Seite 1 von 3");
  log.clear();
  testing::PressKeyIn(frame.m_hWnd, 'S', 2);
  fax.OpenDocumentFile(nullptr);
  testing::PressKeyIn(frame.m_hWnd, 'S', 2);
  // With the fax child active the same key stops at its view, so the frame's handler runs only
  // once.
  EXPECT_EQ(log, (Log{"frame saves", "child create", "fax view initial update of FaxView1", "fax view saves"}));
}

TEST_F(DocumentsTest, ClosingAChildGoesThroughItsMessagesInOrderAndActivatesTheOther) {
  list.OpenDocumentFile(nullptr);
  fax.OpenDocumentFile(nullptr);
  log.clear();
  // The fax child was opened last and is therefore the active one being closed.
  testing::CloseWindowBox(frame.MDIGetActive()->m_hWnd);
  EXPECT_EQ(log, (Log{"child close", "child destroy", "child ncdestroy"}));
  ASSERT_EQ(frame.Children().size(), 1u);
  EXPECT_TRUE(fax.Documents().empty());
  EXPECT_EQ(list.Documents().size(), 1u);
  EXPECT_EQ(frame.MDIGetActive(), frame.Children().front());
  EXPECT_EQ(MenuTitles(), "&Liste &Fenster ");
}

TEST_F(DocumentsTest, AFormViewHandlesItsControlsAndStartsAtItsTemplatesSize) {
  list.OpenDocumentFile(nullptr);
  ProcessPendingMessages();
  auto* list_view = dynamic_cast<CListView*>(frame.Children().front()->GetActiveView());
  ASSERT_NE(list_view, nullptr);
  log.clear();
  testing::ClickWindow(list_view->GetDlgItem(1402));
  EXPECT_EQ(log, (Log{"list view removes"})) << "the button's command reaches the view";
  RECT form{}, view{};
  // The button's parent is the window made from the form's template, so its size is the size the
  // view's client area has to match.
  GetWindowRect(GetParent(list_view->GetDlgItem(1402)), &form);
  list_view->GetClientRect(&view);
  EXPECT_EQ(view.right - view.left, form.right - form.left);
  EXPECT_EQ(view.bottom - view.top, form.bottom - form.top);
  // Rules out a match between two empty rectangles, which the equalities above would accept.
  EXPECT_GT(view.bottom - view.top, 0);
}

}  // namespace
}  // namespace zt::ui
