// The base of the dialogs the fax client shares with the driver job
// library: the framework's dialog in the client; in the driver's build
// (ZT_DRIVER_DIALOGS) the driver's dialog base, whose modal loop runs in a
// host that is not ours. Each dialog is written once on CClientDialog.
#ifndef ZT_LEGACY_CLIENT_SHARED_DIALOG_BASE_H
#define ZT_LEGACY_CLIENT_SHARED_DIALOG_BASE_H

#include "platform/ui/dialog/framework.h"

#if defined(ZT_DRIVER_DIALOGS)
#include "legacy/drvjob/dialog_pd.h"

// The driver's base takes its owner from a variable holding the owner's
// handle: here the parent's, held by the dialog itself.
struct ClientDialogOwner {
  explicit ClientDialogOwner(zt::ui::CWnd* parent) : m_hOwner(parent ? parent->m_hWnd : nullptr) {}
  zt::ui::HWND m_hOwner;
};

class CClientDialog : private ClientDialogOwner, public CDialogPD {
 public:
  CClientDialog(zt::ui::UINT template_id, zt::ui::CWnd* parent)
      : ClientDialogOwner(parent), CDialogPD(template_id, &m_hOwner) {}
};
#else
class CClientDialog : public zt::ui::CDialog {
 public:
  CClientDialog(zt::ui::UINT template_id, zt::ui::CWnd* parent) : zt::ui::CDialog(template_id, parent) {}
};
#endif

#endif
