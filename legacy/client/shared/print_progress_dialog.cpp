/*
 * Runs the modeless progress window of a print loop and carries its Cancel to the printer context.
 * A loop constructs the dialog, which clears the abort flag, then calls Begin and afterwards
 * updates the lines as it works. Cancel sets two flags: the member, for code that holds the
 * dialog, and the process-wide one for AbortProc and UserAborted, which are static and have no
 * dialog to ask.
 */
#include "legacy/client/shared/print_progress_dialog.h"

#include "legacy/client/shared/catalog_line.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/program.h"

using namespace zt::ui;

namespace {

// The abort procedure is a plain function: its flag is the process's.
bool g_bUserAbort = false;

}  // namespace

CDialogPrint::CDialogPrint(CWnd* parent) : CDialog(IDD_PRINT_PROGRESS, parent), m_pParent(parent) {
  g_bUserAbort = false;
  OnCommandId(IDC_PRINT_CANCEL, [this] { OnCancel(); });
}

CDialogPrint::~CDialogPrint() {
  if (m_hWnd) DestroyWindow();
}

BOOL CDialogPrint::Create() {
  ZT_TRACE_METHOD("CDialogPrint::Create");
  if (!CDialog::Create(IDD_PRINT_PROGRESS, m_pParent)) return FALSE;
  CenterWindow();
  UpdateWindow();
  return TRUE;
}

void CDialogPrint::Begin(CDC* dc) {
  if (!Create()) TTrace.tracePrintf(__FILE__, __LINE__, "CDialogPrint::Begin", T_TRACE::kWarning, "Cannot create PrintDialog");
  if (!dc) return;
  ShowPrinter(PrinterNameOf(dc->GetSafeHdc()));
  dc->SetAbortProc(&CDialogPrint::AbortProc);
}

void CDialogPrint::ShowPrinter(const std::string& name) {
  std::string line = LoadResourceString(kMsgPrintPrinter);
  if (!name.empty()) line += ": " + name;
  ShowText(IDC_PRINT_PRINTER, line);
}

void CDialogPrint::ShowLine(int item, UINT format, long number) {
  ShowText(item, CatalogLine(LoadResourceString(format), {number}));
}

void CDialogPrint::ShowText(int item, const std::string& text) {
  // Without a window the text is dropped, so a loop may go on calling this after Create has
  // failed.
  if (!m_hWnd) return;
  SetDlgItemText(item, text);
  // Painted now, since a busy loop may not get back to its message queue before the next line is
  // due.
  UpdateWindow();
}

void CDialogPrint::OnCancel() {
  ZT_TRACE_METHOD("CDialogPrint::OnCancel");
  m_bCancelled = TRUE;
  g_bUserAbort = true;
  // One click is enough: nothing in this class clears the flags until the next dialog is
  // constructed.
  if (CWnd* button = GetDlgItem(IDC_PRINT_CANCEL)) button->EnableWindow(FALSE);
}

BOOL CDialogPrint::AbortProc(HDC, int) {
  // One round only: a click waits in the queue until the next page.
  ProcessPendingMessages();
  return g_bUserAbort ? FALSE : TRUE;
}

bool CDialogPrint::UserAborted() { return g_bUserAbort; }
