/*
 * Runs the port settings dialog: Fill loads the current settings into the controls when it opens,
 * and Save reads them back and stores them on OK. Cancel closes it without storing anything. The
 * state in between lives in the controls alone.
 */
#include "print/portmon/port_config.h"

#include "platform/ui/dialog/dialog_messages.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/modules.h"
#include "print/portmon/settings.h"

namespace portmon {
namespace {

using namespace zt::ui;

constexpr int kHostChars = 128;

// The mapping group and its buttons are enabled only while the user check is.
void EnableMapping(HWND dialog) {
  const BOOL on = IsDlgButtonChecked(dialog, kUserLockCheck) == BST_CHECKED;
  for (int id : {kMappingGroup, kMappingNone, kMappingUpper, kMappingLower}) EnableWindow(GetDlgItem(dialog, id), on);
}

void Fill(HWND dialog) {
  const Settings settings = SettingsNow();
  SetDlgItemText(dialog, kHostEdit, settings.host.c_str());
  CheckDlgButton(dialog, kUserLockCheck, settings.user_lock ? BST_CHECKED : 0);
  // The cast needs NameMapping to number none, upper and lower 0, 1 and 2, in the order of the
  // button ids: 1 checks 1002 + 1 = 1003, kMappingUpper.
  CheckRadioButton(dialog, kMappingNone, kMappingLower, kMappingNone + static_cast<int>(settings.mapping));
  // Comes after the check box is set, because it reads that box.
  EnableMapping(dialog);
}

void Save(HWND dialog) {
  Settings settings;
  // Room for 128 characters and the NUL; a longer host is cut.
  char host[kHostChars + 1] = "";
  GetDlgItemText(dialog, kHostEdit, host, sizeof host);
  settings.host = host;
  settings.user_lock = IsDlgButtonChecked(dialog, kUserLockCheck) == BST_CHECKED;
  // The mapping is read even while its buttons are disabled, so it is kept when the user check is
  // switched off.
  settings.mapping = IsDlgButtonChecked(dialog, kMappingNone) == BST_CHECKED    ? NameMapping::kNone
                     : IsDlgButtonChecked(dialog, kMappingUpper) == BST_CHECKED ? NameMapping::kUpper
                                                                                 : NameMapping::kLower;
  SettingsSave(settings);
}

INT_PTR CALLBACK_ConfigProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    Fill(dialog);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  switch (LOWORD(wparam)) {
    case kUserLockCheck:
      if (HIWORD(wparam) == BN_CLICKED) EnableMapping(dialog);
      return TRUE;
    case IDOK:
      Save(dialog);
      EndDialog(dialog, IDOK);
      return TRUE;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void RunConfigurationDialog(::HWND__* window) {
  DialogBoxParam(ThisModule(), kConfigDialog, reinterpret_cast<HWND>(window), &CALLBACK_ConfigProc, 0);
}

}  // namespace portmon
