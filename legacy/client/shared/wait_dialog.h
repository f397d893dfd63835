// The modeless wait dialog shown during long server calls: its creator
// makes its window with Create and destroys it when the call has ended.
#ifndef ZT_LEGACY_CLIENT_SHARED_WAIT_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_WAIT_DIALOG_H

#include "platform/ui/dialog/framework.h"

inline constexpr UINT IDD_WAIT = 9800;

class CDialogWait : public zt::ui::CDialog {
 public:
  CDialogWait(zt::ui::CWnd* parent, int unused);
  // The window, shown and painted at once; FALSE when it cannot be made.
  BOOL Create();

 private:
  zt::ui::CWnd* m_pParent;
};

#endif
