// The toolkit side of printer contexts, for the dialect's own files: the
// context made for the printer the print dialog chose, and the page its
// drawing lands on.
#ifndef ZT_PLATFORM_UI_DIALOG_PRINTER_INTERNAL_H
#define ZT_PLATFORM_UI_DIALOG_PRINTER_INTERNAL_H
#pragma GCC visibility push(default)

#include <QImage>

#include "platform/ui/dialog/gdi_internal.h"
#include "platform/ui/responder.h"

namespace zt::ui::dlg {

// Every printer context's resolution, both axes.
inline constexpr int kPrinterDpi = 300;

// A printer context for the print dialog's answer; null when its printer
// cannot be had.
HDC MakePrinterContext(const PrintAnswer& answer);
// The page being drawn on a printer context; null outside a page and for
// every other context.
QImage* PageOf(HDC dc);
// GetDeviceCaps of a printer context.
int PrinterCaps(HDC dc, int index);

}  // namespace zt::ui::dlg

#pragma GCC visibility pop
#endif
