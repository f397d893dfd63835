/*
 * Asks for a page number from 1 to m_nPages and writes it through m_pPage only when OnOk accepts
 * it; cancel leaves the caller's value as it was.
 */
#include "legacy/client/frame/gopage_dialog.h"

#include <charconv>
#include <string>

#include "legacy/client/shared/setup_dialog.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

CDialogGopage::CDialogGopage(CWnd* parent, long pages, int* page)
    : CDialog(IDD_GOPAGE, parent), m_nPages(pages), m_pPage(page) {
  OnCommandId(IDC_GOPAGE_OK, [this] { OnOk(); });
  OnCommandId(IDC_GOPAGE_CANCEL, [this] { EndDialog(IDC_GOPAGE_CANCEL); });
}

BOOL CDialogGopage::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogGopage::OnInitDialog");
  CenterWindow();
  SetDlgItemText(IDC_GOPAGE_RANGE, "(1 - " + std::to_string(m_nPages) + ")");
  SendDlgItemMessage(IDC_GOPAGE_NUMBER, EM_LIMITTEXT, 3, 0);
  GotoDlgCtrl(GetDlgItem(IDC_GOPAGE_NUMBER));
  return FALSE;
}

void CDialogGopage::OnOk() {
  ZT_TRACE_METHOD("CDialogGopage::OnOk");
  const std::string text = GetDlgItemText(IDC_GOPAGE_NUMBER);
  int page = 0;
  const char* end = text.data() + text.size();
  // The whole text must be a number: an empty text sets error, and "7a" stops with at before end.
  // With 12 pages, 0 and 13 parse but fail the range test. A refused entry keeps the dialog open
  // for another try.
  const auto [at, error] = std::from_chars(text.data(), end, page);
  if (error != std::errc() || at != end || page < 1 || page > m_nPages) {
    ShowStringMessage(this, kInvalidInput);
    GotoDlgCtrl(GetDlgItem(IDC_GOPAGE_NUMBER));
    return;
  }
  *m_pPage = page;
  EndDialog(IDC_GOPAGE_OK);
}

}  // namespace zt::client
