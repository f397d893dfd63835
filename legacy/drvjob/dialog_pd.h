// The driver job library's dialog base: its modal dialogs run a loop of
// their own, so they work in a printing process whose thread the framework
// knows nothing of. The owner comes from a variable holding its window
// handle (null: none); an owner that was enabled is disabled while the
// dialog runs. The dialog is centred and stays above other windows.
#ifndef ZT_LEGACY_DRVJOB_DIALOG_PD_H
#define ZT_LEGACY_DRVJOB_DIALOG_PD_H

#include "platform/ui/dialog/framework.h"

class CDialogPD : public zt::ui::CDialog {
 public:
  CDialogPD(zt::ui::UINT template_id, zt::ui::HWND* owner);

  // The dialog's result; -1 when the current resource module has no such
  // template or the dialog cannot be made.
  zt::ui::INT_PTR DoModal() override;
  // The framework's modal loop with the flags (MLF_...); the result, -1 on
  // a quit, which stays pending for the loop below.
  int TRunModalLoop(DWORD flags);
  void DisableDialog() { EnableWindow(FALSE); }
  void EnableDialog() { EnableWindow(TRUE); }

 protected:
  BOOL OnInitDialog() override;

  zt::ui::HWND* m_phOwner;
  zt::ui::HWND m_hOwnerAtConstruction;
};

#endif
