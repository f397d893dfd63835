/*
 * Shows the recipient groups in a list and leads from it to the group editor, the delete call and
 * the search dialog. InitTgroups keeps the load in m_pGroups and fills the list from it in the
 * same order, so a row number also serves as the index into the load; OnChange and OnDelete use it
 * that way. m_nSel carries the selected row across reloads.
 */
#include "legacy/client/shared/tgroup_select_dialog.h"

#include <string>
#include <vector>

#include "common/xdr/fixed_fields.h"
#include "legacy/client/shared/group_search_dialog.h"
#include "legacy/client/shared/tgroup_dialog.h"
#include "legacy/client/shared/wildcard_match.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/controls/tree_list.h"

using namespace zt::ui;
using ztxdr::FieldText;

namespace {

constexpr UINT kHelpTopic = 2700;
constexpr UINT kNothingChosen = 1273;  // "Nichts ausgewählt!"
constexpr UINT kReallyDelete = 488;    // "Wirklich löschen?\nRückgängig nicht möglich!"
constexpr UINT kDeleteFailed = 1289;
constexpr UINT kListFailed = 1296;
constexpr UINT kNotFound = 1465;       // "Nicht gefunden!"
// One title for each column, in the order in which InitTgroups appends a row's texts: group, name,
// owner, owner group.
const std::vector<UINT> kTitles = {1368, 1369, 1370, 1371};

}  // namespace

CDialogTelGroupSelect::CDialogTelGroupSelect(CWnd* parent) : CClientDialog(IDD_TGROUP_SELECT, parent) {
  m_nIDHelp = kHelpTopic;
  OnCommandId(IDC_TGROUPSEL_OK, [this] { OnChange(); });
  OnCommandId(IDC_TGROUPSEL_CLOSE, [this] { OnBack(); });
  OnCommandId(IDC_TGROUPSEL_NEW, [this] { OnNew(); });
  OnCommandId(IDC_TGROUPSEL_DELETE, [this] { OnDelete(); });
  OnCommandId(IDC_TGROUPSEL_SEARCH, [this] { OnSearch(); });
  OnCommandId(IDC_TGROUPSEL_LIST, [this] { OnClick(); }, SFTTREEN_CHANGED);
  OnCommandId(IDC_TGROUPSEL_LIST, [this] { OnClick(); }, SFTTREEN_CLICKED);
  OnCommandId(IDC_TGROUPSEL_LIST, [this] { OnChange(); }, SFTTREEN_DBLCLK);
}

BOOL CDialogTelGroupSelect::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::OnInitDialog");
  CClientDialog::OnInitDialog();
  m_List.SetUpList(this, IDC_TGROUPSEL_LIST, kTgroupSelKey, kTitles);
  InitTgroups();
  if (m_List.RowCount() > 0) m_List.Send(SFTTREE_SETCURRENT, 0);
  m_List.SetFocus();
  // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
  // the first control.
  return FALSE;
}

void CDialogTelGroupSelect::InitTgroups() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::InitTgroups");
  m_pGroups = m_Telebook.getTGroups();
  // Emptied before the result is checked, so a failed load leaves no rows that have no record
  // behind them.
  m_List.Send(SFTTREE_DELETEALL);
  if (!m_pGroups) {
    m_nSel = 0;
    AfxMessageBox(kListFailed);
    return;
  }
  for (long i = 0; i < m_pGroups->getSize(); ++i)
    if (const auto* group = static_cast<const o_tgroup*>((*m_pGroups)[i]))
      m_List.AppendRow({FieldText(group->group), FieldText(group->name), FieldText(group->owner_user),
                        FieldText(group->owner_group)});
  // After the last group went, the row it had is gone too: the last row
  // takes its place.
  const int rows = m_List.RowCount();
  // With five rows and m_nSel 4, deleting the last group leaves four rows; 4 >= 4, so m_nSel
  // becomes 3.
  if (m_nSel >= rows) m_nSel = rows > 0 ? rows - 1 : 0;
  if (rows > 0) m_List.Send(SFTTREE_SETCURRENT, static_cast<WPARAM>(m_nSel));
}

BOOL CDialogTelGroupSelect::FindItem(const char* pattern) {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::FindItem");
  const int rows = m_List.RowCount();
  // The search starts behind the current row and tries that row last: with five rows and m_nSel 3
  // the order is 4, 0, 1, 2, 3. A sole match is thus found again.
  int row = m_nSel + 1 >= rows ? 0 : m_nSel + 1;
  // An empty list never enters the loop, so the remainder by rows cannot divide by zero. A null
  // pattern also goes straight to the message.
  for (int tried = 0; pattern && tried < rows; ++tried, row = (row + 1) % rows) {
    // Only negative results mean no match; 0 is a match of length zero.
    if (WildcardMatch(m_List.RowLine(row).c_str(), pattern) < 0) continue;
    m_nSel = row;
    m_List.Send(SFTTREE_SETCURRENT, static_cast<WPARAM>(row));
    m_List.Send(SFTTREE_SETTOP, static_cast<WPARAM>(row));
    return TRUE;
  }
  AfxMessageBox(kNotFound);
  return FALSE;
}

void CDialogTelGroupSelect::OnClick() {
  const int row = m_List.CurrentRow();
  // Without a current row m_nSel keeps its last value.
  if (row < 0) return;
  m_nSel = row;
  for (int id : {IDC_TGROUPSEL_OK, IDC_TGROUPSEL_DELETE})
    if (CWnd* button = GetDlgItem(id)) button->EnableWindow(TRUE);
}

void CDialogTelGroupSelect::OnChange() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::OnChange");
  const int row = m_List.CurrentRow();
  if (row < 0 || !m_pGroups || row >= m_pGroups->getSize()) return;
  // A copy, so the editor's input does not hang on the loaded list while the dialog runs.
  const o_tgroup group = *static_cast<const o_tgroup*>((*m_pGroups)[row]);
  CDialogTelGroup editor(this, &group);
  if (editor.DoModal() == IDC_TGROUP_OK) InitTgroups();
}

void CDialogTelGroupSelect::OnNew() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::OnNew");
  CDialogTelGroup editor(this, nullptr);
  editor.DoModal();
  // The editor's result is not looked at: the list is loaded again however it was left.
  InitTgroups();
}

void CDialogTelGroupSelect::OnDelete() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::OnDelete");
  if (m_List.CurrentRow() < 0) {
    AfxMessageBox(kNothingChosen);
    return;
  }
  if (AfxMessageBox(kReallyDelete, MB_YESNO) == IDNO) return;
  // m_nSel is a row of the list and of the load it shows.
  if (!m_pGroups || m_nSel < 0 || m_nSel >= m_pGroups->getSize()) return;
  // m_nSel picks the group, not CurrentRow(); InitTgroups, OnClick and FindItem set it together
  // with the current row.
  const std::string id = FieldText(static_cast<const o_tgroup*>((*m_pGroups)[m_nSel])->group);
  const long result = m_Telebook.delTGroup(id.c_str());
  if (result == ztlegacy::kCallFailed) AfxMessageBox(kDeleteFailed);
  else if (result == ztlegacy::kOk) InitTgroups();
}

void CDialogTelGroupSelect::OnSearch() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::OnSearch");
  CDialogGroupSearch search(this, kSearchGroups);
  search.DoModal();
}

void CDialogTelGroupSelect::OnBack() {
  ZT_TRACE_METHOD("CDialogTelGroupSelect::OnBack");
  m_List.WriteColumnWidths(kTgroupSelKey);
  EndDialog(IDC_TGROUPSEL_CLOSE);
}
