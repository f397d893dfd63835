/*
 * Prints a range of a stored document's pages. PrintFaxPages measures the printable area once,
 * then has PrintFaxPage fetch, expand, draw and free one page at a time, so a single expanded page
 * is held at once. Both run inside a job the caller has started and must end.
 */
#include "legacy/client/shared/print_fax_page.h"

#include "legacy/client/shared/page_bitmap.h"
#include "legacy/client/shared/print_progress_dialog.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"
#include "platform/imaging/imaging.h"

using namespace zt::ui;
using namespace zt::imaging;

int PrintFaxPage(CDC* dc, long pot, long faxid, short page, int width, int height) {
  ZT_TRACE_METHOD("PrintFaxPage");
  // The class library's session is the process's: an object of our own
  // reads through it.
  JOURNAL journal;
  const page_dat* data = journal.getDocPage(pot, faxid, page, JOURNAL::clssetPCTAsIs);
  BITMAPHANDLE bitmap{};
  if (!data || data->page_dat_len == 0 ||
      !ConvertCompressedFaxToLead(nullptr, data->page_dat_val, static_cast<long>(data->page_dat_len), &bitmap)) {
    AfxMessageBox(kMsgPageUnreadable, MB_OK);
    return 0;
  }
  int result = 0;
  // A failed StartPage skips the drawing but still reaches FreeBitmap below.
  if (dc && dc->StartPage() > 0) {
    const RECT area{0, 0, width, height};
    const bool drawn = L_PrintBitmap(*dc, &bitmap, &area) == zt::imaging::SUCCESS;
    // EndPage runs even after a failed drawing, so a started page is closed; both must succeed for
    // 1.
    result = dc->EndPage() > 0 && drawn ? 1 : 0;
  }
  FreeBitmap(&bitmap);
  return result;
}

// Both ends are included; from greater than to prints nothing and gives true.
bool PrintFaxPages(CDC* dc, CDialogPrint& progress, long pot, long faxid, short from, short to) {
  const int width = dc->GetDeviceCaps(HORZRES);
  const int height = dc->GetDeviceCaps(VERTRES);
  for (short page = from; page <= to; ++page) {
    // Asked before each page, so a cancel takes effect between pages.
    if (progress.m_bCancelled || CDialogPrint::UserAborted()) return false;
    progress.ShowLine(IDC_PRINT_DOCUMENT, kMsgPrintDocument, faxid);
    progress.ShowLine(IDC_PRINT_PAGE, kMsgPrintPage, page);
    if (!PrintFaxPage(dc, pot, faxid, page, width, height)) return false;
  }
  return true;
}
