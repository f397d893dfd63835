// ZTPRLIB: prints a file through the print shell and the internal printers
// and uploads the pages that arrive in the printer mailbox into a server
// document. The connector's document conversion calls it for attachments
// no converter of its own handles.
#ifndef ZT_PRINT_PRLIB_ZTPRLIB_H
#define ZT_PRINT_PRLIB_ZTPRLIB_H

#include <cstdint>

#include "common/rpc/rpc_client.h"
#include "platform/base/win_types.h"
#include "platform/com/hresult.h"

// An opened printer: the cell that holds the printer mutex.
struct ZTPrinterCell;
using ZTPRINTER = ZTPrinterCell*;

// Document kinds: 1 a raster document of any number of pages, 2 and 6 a
// text (uploaded as formats 6 and 16), any other a raster document of
// which only the first page is taken.
inline constexpr int16_t kZtKindRaster = 1;

// The time-out result: HRESULT_FROM_WIN32 of the time-out error (1460).
inline constexpr HRESULT kZtPrintTimeout = static_cast<HRESULT>(0x800705B4u);

extern "C" {

// Opens the printer: the cell with the machine's printer mutex (created or
// opened, not owned). On failure *printer is null and the result is the
// last error as an HRESULT.
__attribute__((visibility("default"))) HRESULT ZTOpenPrinter(ZTPRINTER* printer);

// Prints the file at path and uploads its pages into the user's document,
// from *page_counter + 1 on; *page_counter is the last page stored. Holds
// the printer mutex for the document. block_size (above 0) bounds the
// bytes of one upload call, user has at most 10 characters (else
// E_INVALIDARG, nothing started). The print shell "ztprshtl" of the
// installation's library folder prints it; convert asks the shell to
// convert the file first. S_OK, kZtPrintTimeout, E_FAIL (the server refused
// or could not be reached, the mailbox failed or held a bad page),
// E_OUTOFMEMORY, the print shell's own failure code, or a system error.
__attribute__((visibility("default"))) HRESULT ZTPrintDocument(ZTPRINTER printer, const char* path,
                                                               RpcClient* client, int32_t block_size,
                                                               const char* user, int32_t document,
                                                               int32_t* page_counter, int16_t kind, BOOL convert);

// Closes the printer and sets *printer to null; S_OK always.
__attribute__((visibility("default"))) HRESULT ZTClosePrinter(ZTPRINTER* printer);
}

#endif
