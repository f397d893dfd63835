#include "legacy/client/frame/fax_documents.h"

#include "legacy/client/frame/fax_app.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

BOOL CFaxDoc::OnNewDocument() {
  ZT_TRACE_METHOD("CFaxDoc::OnNewDocument");
  if (!CDocument::OnNewDocument()) return FALSE;
  SetTitle(LoadResourceString(kNoDocumentTitle));
  return TRUE;
}

CFaxView::CFaxView() {
  if (CFaxApp* app = FaxApp()) app->m_pFaxView = this;
}

CFaxView::~CFaxView() {
  if (CFaxApp* app = FaxApp(); app && app->m_pFaxView == this) app->m_pFaxView = nullptr;
}

CViewDoclist::CViewDoclist() : CFormView(IDD_DOCLIST) {
  if (CFaxApp* app = FaxApp()) app->m_pViewDoclist = this;
}

CViewDoclist::~CViewDoclist() {
  if (CFaxApp* app = FaxApp(); app && app->m_pViewDoclist == this) app->m_pViewDoclist = nullptr;
}

void CViewDoclist::OnSize(int width, int height) {
  struct Placement {
    int id, x, y, cx, cy;
  };
  const Placement placements[] = {
      {IDC_DOCLIST_TREE, 22, 22, width - 22, height - 72},
      {IDC_DOCLIST_OK, 22, height - 40, 70, 30},
      {IDC_DOCLIST_DELETE, 112, height - 40, 70, 30},
  };
  for (const Placement& p : placements)
    if (HWND control = GetDlgItem(p.id)) zt::ui::MoveWindow(control, p.x, p.y, p.cx, p.cy, TRUE);
}

}  // namespace zt::client
