// The INSTALL/REMOVE dialog with the detection when it opens, and the
// message dialog that shows results, errors and notes.
#include <string>

#include "platform/base/error_text.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"
#include "platform/ui/window_thread.h"
#include "setup/install/install_library.h"
#include "setup/printer/printer_setup.h"

namespace zt::setup {
namespace {

using namespace zt::ui;

INT_PTR ActionProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  PrinterRun& run = ThisRun();
  if (msg == WM_INITDIALOG) {
    SetWindowText(dialog, State().install_caption.c_str());
    const bool supported = Detect();
    SetDlgItemText(dialog, kSystemLine, run.system_line.c_str());
    SetDlgItemText(dialog, kReport, run.report.c_str());
    // A system the package is not for is named and not installed.
    for (int id : {kInstallButton, kRemoveButton})
      if (HWND button = GetDlgItem(dialog, id)) EnableWindow(button, supported ? TRUE : FALSE);
    SetFocus(GetDlgItem(dialog, supported ? kInstallButton : IDCANCEL));
    return FALSE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case kInstallButton:
      run.action = kInstall;
      EndDialog(dialog, 1);
      break;
    case kRemoveButton:
      run.action = run.installed ? kRemove : kNothing;
      EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      run.action = kNothing;
      EndDialog(dialog, 0);
      break;
    default:
      break;
  }
  return TRUE;
}

INT_PTR MessageProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_INITDIALOG) {
    SetDlgItemText(dialog, kReport, reinterpret_cast<const std::string*>(lparam)->c_str());
    // OK has the focus, so that Return confirms, not the text.
    SetFocus(GetDlgItem(dialog, IDOK));
    return FALSE;
  }
  if (msg == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) EndDialog(dialog, 1);
  return msg == WM_COMMAND;
}

}  // namespace

void MessageDialog(const std::string& text) {
  auto show = [&text] {
    DialogBoxParam(nullptr, kMessageDialog, State().progress, &MessageProc, reinterpret_cast<LPARAM>(&text));
  };
  // The steps' thread has the window thread show it, and waits.
  if (OffWindowThread())
    RunOnWindowThread(show);
  else
    show();
}

void ErrorDialog(DWORD code) {
  char text[512] = {};
  FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                nullptr);
  ++ThisRun().errors;
  MessageDialog(text);
}

int ActionDialog() { return DialogBoxParam(nullptr, kActionDialog, nullptr, &ActionProc, 0) == 1 ? 1 : 0; }

}  // namespace zt::setup
