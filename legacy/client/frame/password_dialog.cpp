/*
 * Compares the new password with its repetition here and sends the old and the new one to the
 * server only when they agree. Refused clears everything typed and leaves the dialog open for
 * another try; success and cancelling clear it and then close.
 */
#include "legacy/client/frame/password_dialog.h"

#include <string.h>

#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"

namespace zt::client {
namespace {

constexpr UINT kRepeatDiffers = 1531;
constexpr UINT kPasswordChanged = 1532;
// Both the length limits and Wipe go through this list, so a password field missing from it would
// be neither limited nor emptied.
constexpr UINT kFields[] = {IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_REPEAT};

// The messages of the server's refusals; any other failure has the dialogs'
// common one.
struct Refusal {
  long result;
  UINT string_id;
};
constexpr Refusal kRefusals[] = {{6, 1472}, {9, 1467}};

}  // namespace

CDialogPassword::CDialogPassword(CWnd* parent) : CMasterDataDialog(IDD_PASSWORD, parent) {
  OnCommandId(IDC_PASSWORD_OK, [this] { OnOk(); });
  OnCommandId(IDC_PASSWORD_CANCEL, [this] { OnCancel(); });
}

CDialogPassword::~CDialogPassword() {
  // A plain memset on memory about to disappear may be dropped by the compiler; explicit_bzero may
  // not.
  explicit_bzero(m_szOldPassword, sizeof m_szOldPassword);
  explicit_bzero(m_szNewPassword, sizeof m_szNewPassword);
  explicit_bzero(m_szRepeatPassword, sizeof m_szRepeatPassword);
}

BOOL CDialogPassword::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogPassword::OnInitDialog");
  CenterWindow();
  // 20 characters, which leaves room for the ending zero in the 21-byte buffers.
  for (UINT field : kFields) LimitText(field, kPasswordSize - 1);
  Focus(IDC_PASSWORD_OLD);
  return FALSE;
}

void CDialogPassword::Wipe() {
  for (UINT field : kFields) SetDlgItemText(static_cast<int>(field), "");
  explicit_bzero(m_szOldPassword, sizeof m_szOldPassword);
  explicit_bzero(m_szNewPassword, sizeof m_szNewPassword);
  explicit_bzero(m_szRepeatPassword, sizeof m_szRepeatPassword);
}

void CDialogPassword::Refused(UINT string_id) {
  // The message box waits for the user, so the fields are emptied before it opens.
  Wipe();
  AfxMessageBox(string_id);
  Focus(IDC_PASSWORD_OLD);
}

void CDialogPassword::OnCancel() {
  Wipe();
  EndDialog(IDC_PASSWORD_CANCEL);
}

void CDialogPassword::OnOk() {
  ZT_TRACE_METHOD("CDialogPassword::OnOk");
  GetDlgItemText(IDC_PASSWORD_OLD, m_szOldPassword, sizeof m_szOldPassword);
  GetDlgItemText(IDC_PASSWORD_NEW, m_szNewPassword, sizeof m_szNewPassword);
  GetDlgItemText(IDC_PASSWORD_REPEAT, m_szRepeatPassword, sizeof m_szRepeatPassword);
  if (strcmp(m_szNewPassword, m_szRepeatPassword) != 0) {
    Refused(kRepeatDiffers);
    return;
  }
  ZENTRA* session = Session();
  const long result =
      ServerCall([&] { return session ? session->changePassword(m_szOldPassword, m_szNewPassword) : 12L; });
  if (result != 0) {
    // Result 9 finds string 1467 in the table. The 12 that stands for a missing session is not
    // listed and keeps the common message.
    UINT message = kMasterDataFailed;
    for (const Refusal& refusal : kRefusals)
      if (refusal.result == result) message = refusal.string_id;
    Refused(message);
    return;
  }
  Wipe();
  AfxMessageBox(kPasswordChanged);
  EndDialog(IDC_PASSWORD_OK);
}

}  // namespace zt::client
