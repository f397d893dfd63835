// The fax view's printing: the printer choice over the open document and
// its local printing, page by page from the server's document.
#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/print_fax_page.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

namespace {

// The window with the focus as a whole: the top-level window of it.
HWND ActiveWindow() {
  HWND window = GetFocus();
  while (HWND parent = window ? GetAncestor(window, GA_PARENT) : nullptr) window = parent;
  return window;
}

}  // namespace

void CFaxView::RegisterPrintCommands() {
  OnCommandId(ID_PRINT_FAX, [this] { OnPrintFax(); });
  OnCommandId(ID_SCAN, [this] { OnScan(); });
  OnCommandId(ID_TEXT_EXPORT, [this] { OnTextExport(); });
}

void CFaxView::OnPrintFax() {
  ZT_TRACE_METHOD("CFaxView::OnPrintFax");
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  if (AskToSaveChanges() == IDCANCEL) {
    bRPCSemaphore = 0;
    return;
  }
  // The page count of the document itself, not of its working copy.
  const a_get_inf_o* info = m_pJournal ? m_pJournal->getDocInf(m_Pot, m_FaxId, 1) : nullptr;
  if (!info) {
    // Without a page count there is no range to offer: nothing is printed.
    AfxMessageBox(kMsgInfoFailed, MB_OK);
  } else {
    m_lPrintPages = info->pages;
    CDialogPrintSelect dialog(this, kPrintDocument, 0, 1, m_pJournal, m_Pot, m_FaxId, m_lPrintPages);
    dialog.DoModal();
  }
  if (m_hWnd) EnableWindow(TRUE);
  bRPCSemaphore = 0;
  if (CFaxApp* app = FaxApp(); app && app->m_pMainFrame) app->m_pMainFrame->SetFocus();
}

int CFaxView::PrintFax(CDC* dc, short copies, short first, short last) {
  ZT_TRACE_METHOD("CFaxView::PrintFax");
  const HWND active = ActiveWindow();
  if (active) zt::ui::EnableWindow(active, FALSE);
  CDialogPrint progress(this);
  progress.Begin(dc);
  const HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  if (first == kEveryPage) {
    first = 1;
    last = static_cast<short>(m_lPrintPages);
  }
  // Copies as whole runs of the range, one after the other.
  for (short copy = 1; copy <= copies; ++copy)
    if (!PrintFaxPages(dc, progress, m_Pot, m_FaxId, first, last)) break;
  if (active) zt::ui::EnableWindow(active, TRUE);
  SetCursor(cursor);
  return 1;
}

}  // namespace zt::client
