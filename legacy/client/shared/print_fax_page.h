// One server page on one printer page: the page fetched as stored,
// expanded and printed scaled into the printable area of a printer context
// on which a job runs (printer_dc.h).
#ifndef ZT_LEGACY_CLIENT_SHARED_PRINT_FAX_PAGE_H
#define ZT_LEGACY_CLIENT_SHARED_PRINT_FAX_PAGE_H

#include "platform/ui/dialog/dc.h"

inline constexpr UINT kMsgPageUnreadable = 1210;  // "Error ConvertCompressedFaxToLead()"

// 1 when the page went to the printer; 0 when it could not be fetched or
// expanded (after message 1210) or the job ended (aborted, cancelled or a
// printer failure), leaving the job to its caller.
int PrintFaxPage(zt::ui::CDC* dc, long pot, long faxid, short page, int width, int height);

class CDialogPrint;
// Pages from to to of one document scaled into the context's printable
// area, each named in the progress dialog first: false, the rest left
// out, once the dialog was cancelled or a page failed.
bool PrintFaxPages(zt::ui::CDC* dc, CDialogPrint& progress, long pot, long faxid, short from, short to);

#endif
