// The fax view's commands on what belongs to the open document besides its
// pages: the comment, the server's log (shown and exported to a text file)
// and the common flag of a desk document.
#include <cstdio>
#include <cstring>

#include "legacy/client/frame/comment_dialog.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/logfile_dialog.h"
#include "legacy/client/frame/text_file_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

namespace {

constexpr const char* kLogFileName = "Protocol.txt";

}  // namespace

void CFaxView::OnComment() {
  ZT_TRACE_METHOD("CFaxView::OnComment");
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  CDialogComment dialog(this, m_pJournal, m_Pot, m_FaxId, m_szTitle);
  if (dialog.DoModal() == IDC_COMMENT_OK) SetTitle();
  bRPCSemaphore = 0;
}

void CFaxView::OnLogView() {
  ZT_TRACE_METHOD("CFaxView::OnLogView");
  CDialogLogfile dialog(this, m_pJournal, m_Pot, m_FaxId);
  dialog.DoModal();
}

void CFaxView::OnLogExport() {
  ZT_TRACE_METHOD("CFaxView::OnLogExport");
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  static TextFileRecord record;
  if (AskTextFile(m_hWnd, record, kMsgLogExportTitle, kLogFileName)) {
    std::int32_t length = 0;
    const char* log = m_pJournal ? m_pJournal->getLog(m_Pot, m_FaxId, 0, &length) : nullptr;
    if (!log) {
      AfxMessageBox(kMsgNoLogEntry, MB_OK);
    } else if (std::FILE* out = std::fopen(record.file, "w"); !out) {
      AfxMessageBox(kMsgFileOpen, MB_OK);
    } else {
      std::fwrite(log, 1, static_cast<size_t>(length > 0 ? length : 0), out);
      std::fclose(out);
    }
  }
  bRPCSemaphore = 0;
}

void CFaxView::OnCommonDocument() {
  ZT_TRACE_METHOD("CFaxView::OnCommonDocument");
  if (m_Pot != topf_desk || m_bForeignOwner) {
    AfxMessageBox(kMsgDeskOnly, MB_OK);
    return;
  }
  if (bRPCSemaphore || !m_pJournal) return;
  const FaxViewBusy busy(this);
  const int flag = m_bPublic ? 0 : 1;
  if (m_pJournal->setPublic(m_FaxId, flag) == 0)
    m_bPublic = flag;
  else
    AfxMessageBox(kMsgPublicFailed, MB_OK);
}

int CFaxView::AskToSaveChanges() {
  const int answer = DocumentChangesPending() ? AfxMessageBox(kMsgSaveDocument, MB_YESNOCANCEL) : IDNO;
  if (answer == IDYES) {
    // A text box that cannot be committed is the same as a cancel: nothing
    // is handed on or printed.
    if (!CommitPending()) return IDCANCEL;
    // The save must run inside the command that holds the flag, or Yes
    // would go on with the stored version after all.
    bRPCSemaphore = 0;
    OnSave();
    bRPCSemaphore = 1;
  }
  return answer;
}

}  // namespace zt::client
