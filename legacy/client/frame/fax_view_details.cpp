// The fax view's commands on what belongs to the open document besides its
// pages: the comment, the server's log (shown and exported to a text file),
// the common flag of a desk document, and handing the document on by
// sending or forwarding.
#include <cstdio>
#include <cstring>

#include "legacy/client/frame/comment_dialog.h"
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/frame/logfile_dialog.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog/sounds.h"

namespace zt::client {

namespace {

constexpr const char kLogFilter[] = "Text Files (*.txt)\0*.txt\0";
constexpr const char* kLogFileName = "Protocol.txt";
// The file and title buffers of the export's dialog.
constexpr DWORD kLogPathSize = 259;

// The send and forward dialogs come with the sending; until then the
// commands end after their checks with the warning sound.
void HandOnNotYetThere() { MessageBeep(MB_OK); }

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
  // One dialog record for the process, as its filter index stays.
  static OPENFILENAME ofn;
  static char file[kLogPathSize + 1];
  static char title[kLogPathSize + 1];
  static std::string caption;
  caption = LoadResourceString(kMsgLogExportTitle);
  std::snprintf(file, sizeof file, "%s", kLogFileName);
  title[0] = '\0';
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFilter = kLogFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = kLogPathSize;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = kLogPathSize;
  ofn.lpstrInitialDir = ".";
  ofn.lpstrTitle = caption.c_str();
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (GetSaveFileName(&ofn)) {
    std::int32_t length = 0;
    const char* log = m_pJournal ? m_pJournal->getLog(m_Pot, m_FaxId, 0, &length) : nullptr;
    if (!log) {
      AfxMessageBox(kMsgNoLogEntry, MB_OK);
    } else if (std::FILE* out = std::fopen(file, "w"); !out) {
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

void CFaxView::HandOn() {
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  const int answer = DocumentChangesPending() ? AfxMessageBox(kMsgSaveDocument, MB_YESNOCANCEL) : IDNO;
  if (answer == IDYES) {
    // A text box that cannot be committed hands nothing on.
    if (!CommitPending()) {
      bRPCSemaphore = 0;
      return;
    }
    // The save must run inside the command that holds the flag, or Yes
    // would hand on the stored version after all.
    bRPCSemaphore = 0;
    OnSave();
    bRPCSemaphore = 1;
  }
  if (answer != IDCANCEL) HandOnNotYetThere();
  bRPCSemaphore = 0;
}

void CFaxView::OnDocSend() {
  ZT_TRACE_METHOD("CFaxView::OnDocSend");
  if (m_Pot != topf_desk) {
    AfxMessageBox(kMsgDeskOnly, MB_OK);
    return;
  }
  HandOn();
}

void CFaxView::OnDocForward() {
  ZT_TRACE_METHOD("CFaxView::OnDocForward");
  if (m_FaxId == -1) {
    AfxMessageBox(kMsgNoDocument, MB_OK);
    return;
  }
  HandOn();
}

}  // namespace zt::client
