/*
 * Hands one printed file to the printer dialog library or, when its export cannot be found, to a
 * compose box opened through Simple MAPI. MailPrintedFile runs the mailing on its caller's thread
 * and loads what it needs for just that mailing; calls that can show a box go through
 * OnWindowThread, which brings their result back. The file stays in place until the dialog or the
 * send has returned.
 */
#include "print/mailer/mail_printed_file.h"

#include "common/trace/trace.h"
#include "platform/base/dynamic_library.h"
#include "platform/base/system_folders.h"
#include "platform/base/win_error.h"
#include "platform/mapi/simple/simple_mapi.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/window_thread.h"
#include "print/mailer/printer_dialog_params.h"

namespace {

#define MAILER_TRACE(level, ...) TracePrintf("ztprnwnd", __LINE__, level, __VA_ARGS__)

using LogonFunction = decltype(&MAPILogon);
using SendMailFunction = decltype(&MAPISendMail);
using LogoffFunction = decltype(&MAPILogoff);

HRESULT LoaderFailure() { return HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_MOD_NOT_FOUND)); }

// On the window thread, where the boxes live.
template <typename F>
auto OnWindowThread(F call) {
  // The call must return a value, as a void result could not be declared here. When the window
  // thread does not take the call, it runs on the current thread instead.
  decltype(call()) result{};
  if (!zt::ui::RunOnWindowThread([&] { result = call(); })) result = call();
  return result;
}

HRESULT SendBySimpleMapi(const std::string& path, const std::string& text, const std::string& library_path) {
  void* library = DynamicLibraryOpen(library_path.c_str());
  if (!library) {
    MAILER_TRACE(TRACE_ERROR, "LoadLibrary() failed, hResult = %lx\n", static_cast<unsigned long>(LoaderFailure()));
    return LoaderFailure();
  }
  const auto logon = reinterpret_cast<LogonFunction>(DynamicLibrarySymbol(library, "MAPILogon"));
  const auto logoff = reinterpret_cast<LogoffFunction>(DynamicLibrarySymbol(library, "MAPILogoff"));
  const auto send = reinterpret_cast<SendMailFunction>(DynamicLibrarySymbol(library, "MAPISendMail"));
  HRESULT result = S_OK;
  // All three entry points are required before the logon, so that a session once opened can also
  // be closed.
  if (!logon || !logoff || !send) {
    result = HRESULT_FROM_WIN32(static_cast<LONG>(ERROR_PROC_NOT_FOUND));
    MAILER_TRACE(TRACE_ERROR, "GetProcAddress() failed, hResult = %lx\n", static_cast<unsigned long>(result));
  } else {
    const auto parent = reinterpret_cast<std::uintptr_t>(OnWindowThread([] { return zt::ui::GetForegroundWindow(); }));
    LHANDLE session = 0;
    result = static_cast<HRESULT>(OnWindowThread([&] { return logon(parent, nullptr, nullptr, MAPI_LOGON_UI, 0, &session); }));
    if (result != 0) {
      MAILER_TRACE(TRACE_ERROR, "lpfnLogon() failed, hResult = %lx\n", static_cast<unsigned long>(result));
    } else {
      // The MAPI structures take non-const pointers, so the texts are copied into locals that live
      // until the send has returned.
      std::string subject = text;
      std::string file_path = path;
      std::string file_name = AttachmentName(path);
      MapiFileDesc file{0, 0, 0xFFFFFFFFu, file_path.data(), file_name.data(), nullptr};
      MapiMessage message{0, subject.data(), nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr, 1, &file};
      // No recipient is set; the user picks one in the compose box. Simple MAPI's error codes are
      // positive, 1 for a cancelled box, so test the result against 0: SUCCEEDED would accept
      // them.
      result = static_cast<HRESULT>(OnWindowThread([&] { return send(session, parent, &message, MAPI_DIALOG, 0); }));
      if (result != 0) MAILER_TRACE(TRACE_ERROR, "lpfnSendMail() failed, hResult = %lx\n", static_cast<unsigned long>(result));
      OnWindowThread([&] { return logoff(session, parent, 0, 0); });
    }
  }
  DynamicLibraryClose(library);
  return result;
}

}  // namespace

MailerLibraries InstalledMailerLibraries() {
  const std::string folder = InstallationLibraryFolder() + "/";
  return {folder + kPrinterDialogLibrary, folder + kSimpleMapiLibrary};
}

// Case matters and the whole path is searched: "/tmp/a.tif.1" gives "fax.tif", "/tmp/a.TIF" gives
// "telex.txt".
const char* AttachmentName(const std::string& path) {
  return path.find(".tif") != std::string::npos ? "fax.tif" : "telex.txt";
}

HRESULT MailPrintedFile(MailedFile& file, const std::string& text, const MailerLibraries& libraries) {
  HRESULT result = S_OK;
  void* dialog_library = DynamicLibraryOpen(libraries.printer_dialog.c_str());
  const auto dialog =
      reinterpret_cast<KOVPrinterDialogFunction>(DynamicLibrarySymbol(dialog_library, kPrinterDialogExport));
  if (dialog) {
    KOVPrinterDialogParams params{1, file.path().c_str(), text.c_str()};
    // The dialog's own return value is dropped, so result stays S_OK.
    OnWindowThread([&] { return dialog(&params); });
  } else {
    MAILER_TRACE(TRACE_DEBUG, "no printer dialog: %s\n", DynamicLibraryError().c_str());
    result = SendBySimpleMapi(file.path(), text, libraries.simple_mapi);
  }
  file.Remove();
  if (dialog_library) DynamicLibraryClose(dialog_library);
  return result;
}
