/*
 * Gives a fax document its bitmap record at construction, empty until the view loads a page into
 * it, and deletes that record with the document, after freeing a page that is still in it.
 */
#include "legacy/client/frame/fax_documents.h"

#include "legacy/client/frame/fax_app.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

CFaxDoc::CFaxDoc() : pBitmap(new BITMAPHANDLE{}) {
  ZT_TRACE_METHOD("CFaxDoc::CFaxDoc");
  L_InitBitmap(pBitmap, 0, 0, 0);
  TTrace.tracePrintf(__FILE__, __LINE__, "CFaxDoc::CFaxDoc", T_TRACE::kInfo, "CFaxDoc->pBitmap %ld",
                     static_cast<long>(reinterpret_cast<std::intptr_t>(pBitmap)));
}

CFaxDoc::~CFaxDoc() {
  ZT_TRACE_METHOD("CFaxDoc::~CFaxDoc");
  if (!pBitmap) return;
  // The view normally released the page already; this is for one it left.
  FreeBitmap(pBitmap);
  delete pBitmap;
  pBitmap = nullptr;
}

BOOL CFaxDoc::OnNewDocument() {
  ZT_TRACE_METHOD("CFaxDoc::OnNewDocument");
  // When the base refuses, the placeholder title is not set.
  if (!CDocument::OnNewDocument()) return FALSE;
  SetTitle(LoadResourceString(kNoDocumentTitle));
  return TRUE;
}

}  // namespace zt::client
