// The argument of the printer dialog library's one export, which the
// printer mailer calls with a printed file.
#ifndef ZT_PRINT_MAILER_PRINTER_DIALOG_PARAMS_H
#define ZT_PRINT_MAILER_PRINTER_DIALOG_PARAMS_H

#include <cstdint>

struct KOVPrinterDialogParams {
  uint32_t version;  // always 1; 0 is refused
  const char* path;  // the printed TIFF file
  const char* text;  // the print job's document name
};

using KOVPrinterDialogFunction = int (*)(KOVPrinterDialogParams*);

inline constexpr char kPrinterDialogExport[] = "KOVPrinterDialog";
// The libraries the mailer loads from the installation's library folder:
// the printer dialog and the mail client's Simple MAPI.
inline constexpr char kPrinterDialogLibrary[] = "kovpr.so";
inline constexpr char kSimpleMapiLibrary[] = "libzt_platform_mapi_simple.so";

#endif
