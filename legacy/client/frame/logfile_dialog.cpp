/*
 * Fetches the log under a wait cursor while the dialog opens and puts it into the text field with
 * its line ends converted. No journal, a null log or a length of 0 gives the no-entry text.
 */
#include "legacy/client/frame/logfile_dialog.h"

#include <string>

#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr UINT kNoEntry = 1310;  // "Kein Eintrag vorhanden!"

// The server's lines end in a line feed; the text field breaks at CR LF.
std::string FieldText(const char* text, std::int32_t length) {
  std::string lines;
  for (std::int32_t i = 0; i < length && text[i] != '\0'; ++i) {
    // A feed that already follows a return gets no second one: both LF and CR LF come out as CR
    // LF.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines;
}

}  // namespace

CDialogLogfile::CDialogLogfile(CWnd* parent, JOURNAL* journal, long pot, long faxid)
    : CDialog(IDD_LOGFILE, parent), m_pJournal(journal), m_lPot(pot), m_lFaxId(faxid) {}

BOOL CDialogLogfile::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogLogfile::OnInitDialog");
  CDialog::OnInitDialog();
  CenterWindow();
  BeginWaitCursor();
  std::int32_t length = 0;
  const char* log = m_pJournal ? m_pJournal->getLog(m_lPot, m_lFaxId, 0, &length) : nullptr;
  EndWaitCursor();
  SetDlgItemText(IDC_LOGFILE_TEXT, log && length > 0 ? FieldText(log, length) : LoadResourceString(kNoEntry));
  GotoDlgCtrl(GetDlgItem(IDOK));
  // FALSE keeps the focus set on IDOK.
  return FALSE;
}

}  // namespace zt::client
