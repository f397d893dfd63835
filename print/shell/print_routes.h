// The print shell's two routes from a document to an internal printer, on
// the converter table: route one runs an in-process converter library for
// raster documents, route two a converter program or a built-in reader (a
// text document only this way). Either hands the pages or the text to the
// printer's driver, then waits until the print library has read them.
#ifndef ZT_PRINT_SHELL_PRINT_ROUTES_H
#define ZT_PRINT_SHELL_PRINT_ROUTES_H

#include <string>

#include "platform/base/kernel_objects.h"
#include "platform/com/hresult.h"
#include "print/shell/shell_command.h"

namespace ztshell {

// The document mutex the shell holds, and whether a wait has taken it.
struct DocumentHold {
  HANDLE mutex = nullptr;
  bool owned = false;
};

// Route one. E_FAIL without trying when $ZT_MAPIOLEOFF is set, for a text
// document, for the extensions that never take it (".htm", ".tif",
// ".tiff", ".vsd", ".snp", ".txt"), for ".ppt" with $ZT_USEPPT (the
// presentation program is not there) and when no library is registered.
HRESULT PrintViaIPrint(const ShellCommand& command, DocumentHold* hold);

// Route two. HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION) when the extension
// has no converter for the kind of document.
HRESULT PrintViaShell(const ShellCommand& command, DocumentHold* hold);

// Waits for the document mutex while delivering the windows' messages, at
// most 25 s after the last message; hold->owned when it was taken.
void WaitForDocument(DocumentHold* hold);

}  // namespace ztshell

#endif
