/*
 * Asks for a user id and password and logs the shared session in. Opening reads the host and user
 * from the client settings and runs the setup dialog first when no real host is stored. The login
 * button and OnOK both reach OnLogin, which checks the id, calls LogIn and turns its result into a
 * closed dialog, a question or a message. The host is not shown; it lives in a member that only
 * the settings refresh.
 */
#include "legacy/client/shared/login_dialog.h"

#include <string.h>

#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/setup_dialog.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/ui/dialog/cursors.h"

using namespace zt::ui;

namespace {

// The host that the setup programs write before anyone has chosen one.
constexpr char kUnsetHost[] = "Vevev-Odazov";
constexpr int kFieldSize = 80;  // at most 79 characters and the terminator

// Messages after a refused login; the dialog stays open.
struct LoginMessage {
  long result;
  UINT string_id;
};
// Results 10 and 11 share one message. A result without a row here, such as the -1 that OnLogin
// sets, leaves the dialog open in silence.
constexpr LoginMessage kLoginMessages[] = {{6, 1472}, {8, 517}, {9, 1467}, {10, 1455}, {11, 1455}};
constexpr UINT kAlreadyLoggedIn = 1473;

}  // namespace

CDialogLogin::CDialogLogin(CWnd* parent, ZENTRA* session) : CClientDialog(IDD_LOGIN, parent), m_pSession(session) {
  OnCommandId(IDC_LOGIN, [this] { OnLogin(); });
  OnCommandId(IDC_LOGIN_CANCEL, [this] { EndDialog(IDC_LOGIN_CANCEL); });
  OnCommandId(IDC_LOGIN_SETUP, [this] { RunSetup(); });
}

// Fills the members only; the callers copy the user into its field themselves.
void CDialogLogin::ReadLoginSettings() {
  m_strHost = ReadClientSetting(kZentraSection, "Host");
  m_strUser = ReadClientSetting(kZentraSection, "User");
}

BOOL CDialogLogin::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogLogin::OnInitDialog");
  CClientDialog::OnInitDialog();
  CenterWindow();
  ReadLoginSettings();
  if (m_strHost.empty() || m_strHost == kUnsetHost) RunSetup();
  SetDlgItemText(IDC_LOGIN_USER, m_strUser);
  FocusPassword();
  // FALSE keeps the focus just put on the password; TRUE would have the framework choose the first
  // control.
  return FALSE;
}

void CDialogLogin::RunSetup() {
  CDialogSetup setup(this);
  // Any other end of the setup keeps the host and whatever the user has typed.
  if (setup.DoModal() != IDC_SETUP_OK) return;
  ReadLoginSettings();
  SetDlgItemText(IDC_LOGIN_USER, m_strUser);
}

void CDialogLogin::FocusPassword() {
  if (CWnd* password = GetDlgItem(IDC_LOGIN_PASSWORD)) GotoDlgCtrl(password);
}

long CDialogLogin::LogIn(const char* user, const char* password) {
  BeginWaitCursor();
  EnableWindow(FALSE);
  const long result = m_pSession->login(user, password, m_strHost.c_str());
  // Keeps the server's own answer, even where OnLogin goes on with -1 in its place.
  m_lLastLogin = result;
  EnableWindow(TRUE);
  EndWaitCursor();
  return result;
}

void CDialogLogin::OnLogin() {
  ZT_TRACE_METHOD("CDialogLogin::OnLogin");
  // After the setup the user has to press the login button again; nothing is sent on this click.
  if (m_strHost.empty()) {
    RunSetup();
    return;
  }
  char user[kFieldSize] = {};
  char password[kFieldSize] = {};
  GetDlgItemText(IDC_LOGIN_USER, user, sizeof user);
  // Checked before the password is read, so this early return has no password in its buffer to
  // wipe.
  if (!IsValidUserId(user)) {
    ShowStringMessage(this, kInvalidInput);
    if (CWnd* field = GetDlgItem(IDC_LOGIN_USER)) GotoDlgCtrl(field);
    return;
  }
  GetDlgItemText(IDC_LOGIN_PASSWORD, password, sizeof password);
  long result = LogIn(user, password);
  bool give_up = false;
  // Result 4 asks whether to end the user's other logins and try once more.
  if (result == 4) {
    if (AfxMessageBox(kAlreadyLoggedIn, MB_YESNO | MB_ICONQUESTION) == IDYES) {
      // The refused login left no connection: one is made for the logout,
      // which without a login id of its own ends the user's other logins.
      ZENTRA::setUserId(user);
      if (ZENTRA::GetClientAddr(m_strHost.c_str()) != nullptr) m_pSession->logout();
      // A second refusal keeps the dialog open without a message.
      result = LogIn(user, password) == 0 ? 0 : -1;
    } else {
      give_up = true;
    }
  }
  // Waits until here because the second try needs the password too, and comes before every return
  // below. Unlike memset, explicit_bzero is not optimised away.
  explicit_bzero(password, sizeof password);
  SetDlgItemText(IDC_LOGIN_PASSWORD, "");
  if (result == 0) {
    setTZ();
    EndDialog(IDC_LOGIN);
    return;
  }
  // Answering no closes the dialog like a cancel, while the last login result stays 4.
  if (give_up) {
    EndDialog(IDC_LOGIN_CANCEL);
    return;
  }
  for (const LoginMessage& message : kLoginMessages) {
    if (message.result != result) continue;
    AfxMessageBox(message.string_id);
    FocusPassword();
    return;
  }
}
