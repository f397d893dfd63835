// A shared library with its own resources, which it finds under its own
// module handle, as a host loads it.
#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui {
namespace {

INT_PTR CALLBACK_LibraryProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND && LOWORD(wparam) == IDOK) {
    EndDialog(dialog, IDOK);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) HINSTANCE SampleLibraryModule() { return ThisModule(); }

// Its dialog 101, from its own handle.
extern "C" __attribute__((visibility("default"))) INT_PTR SampleLibraryDialog(HWND owner) {
  return DialogBoxParam(ThisModule(), 101, owner, &CALLBACK_LibraryProc, 0);
}

}  // namespace zt::ui
