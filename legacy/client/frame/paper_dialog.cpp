/*
 * Holds one document number per tray in m_Trays, with 0 for no paper. The numbers come from the
 * user's record when the dialog opens, change tray by tray through the desk list, and go back to
 * the record on OK. Cancelling therefore stores nothing, and a failed store keeps the dialog open
 * with the choices still in it.
 */
#include "legacy/client/frame/paper_dialog.h"

#include <cstdio>
#include <cstring>

#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "legacy/client/shared/catalog_line.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr UINT kNoPaper = 1452;      // "[Kein Dokument ausgewählt]"
constexpr UINT kTrayFormat = 1449;   // "Nr. %s"
constexpr UINT kStoreFailed = 1703;  // the common failure text

}  // namespace

CDialogPaper::CDialogPaper(CWnd* parent, JOURNAL* journal) : CDialog(IDD_PAPER, parent), m_pJournal(journal) {
  OnCommandId(IDC_PAPER_OK, [this] { OnStore(); });
  OnCommandId(IDC_PAPER_CANCEL, [this] { OnCancel(); });
  // The button's id carries the tray: 1743 is the choice button of tray 3.
  for (int tray = 0; tray < kPaperTrays; ++tray)
    OnCommandId(static_cast<UINT>(IDC_PAPER_CHOOSE + tray), [this, tray] { OnChoose(tray); });
}

BOOL CDialogPaper::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogPaper::OnInitDialog");
  CDialog::OnInitDialog();
  CenterWindow();
  ZENTRA session;
  BeginWaitCursor();
  // Without a record the trays keep their initial zeros and show as having no paper.
  if (const a_user_rec* record = session.getAUserRecord())
    std::memcpy(m_Trays.data(), record->Background, sizeof record->Background);
  for (int tray = 0; tray < kPaperTrays; ++tray) {
    // A tray whose document cannot be read still shows its number, with an empty comment.
    const a_p_rec* document = m_Trays[tray] && m_pJournal ? m_pJournal->getPDoc(m_Trays[tray]) : nullptr;
    // sizeof does not evaluate its operand, so a null document does no harm here. The extra byte
    // holds the ending zero, which a comment filling its whole field would lack.
    char comment[sizeof document->comment + 1] = {};
    if (document) std::memcpy(comment, document->comment, strnlen(document->comment, sizeof document->comment));
    ShowTray(tray, comment);
    CheckDlgButton(IDC_PAPER_ALL + tray, BST_CHECKED);
  }
  EndWaitCursor();
  return TRUE;
}

void CDialogPaper::ShowTray(int tray, const char* comment) {
  if (m_Trays[tray] == 0) {
    SetDlgItemText(IDC_PAPER_DOCUMENT + tray, LoadResourceString(kNoPaper));
    return;
  }
  char number[24];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(m_Trays[tray]));
  // Document 57 with the comment "Letter" shows as "Nr. 57  Letter".
  SetDlgItemText(IDC_PAPER_DOCUMENT + tray, CatalogLine(LoadResourceString(kTrayFormat), {number}) + "  " + comment);
}

void CDialogPaper::OnChoose(int tray) {
  ZT_TRACE_METHOD("CDialogPaper::OnChoose");
  const selectiontype selection = IsDlgButtonChecked(IDC_PAPER_ALL + tray) == BST_CHECKED ? sel_all : sel_common;
  long chosen = m_Trays[tray];
  char comment[kCommentBuffer] = {};
  CDialogPooldocSelect list(this, m_pJournal, nullptr, selection, &chosen, comment, FALSE, 0, TRUE);
  // The list also ends with IDC_LIST_OK when no paper was picked; chosen is then 0. After any
  // other result the tray keeps its document.
  if (list.DoModal() != IDC_LIST_OK) return;
  m_Trays[tray] = static_cast<std::int32_t>(chosen);
  ShowTray(tray, comment);
}

void CDialogPaper::OnStore() {
  ZT_TRACE_METHOD("CDialogPaper::OnStore");
  ZENTRA session;
  BeginWaitCursor();
  // The record is read again, so what others changed meanwhile stays.
  const a_user_rec* current = session.getAUserRecord();
  // Starts as a failure, so a record that could not be read ends in the same message as one that
  // could not be stored.
  long stored = ztlegacy::kCallFailed;
  if (current) {
    a_user_rec record = *current;
    std::memcpy(record.Background, m_Trays.data(), sizeof record.Background);
    stored = session.putAUserRecord(&record);
  }
  EndWaitCursor();
  if (stored != ztlegacy::kOk) {
    AfxMessageBox(kStoreFailed, MB_OK);
    return;
  }
  EndDialog(IDC_PAPER_OK);
}

}  // namespace zt::client
