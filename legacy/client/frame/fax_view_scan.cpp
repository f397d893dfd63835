// The fax view's scan: the server scans on a free scanner into the user's
// desk, where the new-document poll finds the document; the view itself
// changes nothing.
#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/shared/scan_select_dialog.h"
#include "legacy/rpcclasses/ttrace.h"

namespace zt::client {

void CFaxView::OnScan() {
  ZT_TRACE_METHOD("CFaxView::OnScan");
  CDialogScanSelect dialog(this, kScanNow, m_pJournal);
  dialog.DoModal();
}

}  // namespace zt::client
