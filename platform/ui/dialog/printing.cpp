/*
 * Runs the print dialog by turning the caller's PRINTDLG into a request for the current responder
 * and writing the answer back into the same structure. Page bounds are checked on the way in and
 * again on the way out, and a printer context is made last, only when asked for. CPrintDialog
 * wraps this around its own PRINTDLG, so its getters read what the last DoModal left there.
 */
#include "platform/ui/dialog/printing.h"

#include <algorithm>

#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/printer_internal.h"
#include "platform/ui/responder.h"

namespace zt::ui {
namespace {

BOOL Failed(DWORD error) {
  dlg::SetCommonDialogError(error);
  return FALSE;
}

}  // namespace

BOOL PrintDlg(PRINTDLG* pd) {
  // Cleared first, so a cancel, which returns FALSE without setting a code, can be told from a
  // failure.
  dlg::SetCommonDialogError(0);
  if (!pd || pd->lStructSize != sizeof(PRINTDLG)) return Failed(PDERR_INITFAILURE);
  pd->hDC = nullptr;
  PrintRequest request;
  request.owner = pd->hwndOwner;
  request.page_range = (pd->Flags & PD_NOPAGENUMS) == 0;
  request.copies = std::max<int>(1, pd->nCopies);
  if (request.page_range) {
    request.min_page = pd->nMinPage;
    request.max_page = pd->nMaxPage;
    // A range not given starts as the whole of the bounds.
    request.from_page = pd->nFromPage ? pd->nFromPage : pd->nMinPage;
    request.to_page = pd->nToPage ? pd->nToPage : pd->nMaxPage;
    // With bounds 1 to 10, a range of 0 to 0 has become 1 to 10 and passes, while 3 to 12 fails
    // before any dialog is shown.
    if (request.min_page > request.max_page || request.from_page < request.min_page ||
        request.to_page > request.max_page || request.from_page > request.to_page)
      return Failed(PDERR_INITFAILURE);
  }
  PrintAnswer answer;
  {
    DispatchScope scope;
    if (!CurrentResponder().ChoosePrinter(request, answer)) return FALSE;
  }
  if (answer.range_chosen && request.page_range) {
    // What comes back meets the bounds as a person's choice in the dialog does.
    if (answer.from_page < request.min_page || answer.to_page > request.max_page || answer.from_page > answer.to_page)
      return Failed(PDERR_INITFAILURE);
    pd->Flags |= PD_PAGENUMS;
    pd->nFromPage = static_cast<WORD>(answer.from_page);
    pd->nToPage = static_cast<WORD>(answer.to_page);
  } else {
    pd->Flags &= ~PD_PAGENUMS;
    if (request.page_range) {
      pd->nFromPage = static_cast<WORD>(request.min_page);
      pd->nToPage = static_cast<WORD>(request.max_page);
    }
  }
  // Clamped to fit a WORD: 0 becomes 1, and 70000 becomes 65535 instead of wrapping to 4464.
  pd->nCopies = static_cast<WORD>(std::clamp(answer.copies, 1, 0xFFFF));
  if (pd->Flags & PD_RETURNDC) {
    pd->hDC = dlg::MakePrinterContext(answer);
    if (!pd->hDC) return Failed(PDERR_CREATEICFAILURE);
  }
  return TRUE;
}

CPrintDialog::CPrintDialog(BOOL setup_only, DWORD flags, CWnd* parent) {
  (void)setup_only;  // there is no setup of its own: the dialog is the one print dialog
  m_pd.Flags = flags | PD_RETURNDC;
  m_pd.hwndOwner = parent ? parent->m_hWnd : nullptr;
}

// A failure also gives IDCANCEL; only the extended error tells it from a cancel.
INT_PTR CPrintDialog::DoModal() { return PrintDlg(&m_pd) ? IDOK : IDCANCEL; }

// Without a chosen range the bounds stand in, since PD_NOPAGENUMS leaves nFromPage and nToPage as
// they were.
int CPrintDialog::GetFromPage() const { return PrintRange() ? m_pd.nFromPage : m_pd.nMinPage; }
int CPrintDialog::GetToPage() const { return PrintRange() ? m_pd.nToPage : m_pd.nMaxPage; }

}  // namespace zt::ui
