// One run of the printer dialog: log on with the settings of zentra.ini,
// the send dialog, upload and send, log off.
#ifndef ZT_PRINT_KOVPR_DIALOG_RUN_H
#define ZT_PRINT_KOVPR_DIALOG_RUN_H

#include <string>

namespace kovpr {

// Runs the dialog for the printed TIFF file with the caller's comment: 0
// when it was sent or cancelled cleanly, else the answer of the final
// error box. Once logged on it always logs off.
int RunPrinterDialog(const std::string& path, const std::string& comment);

}  // namespace kovpr

#endif
