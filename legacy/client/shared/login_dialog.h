// The login dialog (template 2500): the user id and server host from the
// settings file, the password typed; "&Login" logs the session in. It ends
// with 2501 only after a successful login, with 2502 when the user gives up.
// A user id the class library cannot keep whole (more than 10 characters,
// or one the identifier filter refuses) is refused before any login.
// The password is wiped from the dialog's field and buffers once the login
// has answered; it is never traced or stored.
#ifndef ZT_LEGACY_CLIENT_SHARED_LOGIN_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_LOGIN_DIALOG_H

#include <string>

#include "legacy/client/shared/dialog_base.h"

class ZENTRA;

inline constexpr UINT IDD_LOGIN = 2500;
inline constexpr UINT IDC_LOGIN = 2501;
inline constexpr UINT IDC_LOGIN_CANCEL = 2502;
inline constexpr UINT IDC_LOGIN_USER = 2503;
inline constexpr UINT IDC_LOGIN_PASSWORD = 2505;
inline constexpr UINT IDC_LOGIN_SETUP = 2507;

class CDialogLogin : public CClientDialog {
 public:
  CDialogLogin(zt::ui::CWnd* parent, ZENTRA* session);

  // The result of the last ZENTRA::login the dialog made; -1 when it made
  // none (the user gave up before trying, or each try was refused before
  // reaching the server).
  long LastLoginResult() const { return m_lLastLogin; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnLogin(); }
  void OnCancel() override { EndDialog(IDC_LOGIN_CANCEL); }

 private:
  void ReadLoginSettings();
  // The settings dialog; after its OK the user id and host are read again.
  void RunSetup();
  void OnLogin();
  // ZENTRA::login under the wait cursor with the dialog disabled.
  long LogIn(const char* user, const char* password);
  void FocusPassword();

  ZENTRA* m_pSession;
  std::string m_strHost;
  std::string m_strUser;
  long m_lLastLogin = -1;
};

#endif
