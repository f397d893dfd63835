/*
 * Looks the session up through the application and its frame at every call, so a dialog must
 * expect null each time, and brackets a server call with the constructor and destructor of
 * CallScope.
 */
#include "legacy/client/frame/master_data_dialog.h"

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/frame/main_frame.h"
#include "platform/ui/dialog/cursors.h"

namespace zt::client {

ZENTRA* CMasterDataDialog::Session() {
  CFaxApp* app = FaxApp();
  return app && app->m_pMainFrame ? app->m_pMainFrame->m_pSession : nullptr;
}

void CMasterDataDialog::ShowFailure() const { AfxMessageBox(kMasterDataFailed); }

// The FALSE is for OnInitDialog to pass on, which tells the dialog manager to leave the focus
// alone.
BOOL CMasterDataDialog::EndAfterFailure(int result) {
  ShowFailure();
  EndDialog(result);
  return FALSE;
}

void CMasterDataDialog::Focus(UINT id) {
  if (CWnd* control = GetDlgItem(static_cast<int>(id))) GotoDlgCtrl(control);
}

void CMasterDataDialog::LimitText(UINT id, int most) {
  SendDlgItemMessage(static_cast<int>(id), EM_LIMITTEXT, static_cast<WPARAM>(most), 0);
}

CMasterDataDialog::CallScope::CallScope(CWnd* dialog) : dialog_(dialog) {
  BeginWaitCursor();
  dialog_->EnableWindow(FALSE);
}

CMasterDataDialog::CallScope::~CallScope() {
  dialog_->EnableWindow(TRUE);
  EndWaitCursor();
}

}  // namespace zt::client
