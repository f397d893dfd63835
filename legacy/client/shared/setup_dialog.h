// The settings dialog "Zentra/Win - Einstellungen" (template 9000): user id
// and server host of the login, the language, the three notices of the
// new-document poll and the dialog template set. OK checks the user id and
// the host before anything is written: a refused value leaves the settings
// file as it was and the dialog open.
#ifndef ZT_LEGACY_CLIENT_SHARED_SETUP_DIALOG_H
#define ZT_LEGACY_CLIENT_SHARED_SETUP_DIALOG_H

#include <string>

#include "legacy/client/shared/dialog_base.h"

inline constexpr UINT IDD_SETUP = 9000;
inline constexpr UINT IDC_SETUP_OK = 9001;
inline constexpr UINT IDC_SETUP_CANCEL = 9002;
inline constexpr UINT IDC_SETUP_USER = 9005;
inline constexpr UINT IDC_SETUP_HOST = 9006;
inline constexpr UINT IDC_SETUP_LANGUAGE = 9008;
inline constexpr UINT IDC_SETUP_INCOMING = 9014;
inline constexpr UINT IDC_SETUP_DESKTOP = 9015;
inline constexpr UINT IDC_SETUP_OUTGOING = 9016;
inline constexpr UINT IDC_SETUP_LARGE = 9019;
inline constexpr UINT IDC_SETUP_NORMAL = 9020;
inline constexpr UINT kInvalidInput = 1217;

// A user id the class library keeps whole: at most 10 characters that the
// identifier filter accepts.
bool IsValidUserId(const std::string& user);
// A host name (labels of letters, digits and inner hyphens, at most 253
// characters) or a dotted IPv4 address; a text that begins with a digit is
// read as an address, as the class library reads it. Empty: none chosen.
bool IsValidHost(const std::string& host);

class CDialogSetup : public CClientDialog {
 public:
  explicit CDialogSetup(zt::ui::CWnd* parent);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override { OnOk(); }
  void OnCancel() override { EndDialog(IDC_SETUP_CANCEL); }

 private:
  void OnOk();
};

#endif
