// The password change "Paßwort ändern" (template 5000): the old password,
// the new one and its repetition; OK has the server change the user's
// password. The three fields and the dialog's buffers are wiped on OK, on
// Cancel and on the close box, and after every answer of the server; no
// password is traced or written anywhere.
#ifndef ZT_LEGACY_CLIENT_FRAME_PASSWORD_DIALOG_H
#define ZT_LEGACY_CLIENT_FRAME_PASSWORD_DIALOG_H

#include "legacy/client/frame/master_data_dialog.h"

namespace zt::client {

inline constexpr UINT IDD_PASSWORD = 5000;
inline constexpr UINT IDC_PASSWORD_OK = 5001;
inline constexpr UINT IDC_PASSWORD_CANCEL = 5002;
inline constexpr UINT IDC_PASSWORD_OLD = 5003;
inline constexpr UINT IDC_PASSWORD_NEW = 5004;
inline constexpr UINT IDC_PASSWORD_REPEAT = 5005;
// The server keeps at most 20 characters.
inline constexpr int kPasswordSize = 21;

class CDialogPassword : public CMasterDataDialog {
 public:
  explicit CDialogPassword(zt::ui::CWnd* parent);
  ~CDialogPassword() override;

  char m_szOldPassword[kPasswordSize] = {};
  char m_szNewPassword[kPasswordSize] = {};
  char m_szRepeatPassword[kPasswordSize] = {};

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override;

 private:
  void OnOk();
  // Empties the three fields and the buffers.
  void Wipe();
  // The message of the server's answer, the fields wiped, the focus on the
  // old password.
  void Refused(UINT string_id);
};

}  // namespace zt::client

#endif
