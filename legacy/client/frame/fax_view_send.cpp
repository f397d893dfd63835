// The fax view's commands that hand the open document on: sending a desk
// document and forwarding a document of any pot, each after the question
// whether to save its changes first.
#include <cstring>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/forward_dialog.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/send_select_dialog.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

void CFaxView::OnDocSend() {
  ZT_TRACE_METHOD("CFaxView::OnDocSend");
  if (m_Pot != topf_desk) {
    AfxMessageBox(kMsgDeskOnly, MB_OK);
    return;
  }
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  if (AskToSaveChanges() != IDCANCEL) {
    const long documents[] = {m_FaxId, 0};
    char comments[1][31] = {};
    std::memcpy(comments[0], m_szTitle, sizeof comments[0] - 1);
    CDialogSendSelect dialog(this, m_pJournal, &m_nLastDeskTop, documents, comments);
    dialog.DoModal();
  }
  bRPCSemaphore = 0;
}

void CFaxView::OnDocForward() {
  ZT_TRACE_METHOD("CFaxView::OnDocForward");
  if (m_FaxId == -1) {
    AfxMessageBox(kMsgNoDocument, MB_OK);
    return;
  }
  if (bRPCSemaphore) return;
  bRPCSemaphore = 1;
  if (AskToSaveChanges() != IDCANCEL) {
    const long documents[] = {m_FaxId, 0};
    CDialogForward dialog(this, m_pJournal, m_Pot, documents, nullptr);
    dialog.DoModal();
  }
  bRPCSemaphore = 0;
}

}  // namespace zt::client
