// The desk list's commands on its selected rows.
#include <algorithm>
#include <cstring>
#include <memory>

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/forward_dialog.h"
#include "legacy/client/frame/logfile_dialog.h"
#include "legacy/client/frame/pooldoc_select_dialog.h"
#include "legacy/client/shared/print_fax_page.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/client/shared/send_select_dialog.h"
#include "legacy/client/shared/wait_dialog.h"
#include "legacy/rpcclasses/session.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/program.h"

namespace zt::client {

namespace {

constexpr UINT kAskDelete = 488;        // "Wirklich löschen?\nRückgängig nicht möglich!"
constexpr UINT kDeleteFailed = 1225;
constexpr UINT kReadFailed = 1244;
constexpr UINT kNothingToCombine = 1317;
constexpr UINT kTooManyPages = 1275;
constexpr UINT kCombineFailed = 1222;
constexpr UINT kCombined = 1307;
constexpr UINT kNoPages = 521;          // "Dokument enthält keine Seiten!"
constexpr long kCombinedPageLimit = 99;

// Callers ask again at each use and skip the update when the result is null.
CViewDoclist* WatchList() {
  CFaxApp* app = FaxApp();
  return app ? app->m_pViewDoclist : nullptr;
}

// OnDelete and OnCombine both build their entries here, so the pot and number are filled in the
// same way for removing and adding.
DOCLIST_ENTRY DeskEntry(long faxid) { return DOCLIST_ENTRY{topf_desk, static_cast<std::int32_t>(faxid), {}}; }

}  // namespace

// Replaces whatever the vector held with the selected rows, in their order. FALSE means nothing is
// selected.
BOOL CDialogPooldocSelect::GetFaxinfo(std::vector<fax_info>& documents) const {
  documents.clear();
  for (int row : SelectedRows())
    documents.push_back(fax_info{topf_desk, CellNumber(row, kColumnFaxId),
                                 static_cast<short>(CellNumber(row, kColumnPages, kSnapshotLimit))});
  return documents.empty() ? FALSE : TRUE;
}

// A 0 in the caller's number with IDC_LIST_OK means that no paper was chosen on purpose, unlike a
// cancelled list.
void CDialogPooldocSelect::OnNoPaper() {
  if (m_bBusy) return;
  if (m_pFaxId) *m_pFaxId = 0;
  OnCloseList();
  EndDialog(IDC_LIST_OK);
}

void CDialogPooldocSelect::OnRead() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnRead");
  const std::vector<int> rows = SelectedRows();
  // Runs from the last row up, so a deletion does not shift the rows still to come: with rows 2
  // and 5, removing 5 leaves 2 in place.
  for (auto row = rows.rbegin(); row != rows.rend() && m_pJournal; ++row) {
    if (m_pJournal->setReadFlag(topf_desk, CellNumber(*row, kColumnFaxId)) != ztlegacy::kOk) {
      AfxMessageBox(kReadFailed, MB_OK);
      continue;
    }
    // A document once read no longer belongs in a list of new ones; other lists keep its row.
    if (m_Selection == sel_new) DeleteRow(*row);
  }
}

void CDialogPooldocSelect::OnDelete() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnDelete");
  // The Delete key reaches the list in every mode; only normal mode offers
  // the command.
  if (m_bPagePick || m_bPaper) return;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  if (AfxMessageBox(kAskDelete, MB_YESNO) != IDYES) return;
  EnableWindow(FALSE);
  CDialogWait wait(this, 0);
  wait.Create();
  int failures = 0;
  CFaxApp* app = FaxApp();
  // Bottom up for the same reason as in OnRead. A document that the server does not delete keeps
  // its row and is counted, so several failures give one message after the loop.
  for (auto row = rows.rbegin(); row != rows.rend() && m_pJournal; ++row) {
    const long faxid = CellNumber(*row, kColumnFaxId);
    if (m_pJournal->delDoc(topf_desk, faxid) != ztlegacy::kOk) {
      ++failures;
      continue;
    }
    --m_lLoadedRows;
    if (CViewDoclist* watch = WatchList()) watch->RemoveDocument(DeskEntry(faxid));
    // The fax view is closed if it shows the deleted document. Pot and number must both match, as
    // the number is looked up within a pot.
    if (CFaxView* view = app ? app->m_pFaxView : nullptr; view && view->m_Pot == topf_desk && view->m_FaxId == faxid)
      view->OnDocCloseEver();
    DeleteRow(*row);
  }
  // Enabled before the wait window goes; otherwise Windows would pass the activation to another
  // window.
  EnableWindow(TRUE);
  wait.DestroyWindow();
  if (failures > 0) AfxMessageBox(kDeleteFailed, MB_OK);
  InitListe(FALSE);
  if (IsWindow(m_hWnd)) ShowNoSelection();
}

void CDialogPooldocSelect::OnCombine() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnCombine");
  std::vector<fax_info> documents;
  GetFaxinfo(documents);
  // This also covers an empty selection, so the result of GetFaxinfo is not needed.
  if (documents.size() < 2) {
    AfxMessageBox(kNothingToCombine, MB_OK);
    return;
  }
  long pages = 0;
  for (const fax_info& document : documents) pages += document.pages;
  // The sum counts, not the single document: 60 and 39 pages pass, 60 and 40 do not.
  if (pages > kCombinedPageLimit) {
    AfxMessageBox(kTooManyPages, MB_OK);
    return;
  }
  EnableWindow(FALSE);
  CDialogWait wait(this, 0);
  wait.Create();
  // The result is the new document's number or -1, and a missing journal is treated like a failed
  // call.
  const long combined = m_pJournal ? m_pJournal->combineDocs(documents.data(), static_cast<long>(documents.size())) : -1;
  EnableWindow(TRUE);
  wait.DestroyWindow();
  if (combined == -1) {
    AfxMessageBox(kCombineFailed, MB_OK);
    return;
  }
  if (CViewDoclist* watch = WatchList()) watch->AddDocument(DeskEntry(combined));
  AfxMessageBox(kCombined, MB_OK);
  m_bNewestEnd = FALSE;
  InitListe(FALSE);
}

void CDialogPooldocSelect::OnSend() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnSend");
  // GetSelectedItems takes a snapshot of the selection into members such as m_FaxIds and
  // m_Comments. The dialog works on pointers into it, so FreeSelectedItem must wait until DoModal
  // has returned.
  if (!GetSelectedItems()) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  // The comments as the dialog takes them: 31 characters each.
  auto comments = std::make_unique<char[][31]>(m_Comments.size());
  // Copies a fixed 31 bytes, so every entry of m_Comments must be at least that long.
  for (std::size_t i = 0; i < m_Comments.size(); ++i) std::memcpy(comments[i], m_Comments[i].data(), 31);
  CDialogSendSelect dialog(this, m_pJournal, nullptr, m_FaxIds.data(), comments.get());
  dialog.DoModal();
  FreeSelectedItem();
}

void CDialogPooldocSelect::OnForward() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnForward");
  if (!GetSelectedItems()) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  long moved = 0;
  CDialogForward dialog(this, m_pJournal, topf_desk, m_FaxIds.data(), &moved);
  if (dialog.DoModal() == IDC_FORWARD_OK && moved) {
    // Only the rows of documents that left the desk go: a document whose
    // forward failed stays, and so does its row. The snapshot's rows are in
    // ascending order, so each deletion moves the later ones up by one.
    int deleted = 0;
    // The last entry of m_FaxIds closes the list and is no document, so two documents make three
    // entries.
    for (std::size_t i = 0; i + 1 < m_FaxIds.size(); ++i) {
      const std::vector<long>& gone = dialog.Moved();
      if (std::find(gone.begin(), gone.end(), m_FaxIds[i]) == gone.end()) continue;
      // If rows 1 and 6 of the selected 1, 4 and 6 have moved, row 1 goes first and the old row 6
      // is then deleted as 6 - 1 = 5.
      DeleteRow(static_cast<int>(m_Rows[i]) - deleted);
      ++deleted;
      --m_lLoadedRows;
    }
  }
  InitListe(FALSE);
  // The snapshot is freed here, after the loop above has used its numbers and rows.
  FreeSelectedItem();
  if (IsWindow(m_hWnd) && SelectedRows().empty()) ShowNoSelection();
}

// Shows the log of the first selected document, however many are selected, and does nothing
// without a selection.
void CDialogPooldocSelect::OnLogfile() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return;
  CDialogLogfile log(this, m_pJournal, topf_desk, CellNumber(rows[0], kColumnFaxId));
  log.DoModal();
}

void CDialogPooldocSelect::OnPrint() {
  ZT_TRACE_METHOD("CDialogPooldocSelect::OnPrint");
  if (!GetSelectedItems()) {
    AfxMessageBox(kNothingSelected, MB_OK);
    return;
  }
  // One document gives its page range to choose from; several print whole.
  const bool one = m_FaxIds.size() == 2;
  // Two entries are one document and the closing entry. A single document without pages is refused
  // here, while among several the print loops pass over it.
  if (one && m_PageCounts[0] == 0) {
    AfxMessageBox(kNoPages, MB_OK);
    FreeSelectedItem();
    return;
  }
  // With several documents, -1 takes the place of both the number and the page count. The PrintFax
  // methods read m_FaxIds and m_PageCounts, so the snapshot is kept until this dialog has ended.
  CDialogPrintSelect dialog(this, kPrintDeskDocuments, 0, 0, m_pJournal, topf_desk, one ? m_FaxIds[0] : -1,
                            one ? m_PageCounts[0] : -1);
  dialog.DoModal();
  EnableWindow(TRUE);
  FreeSelectedItem();
  SetFocus();
}

// Has the server print the documents one after another and passes the page range and copies on to
// it. The first refusal ends the run with 0; a cancelled run still returns 1.
int CDialogPooldocSelect::PrintFax(const char* printer, short copies, short first, short last) {
  ZT_TRACE_METHOD("CDialogPooldocSelect::PrintFax");
  EnableWindow(FALSE);
  CDialogPrint progress(this);
  progress.Begin(nullptr);
  progress.ShowPrinter(printer ? printer : "");
  for (std::size_t i = 0; i + 1 < m_FaxIds.size() && m_pJournal; ++i) {
    // Lets the progress dialog repaint and take a click on its cancel button. Those messages may
    // also close the list or end the program, so this is checked before the next document.
    ProcessPendingMessages();
    if (QuitPending() || !IsWindow(m_hWnd) || progress.m_bCancelled) break;
    if (m_PageCounts[i] == 0) continue;
    if (m_pJournal->printDoc(topf_desk, m_FaxIds[i], first, last, printer, copies) != ztlegacy::kOk) {
      // The list is usable again and the progress dialog gone before the message waits for the
      // user.
      EnableWindow(TRUE);
      progress.DestroyWindow();
      AfxMessageBox(kMsgServerPrintRefused, MB_OK);
      return 0;
    }
  }
  EnableWindow(TRUE);
  return 1;
}

// Prints on the given device context here in the client, page by page through PrintFaxPages, so
// copies are repeated by this loop and not by the server. It returns 1 even when the printing was
// broken off.
int CDialogPooldocSelect::PrintFax(CDC* dc, short copies, short first, short last) {
  ZT_TRACE_METHOD("CDialogPooldocSelect::PrintFax");
  EnableWindow(FALSE);
  CDialogPrint progress(this);
  progress.Begin(dc);
  // Leaves out the closing entry. The size is unsigned, so taking 1 from an empty list would give
  // a huge count instead of -1.
  const std::size_t documents = m_FaxIds.empty() ? 0 : m_FaxIds.size() - 1;
  // Several documents print whole; copies come out as whole sets.
  if (documents > 1) first = kEveryPage;
  bool go_on = true;
  // The copies form the outer loop: two copies of documents A and B come out as A, B, A, B.
  for (short copy = 1; copy <= copies && go_on; ++copy)
    for (std::size_t i = 0; i < documents && go_on; ++i) {
      if (m_PageCounts[i] == 0) continue;
      // kEveryPage becomes page 1 to the document's own count, so a document of 3 pages prints 1
      // to 3. A false result ends both loops.
      go_on = PrintFaxPages(dc, progress, topf_desk, m_FaxIds[i], first == kEveryPage ? 1 : first,
                            first == kEveryPage ? static_cast<short>(m_PageCounts[i]) : last);
    }
  // The list's window may have been closed during the printing.
  if (IsWindow(m_hWnd)) EnableWindow(TRUE);
  return 1;
}

}  // namespace zt::client
