/*
 * Keeps a watch list of documents, one row each with pot text, id and comment, and opens a chosen
 * one in the fax view. The view makes itself known through the app's m_pViewDoclist, by which the
 * list dialog adds rows and the comment dialog changes their text. A row has nothing behind it but
 * its texts, so lookups compare strings and OnOk turns the texts back into a pot and an id.
 * Removing a row takes it off this list only and makes no call to the server.
 */
#include "legacy/client/frame/doclist_view.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/frame/pot_texts.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr int kColumns = 3;
constexpr UINT kColumnTitles[kColumns] = {1372, 1373, 1374};
constexpr DWORD kHelpContext = 9550;

}  // namespace

CViewDoclist::CViewDoclist() : CFormView(IDD_DOCLIST) {
  if (CFaxApp* app = FaxApp()) app->m_pViewDoclist = this;
  OnCommandId(IDC_DOCLIST_OK, [this] { OnOk(); });
  OnCommandId(IDC_DOCLIST_TREE, [this] { OnOk(); }, SFTTREEN_DBLCLK);
  OnCommandId(IDC_DOCLIST_DELETE, [this] { OnDelete(); });
  // Selection changes and single clicks get empty handlers: nothing in this view depends on the
  // selection until a button is pressed.
  OnCommandId(IDC_DOCLIST_TREE, [] {}, SFTTREEN_CHANGED);
  OnCommandId(IDC_DOCLIST_TREE, [] {}, SFTTREEN_CLICKED);
  // The page is not here: the drawing tools have nothing to draw on.
  for (UINT tool = ID_FIRST_TOOL; tool <= ID_LAST_TOOL; ++tool) OnUpdateCommand(tool, [](CCmdUI& ui) { ui.Enable(FALSE); });
}

CViewDoclist::~CViewDoclist() {
  // Cleared only if it still points to this view, so that destroying an old view doesn't
  // unregister a newer one.
  if (CFaxApp* app = FaxApp(); app && app->m_pViewDoclist == this) app->m_pViewDoclist = nullptr;
}

LRESULT CViewDoclist::Tree(UINT msg, WPARAM wparam, LPARAM lparam) const {
  return m_tree.m_hWnd ? SftTree_WndProc(m_tree.m_hWnd, msg, wparam, lparam) : 0;
}

void CViewDoclist::OnInitialUpdate() {
  ZT_TRACE_METHOD("CViewDoclist::OnInitialUpdate");
  // If subclassing fails, the tree keeps no titles or columns from here, and the rest of the setup
  // is skipped.
  if (!m_tree.SubclassWindow(GetDlgItem(IDC_DOCLIST_TREE))) return;
  RECT client{};
  zt::ui::GetClientRect(m_tree.m_hWnd, &client);
  const std::int32_t width = (client.right - client.left) / kColumns;
  SFTTREE_COLUMN columns[kColumns];
  for (SFTTREE_COLUMN& column : columns) column.width = width;
  // Right-aligns the id column.
  columns[1].other[0] = 2;
  Tree(SFTTREE_SETCOLUMNS, kColumns, reinterpret_cast<LPARAM>(columns));
  // Runs after the equal thirds are set, so that the widths it reads replace them.
  m_tree.ReadColumnWidths(m_szKeyPrefix);
  for (int i = 0; i < kColumns; ++i) {
    const std::string title = LoadResourceString(kColumnTitles[i]);
    Tree(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(i));
    Tree(SFTTREE_SETTITLE, 0, reinterpret_cast<LPARAM>(title.c_str()));
  }
  Tree(SFTTREE_SHOWTITLES, 1, 0);
  Tree(SFTTREE_SETBLOCKLOADING, 0, 0);
  if (CFaxApp* app = FaxApp(); app && app->m_listFont) {
    zt::ui::SendMessage(m_tree.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(app->m_listFont), TRUE);
    Tree(SFTTREE_SETFONT, reinterpret_cast<WPARAM>(app->m_listFont), 1);
  }
}

// The tree starts 22 pixels from the left and top and reaches the right edge. At a height of 400
// it ends at 350 and the buttons take 360 to 390, leaving 10 pixels above and below them.
void CViewDoclist::OnSize(int width, int height) {
  struct Placement {
    int id, x, y, cx, cy;
  };
  const Placement placements[] = {
      {IDC_DOCLIST_TREE, 22, 22, width - 22, height - 72},
      {IDC_DOCLIST_OK, 22, height - 40, 70, 30},
      {IDC_DOCLIST_DELETE, 112, height - 40, 70, 30},
  };
  for (const Placement& p : placements)
    if (HWND control = GetDlgItem(p.id)) zt::ui::MoveWindow(control, p.x, p.y, p.cx, p.cy, TRUE);
}

std::string CViewDoclist::Cell(int row, int column) const {
  Tree(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column));
  const LRESULT length = Tree(SFTTREE_GETTEXTLENGTH, static_cast<WPARAM>(row));
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  Tree(SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

LRESULT CViewDoclist::SetCell(int row, int column, const std::string& text) {
  Tree(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column));
  return Tree(SFTTREE_SETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.c_str()));
}

// Pot and id must both match, since the same id can occur in different pots. The comparison is on
// the displayed texts, so callers must build them as AddDocument does, with PotTextOf and
// std::to_string.
int CViewDoclist::FindRow(const std::string& pot, const std::string& id) const {
  const int rows = static_cast<int>(Tree(SFTTREE_GETCOUNT));
  for (int row = 0; row < rows; ++row)
    if (Cell(row, 0) == pot && Cell(row, 1) == id) return row;
  return -1;
}

int CViewDoclist::FindDocument(std::int32_t pot, std::int32_t id) const {
  const std::string pot_text = PotTextOf(pot);
  // A pot without a text can't be on the list, because AddDocument refuses it; -1 is returned
  // without searching.
  return pot_text.empty() ? -1 : FindRow(pot_text, std::to_string(id));
}

void CViewDoclist::AddDocument(const DOCLIST_ENTRY& entry) {
  ZT_TRACE_METHOD("CViewDoclist::AddDocument");
  const std::string pot = PotTextOf(entry.pot);
  const std::string id = std::to_string(entry.id);
  // Adding a document that is already listed does nothing, so its row keeps its place and its old
  // comment; SetDocumentComment is the way to change that.
  if (pot.empty() || FindRow(pot, id) >= 0) return;
  const int row = static_cast<int>(Tree(SFTTREE_ADDROW, 0, reinterpret_cast<LPARAM>(pot.c_str())));
  if (row < 0) return;
  SetCell(row, 1, id);
  // strnlen stops at the end of the field, so a comment that fills it without a terminator isn't
  // read past.
  SetCell(row, 2, std::string(entry.comment, strnlen(entry.comment, sizeof entry.comment)));
}

// A document that isn't listed gives 0 and changes nothing, so the comment dialog can call this
// without asking first. A null comment empties the cell.
LRESULT CViewDoclist::SetDocumentComment(std::int32_t pot, std::int32_t id, const char* comment) {
  ZT_TRACE_METHOD("CViewDoclist::SetDocumentComment");
  const int row = FindDocument(pot, id);
  return row < 0 ? 0 : SetCell(row, 2, comment ? comment : "");
}

LRESULT CViewDoclist::RemoveDocument(const DOCLIST_ENTRY& entry) {
  ZT_TRACE_METHOD("CViewDoclist::RemoveDocument");
  const int row = FindDocument(entry.pot, entry.id);
  return row < 0 ? 0 : Tree(SFTTREE_DELETEROW, static_cast<WPARAM>(row));
}

// A single-selection tree has no selection count to ask for, so a current row counts as one.
int CViewDoclist::CountSelected() const {
  if (m_tree.IsSingleSel()) return Tree(SFTTREE_GETCURRENT) >= 0 ? 1 : 0;
  return static_cast<int>(Tree(SFTTREE_GETSELCOUNT));
}

void CViewDoclist::OnOk() {
  ZT_TRACE_METHOD("CViewDoclist::OnOk");
  // The widths are saved on every OK, even if nothing is selected.
  m_tree.WriteColumnWidths(m_szKeyPrefix);
  const int selected = CountSelected();
  if (selected == 0) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  int row = static_cast<int>(Tree(SFTTREE_GETCURRENT));
  // With multiple selection the current row need not be a selected one, so the first row the tree
  // reports is opened instead and the others are ignored.
  if (!m_tree.IsSingleSel()) {
    std::vector<int> rows(static_cast<size_t>(selected));
    Tree(SFTTREE_GETSELECTED, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
    row = rows.front();
  }
  const std::int32_t pot = PotOfText(Cell(row, 0));
  const long id = std::strtol(Cell(row, 1).c_str(), nullptr, 10);
  // Gives up silently while the flag is set elsewhere. Here it is held only while OnDocNew may
  // create a fax view, and is cleared again before LoadDocument.
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  // Disabled until the load is over, so a second double click can't start another one; each path
  // from here must reach EnableWindow(TRUE).
  EnableWindow(FALSE);
  BeginWaitCursor();
  const std::string comment = Cell(row, 2);
  CFaxApp* app = FaxApp();
  if (app && app->m_pFaxView == nullptr) app->OnDocNew();
  bRPCSemaphore = 0;
  // Checked again because OnDocNew may not have produced a view; then nothing is loaded.
  if (app && app->m_pFaxView) app->m_pFaxView->LoadDocument(static_cast<topftype>(pot), id, comment.c_str());
  EnableWindow(TRUE);
  EndWaitCursor();
  if (app && app->m_pFaxView) app->m_pFaxView->SetFocus();
}

void CViewDoclist::OnDelete() {
  ZT_TRACE_METHOD("CViewDoclist::OnDelete");
  const int selected = CountSelected();
  if (selected == 0) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  // Starts with the current row for single selection; otherwise the list is resized to the
  // selection count and filled by the tree.
  std::vector<int> rows{static_cast<int>(Tree(SFTTREE_GETCURRENT))};
  if (!m_tree.IsSingleSel()) {
    rows.assign(static_cast<size_t>(selected), -1);
    Tree(SFTTREE_GETSELECTED, rows.size(), reinterpret_cast<LPARAM>(rows.data()));
  }
  // From the last to the first, so the indexes still to go stay right.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) Tree(SFTTREE_DELETEROW, static_cast<WPARAM>(*it));
}

LRESULT CViewDoclist::WindowProc(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_MENUSELECT:
      // Returning here keeps the message from the base class.
      return 0;  // no status text
    case WM_COMMANDHELP:
      if (CWinApp* app = AfxGetApp()) app->WinHelp(kHelpContext, HELP_CONTEXT);
      return TRUE;
    default:
      return CFormView::WindowProc(msg, wparam, lparam);
  }
}

}  // namespace zt::client
