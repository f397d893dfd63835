#include "legacy/client/shared/wait_dialog.h"

#include "legacy/rpcclasses/ttrace.h"

using namespace zt::ui;

CDialogWait::CDialogWait(CWnd* parent, int) : CDialog(IDD_WAIT, parent), m_pParent(parent) {}

BOOL CDialogWait::Create() {
  ZT_TRACE_METHOD("CDialogWait::Create");
  if (!CDialog::Create(IDD_WAIT, m_pParent)) return FALSE;
  CenterWindow();
  // The call that follows keeps the loop busy: paint now.
  UpdateWindow();
  return TRUE;
}
