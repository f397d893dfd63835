/*
 * Fills the settings dialog from the client's settings and writes the controls back once OK is
 * accepted. OnInitDialog reads each setting into its control, and OnOk takes the texts out, passes
 * user and host through the two free checks and then stores everything. One table pairs each
 * notice check box with its key for both directions. The row number in the language list ties the
 * shown line to its numbered key, so it must match the key order.
 */
#include "legacy/client/shared/setup_dialog.h"

#include <arpa/inet.h>
#include <strings.h>

#include <cctype>
#include <cstdio>

#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/identifier_filter.h"
#include "legacy/client/shared/show_message.h"
#include "legacy/rpcclasses/ttrace.h"

using namespace zt::ui;

namespace {

constexpr size_t kMostUserId = 10;
constexpr size_t kMostHost = 253;
constexpr int kFieldSize = 80;
constexpr int kLanguageLines = 5;

// The three notices of the poll, by check box.
struct Notice {
  UINT box;
  const char* key;
};
constexpr Notice kNotices[] = {
    {IDC_SETUP_INCOMING, "Incoming"}, {IDC_SETUP_DESKTOP, "Desktop"}, {IDC_SETUP_OUTGOING, "Outgoing"}};

std::string LanguageKey(long n) {
  char key[32];
  std::snprintf(key, sizeof key, "Language%ld", n);
  return key;
}

// Lengths 1 to 63 pass, with hyphens inside only. The unsigned char matters: isalnum is undefined
// for negative values, which a plain char above 127 could give.
bool IsValidLabel(const std::string& label) {
  if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') return false;
  for (unsigned char c : label)
    if (!std::isalnum(c) && c != '-') return false;
  return true;
}

}  // namespace

// The length is tested first, so the identifier filter sees at most 10 characters.
bool IsValidUserId(const std::string& user) {
  return user.size() <= kMostUserId && IsStringAllowed(user.c_str()) == 1;
}

bool IsValidHost(const std::string& host) {
  if (host.empty()) return true;
  if (host.size() > kMostHost) return false;
  if (std::isdigit(static_cast<unsigned char>(host.front()))) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
  }
  size_t start = 0;
  // For "a.bc" the first pass checks "a" and moves start to 2, the second finds no further dot,
  // checks "bc" and returns true. A trailing or doubled dot yields an empty label, which is
  // refused.
  for (;;) {
    const size_t dot = host.find('.', start);
    if (!IsValidLabel(host.substr(start, dot == std::string::npos ? std::string::npos : dot - start))) return false;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

CDialogSetup::CDialogSetup(CWnd* parent) : CClientDialog(IDD_SETUP, parent) {
  OnCommandId(IDC_SETUP_OK, [this] { OnOk(); });
  OnCommandId(IDC_SETUP_CANCEL, [this] { EndDialog(IDC_SETUP_CANCEL); });
}

BOOL CDialogSetup::OnInitDialog() {
  ZT_TRACE_METHOD("CDialogSetup::OnInitDialog");
  CClientDialog::OnInitDialog();
  CenterWindow();
  SetDlgItemText(IDC_SETUP_USER, ReadClientSetting(kZentraSection, "User"));
  SetDlgItemText(IDC_SETUP_HOST, ReadClientSetting(kZentraSection, "Host"));
  const std::string language = ReadClientSetting(kZentraSection, "Language32");
  long chosen = -1;
  for (long n = 0; n < kLanguageLines; ++n) {
    const std::string line = ReadClientSetting("Languages32", LanguageKey(n).c_str());
    SendDlgItemMessage(IDC_SETUP_LANGUAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (chosen < 0 && strncasecmp(line.c_str(), language.c_str(), language.size()) == 0) chosen = n;
  }
  SendDlgItemMessage(IDC_SETUP_LANGUAGE, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
  for (const Notice& notice : kNotices)
    CheckDlgButton(notice.box, ReadClientSetting(kZentraSection, notice.key) == "TRUE" ? BST_CHECKED : BST_UNCHECKED);
  if (CWnd* user = GetDlgItem(IDC_SETUP_USER)) GotoDlgCtrl(user);
  const std::string size = ReadClientSetting(kZentraSection, "DialogSize");
  CheckDlgButton(IDC_SETUP_NORMAL, size == "1" ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(IDC_SETUP_LARGE, size == "2" ? BST_CHECKED : BST_UNCHECKED);
  // FALSE keeps the focus set on the user field; TRUE would let the dialog manager move it to its
  // default control.
  return FALSE;
}

void CDialogSetup::OnOk() {
  ZT_TRACE_METHOD("CDialogSetup::OnOk");
  char user[kFieldSize] = {};
  char host[kFieldSize] = {};
  char language[kFieldSize] = {};
  GetDlgItemText(IDC_SETUP_USER, user, sizeof user);
  GetDlgItemText(IDC_SETUP_HOST, host, sizeof host);
  GetDlgItemText(IDC_SETUP_LANGUAGE, language, sizeof language);
  // Checked before anything is written, so a refusal changes nothing.
  const UINT refused = !IsValidUserId(user) ? IDC_SETUP_USER : !IsValidHost(host) ? IDC_SETUP_HOST : 0;
  if (refused != 0) {
    ShowStringMessage(this, kInvalidInput);
    if (CWnd* field = GetDlgItem(static_cast<int>(refused))) GotoDlgCtrl(field);
    return;
  }
  WriteClientSetting(kZentraSection, "User", user);
  WriteClientSetting(kZentraSection, "Host", host);
  WriteClientSetting(kZentraSection, "Language32", language);
  const long line = static_cast<long>(SendDlgItemMessage(IDC_SETUP_LANGUAGE, CB_GETCURSEL, 0, 0));
  // The same row number that picked the text from "Languages32" picks its counterpart from
  // "Languages", so both sections must list the languages in the same order.
  WriteClientSetting(kZentraSection, "Language", ReadClientSetting("Languages", LanguageKey(line).c_str()));
  for (const Notice& notice : kNotices)
    WriteClientSetting(kZentraSection, notice.key, IsDlgButtonChecked(notice.box) == BST_CHECKED ? "TRUE" : "FALSE");
  const char* size = IsDlgButtonChecked(IDC_SETUP_NORMAL) == BST_CHECKED  ? "1"
                     : IsDlgButtonChecked(IDC_SETUP_LARGE) == BST_CHECKED ? "2"
                                                                          : nullptr;
  // With neither size button checked, the stored size and the current templates stay as they are.
  if (size) {
    WriteClientSetting(kZentraSection, "DialogSize", size);
    SetTemplatesForDialogSize(size);
  }
  EndDialog(IDC_SETUP_OK);
}
