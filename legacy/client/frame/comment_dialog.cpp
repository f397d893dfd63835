/*
 * Edits a document's comment and writes it to three places in a fixed order. OnInitDialog fills
 * the field from the caller's buffer, and OnOk sends the text to the server first. Only when that
 * succeeds do the caller's buffer and the watch list row change, so a failed call leaves both as
 * they were.
 */
#include "legacy/client/frame/comment_dialog.h"

#include <cstring>
#include <string>

#include "legacy/client/frame/doclist_view.h"
#include "legacy/client/frame/fax_app.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/cursors.h"

namespace zt::client {

CDialogComment::CDialogComment(CWnd* parent, JOURNAL* journal, long pot, long id, char* title)
    : CDialog(IDD_COMMENT, parent), m_pJournal(journal), m_nPot(pot), m_nId(id), m_pszTitle(title) {
  OnCommandId(IDC_COMMENT_OK, [this] { OnOk(); });
  OnCommandId(IDC_COMMENT_CANCEL, [this] { EndDialog(IDC_COMMENT_CANCEL); });
}

BOOL CDialogComment::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogComment::OnInitDialog");
  CenterWindow();
  SendDlgItemMessage(IDC_COMMENT_TEXT, EM_LIMITTEXT, kCommentLength, 0);
  SetDlgItemText(IDC_COMMENT_TEXT, std::string(m_pszTitle, strnlen(m_pszTitle, kCommentLength)));
  GotoDlgCtrl(GetDlgItem(IDC_COMMENT_TEXT));
  return FALSE;
}

void CDialogComment::OnOk() {
  ZT_TRACE_METHOD("CDialogComment::OnOk");
  std::string comment = GetDlgItemText(IDC_COMMENT_TEXT);
  // EM_LIMITTEXT restrains typing only, so the length is enforced again here; 30 characters and
  // the terminator then fit the caller's 32.
  if (comment.size() > static_cast<size_t>(kCommentLength)) comment.resize(kCommentLength);
  BeginWaitCursor();
  EnableWindow(FALSE);
  // Without a journal the result is 12, which as a nonzero value takes the failure path below.
  const long result = m_pJournal ? m_pJournal->putComment2Doc(m_nPot, m_nId, comment.c_str()) : 12;
  EnableWindow(TRUE);
  EndWaitCursor();
  if (result != 0) {
    // The dialog stays: the user may try again or cancel.
    AfxMessageBox(kMsgCommentFailed, MB_OK);
    return;
  }
  std::memcpy(m_pszTitle, comment.c_str(), comment.size() + 1);
  if (CFaxApp* app = FaxApp(); app && app->m_pViewDoclist)
    app->m_pViewDoclist->SetDocumentComment(static_cast<std::int32_t>(m_nPot), static_cast<std::int32_t>(m_nId),
                                            comment.c_str());
  EndDialog(IDC_COMMENT_OK);
}

}  // namespace zt::client
