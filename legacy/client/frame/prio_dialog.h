// The default send priority "Default-Priorität" (template 1800): the
// priority of the user's record on the user program, 1 to 100 percent.
#ifndef ZT_LEGACY_CLIENT_FRAME_PRIO_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_PRIO_DIALOG_H

#include "legacy/client/frame/master_data_dialog.h"

namespace zt::client {

inline constexpr UINT IDD_PRIO = 1800;
inline constexpr UINT IDC_PRIO_OK = 1801;
inline constexpr UINT IDC_PRIO_CANCEL = 1802;
inline constexpr UINT IDC_PRIO_VALUE = 1803;

class CDialogPrio : public CMasterDataDialog {
 public:
  explicit CDialogPrio(zt::ui::CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_PRIO_CANCEL); }

 private:
  void OnOk();
};

}  // namespace zt::client

#endif
