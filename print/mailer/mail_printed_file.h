// One mailing of the printer mailer: the printed file goes to the printer
// dialog library or, without it, into the mail client's compose box
// through Simple MAPI; either way it is deleted at the end.
#ifndef ZT_PRINT_MAILER_MAIL_PRINTED_FILE_H
#define ZT_PRINT_MAILER_MAIL_PRINTED_FILE_H

#include <string>

#include "platform/com/hresult.h"
#include "print/mailer/mailed_file.h"

// The two libraries, by absolute path.
struct MailerLibraries {
  std::string printer_dialog;
  std::string simple_mapi;
};

// Those of the installation's library folder.
MailerLibraries InstalledMailerLibraries();

// Runs on the mailing's own thread; the dialogs run on the window thread.
// 0 when the dialog library was used, else the Simple MAPI result or the
// error of a library that could not be loaded.
HRESULT MailPrintedFile(MailedFile& file, const std::string& text, const MailerLibraries& libraries);

// The attachment's name: "fax.tif" when the path holds ".tif", else
// "telex.txt".
const char* AttachmentName(const std::string& path);

#endif
