// kovpr: the printer dialog library. Its one export takes a file printed to
// the fax MAPI printer from the printer mailer and sends it as a fax from
// the user's account on the user server.
#include "common/catalog/lang.h"
#include "common/rpc/rpc_runtime.h"
#include "platform/base/message_box.h"
#include "print/kovpr/boxes.h"
#include "print/kovpr/dialog_run.h"
#include "print/mailer/printer_dialog_params.h"

namespace {

// The library's RPC runtime and catalog, from its load to its unload.
struct Library {
  bool runtime = false;
  Library() {
    if (!RpcInitialised()) {
      RpcInit();
      runtime = true;
    }
    InitializeLanguageForAddress(this);
  }
  ~Library() {
    if (runtime) RpcCleanup();
    LangFreeAll();
  }
} g_library;

}  // namespace

extern "C" __attribute__((visibility("default"))) int KOVPrinterDialog(KOVPrinterDialogParams* params) {
  if (!params || params->version == 0) return kovpr::Box("wrong version", "kovpr.dll", MB_ICONERROR);
  return kovpr::RunPrinterDialog(params->path ? params->path : "", params->text ? params->text : "");
}
