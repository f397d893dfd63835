// The user's server actions "Aktionen des Servers" (template 1300): what the
// server does by itself when a document arrives for the user or one of the
// user's sendings fails or succeeds (print it, send a mail, light a lamp,
// call with a voice message), the server printer it prints on, the mail
// address and the number it calls. All of it lives in the user's record on
// the user program.
#ifndef ZT_LEGACY_CLIENT_FRAME_ACTIONS_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_ACTIONS_DIALOG_H

#include "legacy/client/frame/master_data_dialog.h"

namespace zt::client {

inline constexpr UINT IDD_ACTIONS = 1300;
inline constexpr UINT IDC_ACTIONS_OK = 1301;
inline constexpr UINT IDC_ACTIONS_CANCEL = 1302;
// The check boxes 1303 to 1314: printing, mail, light and voice, each for a
// document received, a sending failed and a sending succeeded.
inline constexpr UINT IDC_ACTIONS_FIRST_CHECK = 1303;
inline constexpr UINT IDC_ACTIONS_PRINTER = 1315;
inline constexpr UINT IDC_ACTIONS_MAIL = 1316;
inline constexpr UINT IDC_ACTIONS_PHONE = 1317;

class CDialogActions : public CMasterDataDialog {
 public:
  explicit CDialogActions(zt::ui::CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_ACTIONS_CANCEL); }

 private:
  void OnOk();
};

}  // namespace zt::client

#endif
