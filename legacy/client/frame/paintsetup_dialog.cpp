/*
 * Shows the four widths behind the caller's pointers and writes them back on OK. An index stands
 * for the same tool in kFields and m_pWidths, so their orders must match. OnOk checks all four
 * fields before it stores any, so one bad field leaves the caller's widths as they were.
 */
#include "legacy/client/frame/paintsetup_dialog.h"

#include <charconv>
#include <string>

#include "legacy/client/shared/setup_dialog.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

namespace {
constexpr UINT kFields[] = {IDC_PAINTSETUP_PEN, IDC_PAINTSETUP_LINE, IDC_PAINTSETUP_RECTANGLE, IDC_PAINTSETUP_ELLIPSE};
}

CDialogPaintsetup::CDialogPaintsetup(CWnd* parent, int* pen, int* line, int* rectangle, int* ellipse)
    : CDialog(IDD_PAINTSETUP, parent), m_pWidths{pen, line, rectangle, ellipse} {
  OnCommandId(IDC_PAINTSETUP_OK, [this] { OnOk(); });
  OnCommandId(IDC_PAINTSETUP_CANCEL, [this] { EndDialog(IDC_PAINTSETUP_CANCEL); });
}

BOOL CDialogPaintsetup::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogPaintsetup::OnInitDialog");
  CenterWindow();
  for (size_t i = 0; i < std::size(kFields); ++i) {
    SetDlgItemText(kFields[i], std::to_string(*m_pWidths[i]));
    SendDlgItemMessage(kFields[i], EM_LIMITTEXT, 2, 0);
  }
  GotoDlgCtrl(GetDlgItem(kFields[0]));
  // FALSE keeps the focus just set; TRUE would let the dialog manager choose the control.
  return FALSE;
}

void CDialogPaintsetup::OnOk() {
  ZT_TRACE_METHOD("CDialogPaintsetup::OnOk");
  int widths[std::size(kFields)] = {};
  for (size_t i = 0; i < std::size(kFields); ++i) {
    const std::string text = GetDlgItemText(kFields[i]);
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, widths[i]);
    // An empty field is an error, "5a" stops before the end, and " 5" fails because from_chars
    // skips no blanks. "0" is a number but below the range.
    if (error != std::errc() || at != end || widths[i] < 1 || widths[i] > kMaxToolWidth) {
      ShowStringMessage(this, kInvalidInput);
      GotoDlgCtrl(GetDlgItem(kFields[i]));
      return;
    }
  }
  for (size_t i = 0; i < std::size(kFields); ++i) *m_pWidths[i] = widths[i];
  EndDialog(IDC_PAINTSETUP_OK);
}

}  // namespace zt::client
