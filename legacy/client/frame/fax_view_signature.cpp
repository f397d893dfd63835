// The user's signature in the fax view: a selected region stored on the
// server as the signature, and the stored one pasted to float over the
// page. The server keeps it as the paste takes it, rows top to bottom and
// its ink as 0 bits, without the flip and inversion of document pages, so
// a signature cut and pasted back lands upright with the same ink.
#include <cstdlib>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/fax_view_busy.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/imaging/imaging.h"

namespace zt::client {

void CFaxView::OnSignaturePaste() {
  ZT_TRACE_METHOD("CFaxView::OnSignaturePaste");
  if (bRPCSemaphore || !GetDocument() || !EditablePage() || m_pTextEdit) return;
  const FaxViewBusy busy(this);
  ZENTRA* session = FrameSession();
  const page_dat* signature = session ? session->getSignature() : nullptr;
  if (!signature) {
    AfxMessageBox(kMsgNoSignature, MB_OK);
    return;
  }
  // Read beside the paste that may float: a signature that cannot be read
  // leaves that one as it is.
  auto* read = new BITMAPHANDLE{};
  L_InitBitmap(read, 0, 0, 0);
  const HDC dc = m_hWnd ? GetDC(m_hWnd) : nullptr;
  const int converted =
      ConvertCompressedFaxToLead(dc, signature->page_dat_val, static_cast<long>(signature->page_dat_len), read);
  if (dc) ReleaseDC(m_hWnd, dc);
  if (!converted) {
    FreeBitmapRecord(read);
    AfxMessageBox(kMsgConvertPage, MB_OK);
    return;
  }
  FreeBitmapRecord(m_pPasteBitmap);
  m_pPasteBitmap = read;
  m_bPasteTransparent = 1;
  DoPaste(NOTSRCCOPY);
}

void CFaxView::OnSignatureCut() {
  ZT_TRACE_METHOD("CFaxView::OnSignatureCut");
  if (bRPCSemaphore || m_pTextEdit || !m_bSelectionShown || m_bPastePending) return;
  const FaxViewBusy busy(this);
  auto* region = new BITMAPHANDLE{};
  CopySelectionToBitmap(region);
  // The region comes in the page's row order, bottom-up.
  if (region->Flags & zt::imaging::BITMAP_ALLOCATED) L_FlipBitmap(region);
  page_dat compressed{};
  const int made = (region->Flags & zt::imaging::BITMAP_ALLOCATED) && ConvertLeadToCompressedFax(&compressed, region, 0);
  FreeBitmapRecord(region);
  if (!made) {
    AfxMessageBox(kMsgCompressRegion, MB_OK);
    return;
  }
  ZENTRA* session = FrameSession();
  if (!session || session->putSignature(&compressed) != 0) AfxMessageBox(kMsgSignatureFailed, MB_OK);
  std::free(compressed.page_dat_val);
}

}  // namespace zt::client
