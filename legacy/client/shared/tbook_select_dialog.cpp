/*
 * Shows the telebooks in a list and lets the user open, create or delete one, reading the list
 * again after the entries window or a delete that reports no error. Row i stands for record i of
 * the last load, so m_nSel serves both as row and as record index. The records belong to
 * m_Telebook and go with its next load, so whatever must outlast that is copied first. After a
 * failed load the rows have no records, and TbookOfRow tries to get them back at the next use.
 */
#include "legacy/client/shared/tbook_select_dialog.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/telefon_select_dialog.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/controls/tree_list.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kHelpTopic = 1950;
constexpr UINT kNoMemory = 1271;        // "Nicht genug Speicher"
constexpr UINT kNothingChosen = 1273;   // "Nichts ausgewählt!"
constexpr UINT kCannotRun = 1311;       // "Kann Dialog nicht erzeugen!"
constexpr UINT kReallyDelete = 488;     // "Wirklich löschen?\nRückgängig nicht möglich!"
constexpr UINT kNoRight = 491;          // "Aktion nicht möglich!\n Sie haben keine Berechtigung!"
constexpr UINT kDeleteFailed = 1287;
constexpr UINT kListFailed = 1293;
const std::vector<UINT> kTitles = {1364, 1365, 1366, 1367};

}  // namespace

CDialogTbookSelect::CDialogTbookSelect(CWnd* parent) : CClientDialog(IDD_TBOOK_SELECT, parent) {
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_TBOOKSEL_OK, [this] { OnChange(); });
  OnCommandId(IDC_TBOOKSEL_CLOSE, [this] { OnBack(); });
  OnCommandId(IDC_TBOOKSEL_NEW, [this] { OnNew(); });
  OnCommandId(IDC_TBOOKSEL_DELETE, [this] { OnDelete(); });
  // Both notifications keep m_nSel in step with the list, because OnDelete takes its row from
  // there.
  OnCommandId(IDC_TBOOKSEL_LIST, [this] { OnClick(); }, SFTTREEN_CHANGED);
  OnCommandId(IDC_TBOOKSEL_LIST, [this] { OnClick(); }, SFTTREEN_CLICKED);
  OnCommandId(IDC_TBOOKSEL_LIST, [this] { OnChange(); }, SFTTREEN_DBLCLK);
}

BOOL CDialogTbookSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogTbookSelect::OnInitDialog");
  CClientDialog::OnInitDialog();
  // The list has to be subclassed and given its columns before InitTbooks, since Send does nothing
  // until then and the rows would be lost.
  m_List.SetUpList(this, IDC_TBOOKSEL_LIST, kTbookSelKey, kTitles);
  InitTbooks();
  m_List.SetFocus();
  // FALSE tells the framework that the focus is already set; TRUE would let it move the focus to
  // the first control.
  return FALSE;
}

BOOL CDialogTbookSelect::InitTbooks() {
  ZT_TRACE_METHOD("CDialogTbookSelect::InitTbooks");
  PTRLIST* books = m_Telebook.getTBooks();
  if (!books) {
    // The telebook object dropped the records of the last load with it.
    m_pTbooks = nullptr;
    m_nTbooks = 0;
    AfxMessageBox(kListFailed);
    return FALSE;
  }
  m_pTbooks = books;
  m_nTbooks = books->getSize();
  m_List.Send(SFTTREE_DELETEALL);
  for (long i = 0; i < m_nTbooks; ++i) {
    const auto* book = static_cast<const o_tebu*>((*books)[i]);
    m_List.AppendRow({FieldText(book->tebu), FieldText(book->name), FieldText(book->owner_user),
                      FieldText(book->owner_group)});
  }
  // A delete of the last row leaves m_nSel past the end: the last row
  // takes its place.
  const int rows = m_List.RowCount();
  // With m_nSel 4 and four rows left after a delete, row 3 becomes current. An empty list gives 0,
  // and -1 passes through, so that no row is made current.
  if (m_nSel >= rows) m_nSel = rows > 0 ? rows - 1 : 0;
  if (m_nSel != -1 && rows > 0) m_List.Send(SFTTREE_SETCURRENT, static_cast<WPARAM>(m_nSel));
  return TRUE;
}

const o_tebu* CDialogTbookSelect::TbookOfRow(int row) {
  if (!m_pTbooks) {
    // The text is read before the reload, which empties the list. Comparing it afterwards shows
    // whether the row number still means the telebook the user saw.
    const std::string shown = m_List.CellText(row, 0);
    if (!InitTbooks()) return nullptr;
    if (row >= m_nTbooks || FieldText(static_cast<const o_tebu*>((*m_pTbooks)[row])->tebu) != shown) return nullptr;
  }
  if (row < 0 || row >= m_nTbooks) return nullptr;
  return static_cast<const o_tebu*>((*m_pTbooks)[row]);
}

void CDialogTbookSelect::OnClick() {
  const int row = m_List.CurrentRow();
  if (row >= 0) m_nSel = row;
}

void CDialogTbookSelect::OnChange() {
  ZT_TRACE_METHOD("CDialogTbookSelect::OnChange");
  m_nSel = m_List.CurrentRow();
  if (m_nSel < 0) return;
  const o_tebu* book = TbookOfRow(m_nSel);
  if (!book) return;
  // The window gets a pointer to this copy, which lives until RunEntries returns and does not
  // depend on the records that a reload replaces.
  const o_tebu chosen = *book;
  RunEntries(&chosen);
}

void CDialogTbookSelect::OnNew() {
  ZT_TRACE_METHOD("CDialogTbookSelect::OnNew");
  RunEntries(nullptr);
}

void CDialogTbookSelect::RunEntries(const o_tebu* tbook) {
  std::unique_ptr<CDialogTelefonSelect> window(new (std::nothrow) CDialogTelefonSelect(this, tbook));
  if (!window) {
    AfxMessageBox(kNoMemory);
    return;
  }
  // Only -1 means that the window could not be run; with every other result the list is read
  // again, whichever way the window was closed.
  if (window->DoModal() == -1) {
    AfxMessageBox(kCannotRun);
    return;
  }
  window.reset();
  InitTbooks();
}

void CDialogTbookSelect::OnDelete() {
  ZT_TRACE_METHOD("CDialogTbookSelect::OnDelete");
  const bool chosen = m_List.IsSingleSel() ? m_List.CurrentRow() >= 0 : m_List.Send(SFTTREE_GETSELCOUNT) > 0;
  if (!chosen) {
    AfxMessageBox(kNothingChosen);
    return;
  }
  if (m_nSel == -1) return;
  const o_tebu* book = TbookOfRow(m_nSel);
  if (!book) return;
  // Copied out before the question, so that the delete does not depend on the record still being
  // there once the message box closes.
  const std::string id = FieldText(book->tebu);
  if (AfxMessageBox(kReallyDelete, MB_YESNO) == IDNO) return;
  const long result = m_Telebook.delTBook(id.c_str());
  if (result == ztlegacy::kRefused) AfxMessageBox(kNoRight);
  else if (result == ztlegacy::kCallFailed || result == ztlegacy::kNoConnection) AfxMessageBox(kDeleteFailed);
  else InitTbooks();
}

void CDialogTbookSelect::OnBack() {
  ZT_TRACE_METHOD("CDialogTbookSelect::OnBack");
  m_List.WriteColumnWidths(kTbookSelKey);
  EndDialog(1);
}
