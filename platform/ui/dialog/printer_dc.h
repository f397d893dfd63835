// Printer contexts: every drawing call of gdi.h works on one as on a
// window's, in the printer's pixels, between StartPage and EndPage of a job
// (outside a page nothing is drawn). They come from the print dialog
// (printing.h).
//
// A printer context is 300 pixels an inch on both axes, whatever the
// printer, PDF files included; HORZRES and VERTRES are the printable area
// of the paper chosen, BITSPIXEL 24 and PLANES 1. Each page is drawn in
// those pixels and goes to the printer at EndPage.
//
// A job always ends: EndDoc finishes it, AbortDoc, a failed page, an abort
// procedure's FALSE and DeleteDC with the job open abort it. A PDF is
// written under a temporary name of its own in the chosen file's folder
// (made afresh, readable by its owner only) and takes the chosen name only
// when EndDoc finishes it; an aborted one is removed, so no file at the
// chosen path ever looks complete when it is not.
#ifndef ZT_PLATFORM_UI_DIALOG_PRINTER_DC_H
#define ZT_PLATFORM_UI_DIALOG_PRINTER_DC_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/dialog/gdi.h"

namespace zt::ui {

// Results of the job calls.
inline constexpr int SP_ERROR = -1;
inline constexpr int SP_APPABORT = -2;  // the abort procedure said FALSE

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  const char* lpszDocName = nullptr;  // the job's name (a PDF's title)
};
// A new job on the printer context: a job number above 0, or SP_ERROR
// (no printer context, a job already open, the output cannot be made).
int StartDoc(HDC dc, const DOCINFO* info);
// A page: above 0, or SP_ERROR, or SP_APPABORT when the abort procedure
// ended the job. A failed EndPage aborts the job.
int StartPage(HDC dc);
int EndPage(HDC dc);
// Finishes the job (a page still open ends first); above 0 or SP_ERROR.
// After an abort it answers SP_ERROR once and the context is free again.
int EndDoc(HDC dc);
// Ends the job without output; above 0 when there was one.
int AbortDoc(HDC dc);
// Runs at every StartPage and EndPage with the context and 0; it may handle
// waiting window messages (ProcessPendingMessages), so a progress dialog's
// Cancel is heard; FALSE aborts the job. Null removes it.
using ABORTPROC = BOOL (*)(HDC dc, int error);
int SetAbortProc(HDC dc, ABORTPROC proc);
// The name of the printer the context prints on, as the print dialog chose
// it (the device name of its DEVNAMES): the system printer's name, or for a
// PDF the file's name without its folder; empty for any other context.
std::string PrinterNameOf(HDC dc);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
