/*
 * Fills and drives a tree list whose rows run from the oldest loaded id at the top to the newest
 * at the bottom. InitListeUp and InitListe extend that range at its two ends through LoadBlock,
 * and m_lLowFaxId and m_lHighFaxId hold the outer ids from which the next request starts.
 * Scrolling, clicking, refreshing and searching can each lead into these loaders, and m_bBusy
 * keeps one load from starting inside another. A refused connection ends the dialog in the middle
 * of a handler, which is why several handlers check IsWindow after a load.
 */
#include "legacy/client/frame/doc_list_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_view.h"
#include "legacy/client/frame/merge_dialog.h"
#include "legacy/client/shared/catalog_line.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/group_search_dialog.h"
#include "legacy/client/shared/wildcard_match.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr UINT kNoDocumentChosen = 1266;  // "Kein Dokument ausgewählt"
constexpr UINT kNumberFormat = 1449;      // "Nr. %s"
constexpr UINT kNotFound = 1465;          // "Nicht gefunden!"
constexpr UINT kConnectionRefused = 503;
constexpr UINT kNetworkFailed = 505;
constexpr UINT kInsertPageFailed = 1232;
constexpr UINT kCopyPageFailed = 1224;
constexpr UINT kTooManyPages = 1275;
constexpr DWORD kHelpContext = 1001;
constexpr int kInitialWidth = 100;
constexpr std::size_t kRowLine = 512;  // the search's line, terminator included

// The buttons of normal mode only.
constexpr int kNormalButtons[] = {IDC_LIST_SEND,    IDC_LIST_CANCEL_JOB, IDC_LIST_DELETE,  IDC_LIST_JOURNAL,
                                  IDC_LIST_FORWARD, IDC_LIST_PRINT,      IDC_LIST_READ,    IDC_LIST_DETAILS,
                                  IDC_LIST_COMBINE, IDC_LIST_LOG};
// The buttons that follow the selection.
constexpr int kSelectionButtons[] = {IDC_LIST_OK,   IDC_LIST_DELETE,     IDC_LIST_FORWARD, IDC_LIST_PRINT,
                                     IDC_LIST_READ, IDC_LIST_CANCEL_JOB, IDC_LIST_SEND};

// One printTime call yields both texts and the flag picks one; a text that stays null becomes an
// empty string, so a cell never gets a null pointer.
std::string TimePart(long seconds, bool date) {
  char* date_text = nullptr;
  char* time_text = nullptr;
  printTime(static_cast<time_t>(seconds), ZENTRA::clsGetLanguage(), nullptr, &date_text, &time_text);
  const char* part = date ? date_text : time_text;
  return part ? part : "";
}

}  // namespace

std::string DateText(long seconds) { return TimePart(seconds, true); }
std::string TimeText(long seconds) { return TimePart(seconds, false); }

std::string NumberText(long value) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  return text;
}

// The detour through unsigned short keeps a negative count from being sign-extended: -1 gives
// 65535, not a number of ten or more digits.
std::string PageCountText(short pages) {
  char text[24];
  std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(static_cast<unsigned short>(pages)));
  return text;
}

// The kind is kept by reference and the id and comment pointers are written to when the dialog
// closes, so the caller must keep them all alive until then.
CDocListDialog::CDocListDialog(CWnd* parent, JOURNAL* journal, long* top_faxid, selectiontype selection, long* faxid,
                               char* comment, BOOL page_pick, short insert_after, BOOL paper, const DocListKind& kind)
    : CDialog(static_cast<UINT>(g_nDocListTemplate), parent), m_lBlockSize(ZENTRA::clsGetJournalBlockSize()),
      m_pJournal(journal), m_pTopFaxId(top_faxid), m_Selection(selection), m_pFaxId(faxid), m_pszComment(comment),
      m_bPagePick(page_pick), m_nInsertAfter(insert_after), m_bPaper(paper), m_Kind(kind) {
  m_nIDHelp = kHelpContext;
  OnCommandId(IDC_LIST_OK, [this] { OnSelect(); });
  OnCommandId(IDC_LIST_CANCEL, [this] { OnCancel(); });
  OnCommandId(IDC_LIST_UPDATE, [this] { OnUpdate(); });
  OnCommandId(IDC_LIST_SEARCH, [this] { OnSearch(); });
  OnCommandId(ID_LIST_INIT, [] {});
  OnCommandId(ID_FIND_ITEM, [this] { FindItem(g_szSearchPattern); });
  // A changed selection and a plain click share one handler, so OnClick may run twice for one user
  // action and must stand being repeated.
  OnCommandId(IDC_LIST_TREE, [this] { OnClick(); }, SFTTREEN_CHANGED);
  OnCommandId(IDC_LIST_TREE, [this] { OnClick(); }, SFTTREEN_CLICKED);
  OnCommandId(IDC_LIST_TREE, [this] { OnSelect(); }, SFTTREEN_DBLCLK);
  OnCommandId(IDC_LIST_TREE, [this] { OnScroll(); }, kTreeScrollNotification);
}

CDocListDialog::~CDocListDialog() { FreeSelectedItem(); }

// Yields 0 until the tree is subclassed. RowCount then reports no rows and Cell an empty text, so
// the helpers work without a handle check of their own.
LRESULT CDocListDialog::Tree(UINT msg, WPARAM wparam, LPARAM lparam) const {
  return m_tree.m_hWnd ? SftTree_WndProc(m_tree.m_hWnd, msg, wparam, lparam) : 0;
}

void CDocListDialog::ShowButtons(std::initializer_list<int> ids, BOOL show) {
  for (int id : ids)
    if (CWnd* button = GetDlgItem(id)) button->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// OnInitDialog calls this in normal mode only; a derived list overrides it to show the buttons it
// supports.
void CDocListDialog::ShowModeButtons() {
  for (int id : kNormalButtons) ShowButtons({id}, FALSE);
}

BOOL CDocListDialog::OnInitDialog() {
  ZT_TRACE_METHOD("CDocListDialog::OnInitDialog");
  CDialog::OnInitDialog();
  CenterWindow();
  if (!m_tree.SubclassWindow(GetDlgItem(IDC_LIST_TREE)->m_hWnd)) return TRUE;
  m_tree.m_strKeyPrefix = m_Kind.key_prefix;
  if (CFaxApp* app = FaxApp(); app && app->m_listFont) {
    zt::ui::SendMessage(m_tree.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(app->m_listFont), TRUE);
    Tree(SFTTREE_SETFONT, reinterpret_cast<WPARAM>(app->m_listFont), 1);
  }
  SetWindowText(LoadResourceString(m_Kind.title));
  // Page-pick and paper mode work on the current row alone, so the multiple selection style is
  // taken away before any row exists.
  if (m_bPagePick || m_bPaper)
    SetWindowLongPtr(m_tree.m_hWnd, GWL_STYLE, GetWindowLongPtr(m_tree.m_hWnd, GWL_STYLE) & ~SFTTREES_MULTISELECT);
  ShowButtons({IDC_LIST_NO_PAPER}, m_bPaper);
  if (m_bPagePick || m_bPaper) {
    for (int id : kNormalButtons) ShowButtons({id}, FALSE);
  } else {
    ShowModeButtons();
  }

  SFTTREE_COLUMN columns[kListColumns];
  for (int i = 0; i < kListColumns; ++i) {
    columns[i].width = kInitialWidth;
    columns[i].other[0] = m_Kind.alignment[static_cast<size_t>(i)];
  }
  // The columns are set with a provisional width first, then with equal shares of the client area:
  // 840 pixels give 120 for each of the seven. ReadColumnWidths has to come after both, or the
  // equal shares would overwrite the widths it sets.
  Tree(SFTTREE_SETCOLUMNS, kListColumns, reinterpret_cast<LPARAM>(columns));
  RECT client{};
  zt::ui::GetClientRect(m_tree.m_hWnd, &client);
  for (SFTTREE_COLUMN& column : columns) column.width = (client.right - client.left) / kListColumns;
  Tree(SFTTREE_SETCOLUMNS, kListColumns, reinterpret_cast<LPARAM>(columns));
  m_tree.ReadColumnWidths(m_Kind.key_prefix);
  for (int i = 0; i < kListColumns; ++i) {
    const std::string heading = LoadResourceString(m_Kind.headings[static_cast<size_t>(i)]);
    Tree(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(i));
    Tree(SFTTREE_SETTITLE, 0, reinterpret_cast<LPARAM>(heading.c_str()));
  }
  Tree(SFTTREE_SHOWTITLES, 1, 0);
  Tree(SFTTREE_SETBLOCKLOADING, 0, 0);

  // The newest block first, loaded as the older block before the largest id.
  m_lLowFaxId = 2147483647;
  const BOOL loaded = InitListeUp(FALSE);
  // A refusal may already have destroyed the window. After any other failure the dialog goes on
  // with an empty list.
  if (!loaded && !IsWindow(m_hWnd)) return FALSE;
  // The first block was requested from the top of the id range downwards, so nothing newer is left
  // to fetch until OnUpdate clears the flag.
  m_bNewestEnd = TRUE;
  const int rows = RowCount();
  if (rows > 0) {
    m_lHighFaxId = CellNumber(rows - 1, kColumnFaxId);
    Tree(SFTTREE_SETTOP, static_cast<WPARAM>(rows - 1));
  }
  ShowNoSelection();
  if (rows > 0) {
    // A single-selection tree marks its row through SETCURRENT and a multiple-selection one
    // through SELECT; the same split recurs wherever a row is selected.
    const bool single = m_tree.IsSingleSel() != FALSE;
    if (single) Tree(SFTTREE_SETCURRENT, static_cast<WPARAM>(rows - 1));
    else Tree(SFTTREE_SELECT, 1, rows - 1);
    OnClick();
    if (single) Tree(SFTTREE_SETCURRENT, static_cast<WPARAM>(rows - 1));
    else Tree(SFTTREE_SELECT, 1, rows - 1);
    m_tree.SetFocus();
    // Posted rather than sent, so the End key is handled only after this function has returned.
    // The FALSE below leaves the focus on the tree.
    m_tree.PostMessage(WM_KEYDOWN, VK_END, 0);
    m_tree.PostMessage(WM_KEYUP, VK_END, 0);
  }
  return FALSE;
}

// The old list pointer is dropped first, so a failed load can't leave the previous block to be
// inserted twice. On success the kind's member pointer selects the getter for this pot's list.
long CDocListDialog::LoadBlock(long start, long count) {
  m_pLastList = nullptr;
  if (!m_pJournal) return ztlegacy::kNoConnection;
  const long result = m_pJournal->loadDocPtrList(m_Kind.pot, m_Selection, start, count);
  if (result == ztlegacy::kOk) m_pLastList = (m_pJournal->*m_Kind.list)();
  return result;
}

// Takes over the cleanup of both loaders: it clears m_bBusy and balances their BeginWaitCursor, so
// they must return its result at once and not end the cursor again.
BOOL CDocListDialog::LoadFailed(long result) {
  m_pLastList = nullptr;
  m_bBusy = FALSE;
  if (result == ztlegacy::kRefused) {
    AfxMessageBox(kConnectionRefused, MB_OK);
    EndDialog(IDC_LIST_CANCEL);
    EndWaitCursor();
    PostQuitMessage(1);
    return FALSE;
  }
  AfxMessageBox(kNetworkFailed, MB_OK);
  EndWaitCursor();
  return FALSE;
}

BOOL CDocListDialog::InitListeUp(BOOL all) {
  ZT_TRACE_METHOD("CDocListDialog::InitListeUp");
  // A scroll or click handled while a load is under way is turned away here; a second load would
  // work with row numbers and end ids that are still changing.
  if (m_bBusy) return FALSE;
  m_bBusy = TRUE;
  do {
    // Having nothing older is no failure: the loop ends and the function still returns TRUE.
    if (m_bOldestEnd) break;
    BeginWaitCursor();
    // The negative count asks for ids downwards. With a lowest id of 1200 and a block size of 50
    // the call is LoadBlock(1199, -50).
    const long result = LoadBlock(m_lLowFaxId - 1, -m_lBlockSize);
    if (result != ztlegacy::kOk) {
      // A failed load also counts as the end, otherwise every further scroll at the top would
      // repeat the call and its message.
      m_bOldestEnd = TRUE;
      return LoadFailed(result);
    }
    const long count = m_pLastList ? m_pLastList->getSize() : 0;
    if (count == 0) {
      m_bOldestEnd = TRUE;
      EndWaitCursor();
      break;
    }
    // The block's records take positions 0 to count - 1, pushing the existing rows down: after 50
    // records the former row 0 is row 50. The records must come in ascending order, because the
    // next line takes row 0 as the lowest id.
    for (long i = 0; i < count; ++i) InsertItem((*m_pLastList)[i], static_cast<int>(i));
    m_lLowFaxId = CellNumber(0, kColumnFaxId);
    m_lLoadedRows += count;
    EndWaitCursor();
  } while (all);
  m_bBusy = FALSE;
  return TRUE;
}

BOOL CDocListDialog::InitListe(BOOL all) {
  ZT_TRACE_METHOD("CDocListDialog::InitListe");
  if (m_bNewestEnd || m_bBusy) return FALSE;
  m_bBusy = TRUE;
  do {
    BeginWaitCursor();
    const long result = LoadBlock(m_lHighFaxId + 1, m_lBlockSize);
    if (result != ztlegacy::kOk) {
      m_bNewestEnd = TRUE;
      return LoadFailed(result);
    }
    const long count = m_pLastList ? m_pLastList->getSize() : 0;
    for (long i = 0; i < count; ++i) InsertItem((*m_pLastList)[i], -1);
    if (count > 0) m_lHighFaxId = CellNumber(RowCount() - 1, kColumnFaxId);
    m_lLoadedRows += count;
    // A block that isn't full marks the newest end, say 12 records of 50 requested. The older
    // direction stops only at an empty block.
    if (count < m_lBlockSize) m_bNewestEnd = TRUE;
    EndWaitCursor();
  } while (all && !m_bNewestEnd);
  m_bBusy = FALSE;
  return TRUE;
}

// A negative position appends, any other inserts there. The first text creates the row and the
// other six are set one by one, each after making its column the current one.
void CDocListDialog::InsertItem(const void* record, int position) {
  const std::array<std::string, kListColumns> texts = m_Kind.row(record);
  const int row = position < 0
                      ? static_cast<int>(Tree(SFTTREE_ADDROW, 0, reinterpret_cast<LPARAM>(texts[0].c_str())))
                      : static_cast<int>(Tree(SFTTREE_INSERTROW, static_cast<WPARAM>(position),
                                              reinterpret_cast<LPARAM>(texts[0].c_str())));
  if (row < 0) return;
  for (int column = 1; column < kListColumns; ++column) {
    Tree(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column));
    Tree(SFTTREE_SETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(texts[static_cast<size_t>(column)].c_str()));
  }
}

void CDocListDialog::DeleteRow(int row) { Tree(SFTTREE_DELETEROW, static_cast<WPARAM>(row)); }

// Changes the tree's current column as a side effect, so a caller can't rely on the column it set
// before. A text over the limit comes back empty, not cut, which lets callers copy the result into
// buffers of limit + 1 characters.
std::string CDocListDialog::Cell(int row, int column, std::size_t limit) const {
  Tree(SFTTREE_SETCURRENTCOLUMN, static_cast<WPARAM>(column));
  const LRESULT length = Tree(SFTTREE_GETTEXTLENGTH, static_cast<WPARAM>(row));
  if (length <= 0 || static_cast<std::size_t>(length) > limit) return "";
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  Tree(SFTTREE_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

// An empty, overlong or non-numeric cell gives 0.
long CDocListDialog::CellNumber(int row, int column, std::size_t limit) const {
  return std::strtol(Cell(row, column, limit).c_str(), nullptr, 10);
}

// An empty list gives 0, which OnScroll can't mistake for the low end, since m_lLowFaxId then
// still has its starting value 2147483647.
long CDocListDialog::GetTopFaxid() const {
  const int top = static_cast<int>(Tree(SFTTREE_GETTOP));
  return top < 0 ? 0 : CellNumber(top, kColumnFaxId);
}

int CDocListDialog::SelectionCount() const {
  const int current = static_cast<int>(Tree(SFTTREE_GETCURRENT));
  if (m_bPagePick || m_bPaper || m_tree.IsSingleSel()) return current >= 0 ? 1 : 0;
  return static_cast<int>(Tree(SFTTREE_GETSELCOUNT));
}

std::vector<int> CDocListDialog::SelectedRows() const { return m_tree.SelectedRows(); }

void CDocListDialog::DeselectAll() { m_tree.DeselectAll(); }

void CDocListDialog::ShowNoSelection() {
  SetDlgItemText(IDC_LIST_STATUS1, LoadResourceString(kNoDocumentChosen));
  SetDlgItemText(IDC_LIST_STATUS2, "");
  EnableButtons(FALSE);
}

void CDocListDialog::EnableButtons(BOOL enable) {
  const int count = SelectionCount();
  auto enable_button = [this](int id, bool on) {
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(on ? TRUE : FALSE);
  };
  // Combining needs at least two documents and the log exactly one, so these two follow the count
  // whatever the argument says.
  enable_button(IDC_LIST_COMBINE, count >= 2);
  enable_button(IDC_LIST_LOG, count == 1);
  for (int id : kSelectionButtons) enable_button(id, enable != FALSE);
}

// New rows on top shift all the others, so the top index moves by the same amount: with row 3 on
// top and 50 rows added, row 53 becomes the top and the user sees the same documents.
void CDocListDialog::LoadOlderKeepingView() {
  const int rows = RowCount();
  const int top = static_cast<int>(Tree(SFTTREE_GETTOP));
  InitListeUp(FALSE);
  const int added = RowCount() - rows;
  if (added > 0 && IsWindow(m_hWnd)) Tree(SFTTREE_SETTOP, static_cast<WPARAM>(top + added));
}

void CDocListDialog::OnScroll() {
  if (GetTopFaxid() == m_lLowFaxId) {
    LoadOlderKeepingView();
    return;
  }
  RECT last{};
  const int rows = RowCount();
  // A result of 0 for the last row's rectangle is taken as the sign that the bottom has been
  // scrolled into view, and the next newer block is fetched.
  if (rows > 0 && Tree(SFTTREE_GETROWRECT, static_cast<WPARAM>(rows - 1), reinterpret_cast<LPARAM>(&last)) == 0)
    InitListe(FALSE);
}

void CDocListDialog::OnClick() {
  const int count = SelectionCount();
  if (count == 0) {
    ShowNoSelection();
    return;
  }
  EnableButtons(TRUE);
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  // Id and comment are read before any load, because an older block inserted on top would make
  // rows[0] point to a different document.
  const std::string id_text = Cell(rows[0], kColumnFaxId);
  const std::string comment = Cell(rows[0], kColumnComment);
  const long id = std::strtol(id_text.c_str(), nullptr, 10);
  if (!m_bNewestEnd && id == m_lHighFaxId) InitListe(FALSE);
  if (!m_bOldestEnd && id == m_lLowFaxId) LoadOlderKeepingView();
  if (!IsWindow(m_hWnd)) return;
  SetDlgItemText(IDC_LIST_STATUS1, CatalogLine(LoadResourceString(kNumberFormat), {id_text}));
  SetDlgItemText(IDC_LIST_STATUS2, comment);
}

void CDocListDialog::OnUpdate() {
  ZT_TRACE_METHOD("CDocListDialog::OnUpdate");
  const int top = static_cast<int>(Tree(SFTTREE_GETTOP));
  const std::vector<int> remembered = SelectedRows();
  // Read before the rows go: fewer rows below may scroll the list.
  const long top_faxid = GetTopFaxid();
  int deleted = 0;
  // Drops the rows below the top one, from the bottom up so that the remaining indexes hold. With
  // 60 rows and row 40 on top, rows 59 to 41 go, 19 in all.
  for (int row = RowCount() - 1; top >= 0 && row > top; --row, ++deleted) DeleteRow(row);
  if (deleted > 0) {
    m_bNewestEnd = FALSE;
    m_lLoadedRows -= deleted;
  }
  // The top row is now the last one, so its id becomes the upper bound and InitListe fetches again
  // what followed it.
  if (top >= 0) m_lHighFaxId = top_faxid;
  InitListe(FALSE);
  if (!IsWindow(m_hWnd)) return;
  if (top >= 0) Tree(SFTTREE_SETTOP, static_cast<WPARAM>(top));
  for (int row : remembered) {
    if (m_tree.IsSingleSel()) Tree(SFTTREE_SETCURRENT, static_cast<WPARAM>(row));
    else Tree(SFTTREE_SELECT, 1, row);
  }
}

void CDocListDialog::OnSearch() {
  // Only the modal search dialog is run here; the search itself starts when ID_FIND_ITEM arrives
  // and FindItem gets g_szSearchPattern.
  CDialogGroupSearch search(this, kSearchDocuments);
  search.DoModal();
}

BOOL CDocListDialog::FindItem(const char* pattern) {
  ZT_TRACE_METHOD("CDocListDialog::FindItem");
  if (!m_bPagePick && !m_bPaper) DeselectAll();
  // Both ends are loaded completely before the search, so it covers the whole pot and no later
  // block can shift the row numbers during it.
  InitListe(TRUE);
  InitListeUp(TRUE);
  if (!IsWindow(m_hWnd)) return FALSE;
  const int rows = RowCount();
  if (rows == 0) {
    AfxMessageBox(kNotFound, MB_OK);
    return FALSE;
  }
  // The search starts after the last hit: -1 leads to row 0, and with 50 rows a hit in row 49
  // leads back to row 0. Each row is tried once, the last hit at the very end.
  int row = m_lLastFound + 1 > rows - 1 ? 0 : static_cast<int>(m_lLastFound + 1);
  for (int tried = 0; tried < rows; ++tried, row = row + 1 < rows ? row + 1 : 0) {
    // Seven columns of up to 79 characters do not fit: the line is cut.
    std::string line;
    // Seven cells of 79 characters with a space each would make 560, while the line holds 511;
    // text beyond that can't be matched.
    for (int column = 0; column < kListColumns && line.size() < kRowLine - 1; ++column)
      line += Cell(row, column) + " ";
    if (line.size() > kRowLine - 1) line.resize(kRowLine - 1);
    if (WildcardMatch(line.c_str(), pattern) < 0) continue;
    m_lLastFound = row;
    if (m_tree.IsSingleSel()) Tree(SFTTREE_SETCURRENT, static_cast<WPARAM>(row));
    else Tree(SFTTREE_SELECT, 1, row);
    Tree(SFTTREE_SETTOP, static_cast<WPARAM>(row));
    // The status lines and buttons follow the hit as they follow a click.
    OnClick();
    return TRUE;
  }
  AfxMessageBox(kNotFound, MB_OK);
  return FALSE;
}

// At most 31 characters and a terminator go into the caller's buffer; a null buffer means the
// caller doesn't want the comment.
void CDocListDialog::CopyComment(const std::string& comment) {
  if (!m_pszComment) return;
  const std::size_t length = std::min(comment.size(), kCommentBuffer - 1);
  std::memcpy(m_pszComment, comment.data(), length);
  m_pszComment[length] = '\0';
}

void CDocListDialog::OnCloseList() {
  m_tree.WriteColumnWidths(m_Kind.key_prefix);
  if (m_pTopFaxId) *m_pTopFaxId = GetTopFaxid();
}

void CDocListDialog::OnCancel() {
  // Closing is ignored during a load, which would otherwise go on inserting rows into a dialog
  // that has been ended.
  if (m_bBusy) return;
  OnCloseList();
  EndDialog(IDC_LIST_CANCEL);
}

void CDocListDialog::OnSelect() {
  ZT_TRACE_METHOD("CDocListDialog::OnSelect");
  if (m_bBusy) return;
  if (m_bPagePick) {
    InsertPages();
    return;
  }
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  if (!m_bPaper) {
    // Every chosen document goes on the watch list (it keeps each once).
    CFaxApp* app = FaxApp();
    // Goes from the bottom row to the top, so newer documents are added to the watch list first.
    for (auto row = rows.rbegin(); app && app->m_pViewDoclist && row != rows.rend(); ++row) {
      DOCLIST_ENTRY entry{static_cast<std::int32_t>(m_Kind.pot), static_cast<std::int32_t>(CellNumber(*row, kColumnFaxId)), {}};
      // The limit leaves room for the terminator in the zeroed entry, so the copy always ends in a
      // null character; a longer comment arrives as an empty text.
      const std::string comment = Cell(*row, kColumnComment, sizeof entry.comment - 1);
      std::memcpy(entry.comment, comment.data(), comment.size());
      app->m_pViewDoclist->AddDocument(entry);
    }
  }
  // With several rows chosen the caller gets the topmost one, the lowest id among them.
  if (m_pFaxId) *m_pFaxId = CellNumber(rows[0], kColumnFaxId);
  CopyComment(Cell(rows[0], kColumnComment));
  OnCloseList();
  EndDialog(IDC_LIST_OK);
}

void CDocListDialog::InsertPages() {
  const int row = static_cast<int>(Tree(SFTTREE_GETCURRENT));
  if (row < 0) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  m_lLastFound = row;
  BeginWaitCursor();
  const long faxid = CellNumber(row, kColumnFaxId);
  const std::string comment = Cell(row, kColumnComment);
  const long pages = CellNumber(row, kColumnPages);
  short first = 0;
  short last = 0;
  CDialogMerge merge(this, faxid, comment.c_str(), pages, &first, &last);
  const INT_PTR chosen = merge.DoModal();
  EndWaitCursor();
  if (chosen != IDC_MERGE_OK) return;
  // Checked before anything is inserted: pages 3 to 7 are 5 pages and are refused if only 4 still
  // fit.
  if (last - first + 1 > m_lPageRoom) {
    AfxMessageBox(kTooManyPages, MB_OK);
    return;
  }
  BeginWaitCursor();
  short target = static_cast<short>(m_nInsertAfter + 1);
  // Source and target advance together: inserting pages 3 to 5 after page 2 fills targets 3, 4 and
  // 5. Each target is first created as an empty page, then copied over.
  for (short page = first; page <= last && m_pJournal; ++page, ++target) {
    if (m_pJournal->insertDocPage(kWorkingCopy, target) != ztlegacy::kOk) {
      AfxMessageBox(kInsertPageFailed, MB_OK);
      break;
    }
    if (m_pJournal->copyDocPage(m_Kind.pot, faxid, page, kWorkingCopy, target) != ztlegacy::kOk) {
      // The empty page would be saved into the document with the others.
      if (const long removed = m_pJournal->delPoolPage(kWorkingCopy, target); removed != ztlegacy::kOk)
        TTrace.tracePrintf(__FILE__, __LINE__, "CDocListDialog::InsertPages", T_TRACE::kWarning,
                           "empty page %d of the working copy not removed: %ld", target, removed);
      AfxMessageBox(kCopyPageFailed, MB_OK);
      break;
    }
  }
  EndWaitCursor();
  // Also reached after a failed page: the pages copied before it stay in the working copy and the
  // dialog still ends with IDC_LIST_OK.
  OnCloseList();
  EndDialog(IDC_LIST_OK);
}

// The snapshot holds row numbers, so it fits the list only until rows are inserted or deleted. Any
// earlier snapshot is dropped first, even when nothing is selected now.
BOOL CDocListDialog::GetSelectedItems() {
  FreeSelectedItem();
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return FALSE;
  for (int row : rows) {
    m_FaxIds.push_back(CellNumber(row, kColumnFaxId));
    m_PageCounts.push_back(CellNumber(row, kColumnPages));
    m_Rows.push_back(row);
    std::array<char, 31> comment{};
    // The limit of 30 and the zeroed array of 31 keep every comment terminated.
    const std::string text = Cell(row, kColumnComment, kSnapshotLimit);
    std::memcpy(comment.data(), text.data(), text.size());
    m_Comments.push_back(comment);
  }
  // End marks let a reader walk these three lists without a count; m_Comments gets none and is one
  // shorter.
  m_FaxIds.push_back(0);
  m_PageCounts.push_back(0);
  m_Rows.push_back(-1);
  return TRUE;
}

void CDocListDialog::FreeSelectedItem() {
  m_FaxIds.clear();
  m_PageCounts.clear();
  m_Rows.clear();
  m_Comments.clear();
}

}  // namespace zt::client
