/*
 * Shows a text in a modal dialog that every way of closing ends with the same result; ShowNotice
 * builds such a text from a heading and lines.
 */
#include "legacy/client/shared/notification_dialog.h"

#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"

using namespace zt::ui;

// A null text is shown as an empty one.
CDialogNotification::CDialogNotification(const char* text, CWnd* parent)
    : CClientDialog(IDD_NOTIFICATION, parent), m_strText(text ? text : "") {
  OnCommandId(IDC_NOTIFICATION_OK, [this] { OnOK(); });
}

BOOL CDialogNotification::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogNotification::OnInitDialog");
  CClientDialog::OnInitDialog();
  SetDlgItemText(IDC_NOTIFICATION_TEXT, m_strText);
  GotoDlgCtrl(GetDlgItem(IDC_NOTIFICATION_OK));
  return FALSE;
}

// Lines A and B give "heading\r\nA\r\nB"; without lines the heading stands alone.
void ShowNotice(CWnd* parent, UINT heading, const std::vector<std::string>& lines) {
  std::string text = LoadResourceString(heading);
  // A multi-line field breaks its lines at CR LF.
  for (const std::string& line : lines) text += "\r\n" + line;
  CDialogNotification notice(text.c_str(), parent);
  notice.DoModal();
}
