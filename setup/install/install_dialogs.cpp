/*
 * Runs the setup's two modal dialogs and puts their answers into the shared install state. The
 * options dialog presets both its buttons and the state, then updates the state at each click. The
 * server dialog changes the state only on OK, after host and user have passed the check when
 * sending goes through the server. Both end with 1 for OK and 0 for Cancel.
 */
#include "setup/install/install_dialogs.h"

#include "common/catalog/lang.h"
#include "legacy/client/shared/identifier_chars.h"
#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/framework.h"
#include "setup/install/install_library.h"

namespace zt::setup {
namespace {

using namespace zt::ui;

constexpr int kGerman = 2000, kEnglish = 2001, kFrench = 2002;
constexpr int kViaServer = 2003, kViaMail = 2004, kPrinterOnly = 2005, kConnector = 2006;
constexpr int kHost = 1000, kUser = 1002;
constexpr size_t kFieldChars = 127;
constexpr size_t kUserIdChars = 10;

struct Language {
  int button;
  const char* word;
};
constexpr Language kLanguages[] = {{kGerman, "ger"}, {kEnglish, "eng"}, {kFrench, "fre"}};

void Enable(HWND dialog, int id, bool on) {
  if (HWND item = GetDlgItem(dialog, id)) EnableWindow(item, on ? TRUE : FALSE);
}

// Each preset goes into the state as well as onto the buttons, because OptionsProc stores a choice
// only when a button is clicked.
void InitOptions(HWND dialog) {
  InstallState& s = State();
  SetWindowText(dialog, s.install_caption.c_str());
  for (const Language& l : kLanguages) Enable(dialog, l.button, OwnFileExists(std::string("lang.") + l.word));
  const bool english = FirstOemBrand();
  s.language = english ? "eng" : "ger";
  // CheckRadioButton clears every id from the first to the last given, so the ids of a group must
  // stay consecutive.
  CheckRadioButton(dialog, kGerman, kFrench, english ? kEnglish : kGerman);
  const bool wide = Is64BitMailClient();
  Enable(dialog, kViaMail, !wide);
  Enable(dialog, kConnector, !wide);
  s.via_server = wide;
  s.connector = !wide;
  CheckRadioButton(dialog, kViaServer, kViaMail, wide ? kViaServer : kViaMail);
  CheckRadioButton(dialog, kPrinterOnly, kConnector, wide ? kPrinterOnly : kConnector);
}

INT_PTR OptionsProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  if (msg == WM_INITDIALOG) {
    InitOptions(dialog);
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  InstallState& s = State();
  const int id = LOWORD(wparam);
  for (const Language& l : kLanguages)
    if (id == l.button) s.language = l.word;
  // Stored at the click, so Cancel does not undo a choice.
  if (id == kViaServer || id == kViaMail) s.via_server = id == kViaServer;
  if (id == kPrinterOnly || id == kConnector) s.connector = id == kConnector;
  if (id == IDOK || id == IDCANCEL) {
    LoadLanguage(s.language);
    EndDialog(dialog, id == IDOK ? 1 : 0);
  }
  return TRUE;
}

std::string Field(HWND dialog, int id) {
  // Room for 128 characters and the terminator, one more than allowed: an entry that is too long
  // reads as 128 and fails the check instead of being cut to a valid 127.
  char buffer[kFieldChars + 2] = {};
  GetDlgItemText(dialog, id, buffer, sizeof buffer);
  return buffer;
}

INT_PTR ServerProc(HWND dialog, UINT msg, WPARAM wparam, LPARAM) {
  InstallState& s = State();
  if (msg == WM_INITDIALOG) {
    SetWindowText(dialog, s.install_caption.c_str());
    SetDlgItemText(dialog, kHost, s.host.c_str());
    SetDlgItemText(dialog, kUser, s.user.c_str());
    return TRUE;
  }
  if (msg != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  if (id == IDCANCEL) EndDialog(dialog, 0);
  if (id != IDOK) return TRUE;
  // Without the server, OK closes the dialog and leaves the stored host and user as they were.
  if (s.via_server) {
    const std::string host = Field(dialog, kHost), user = Field(dialog, kUser);
    std::string why;
    if (!ServerSettingsValid(host, user, &why)) {
      MessageBox(dialog, why.c_str(), s.install_caption.c_str(), MB_OK | MB_ICONERROR);
      SetFocus(GetDlgItem(dialog, kUser));
      return TRUE;
    }
    s.host = host;
    s.user = user;
  }
  EndDialog(dialog, 1);
  return TRUE;
}

bool HasControlCharacter(const std::string& text) {
  // Unsigned, so that bytes from 0x80 up, such as umlauts, do not turn negative and count as
  // control characters.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

bool ServerSettingsValid(const std::string& host, const std::string& user, std::string* why) {
  bool ok = host.size() <= kFieldChars && !HasControlCharacter(host);
  // The fax client's identifier rule; its backspace is for typing only.
  if (ok) ok = user.size() <= kUserIdChars && !HasControlCharacter(user) && IsStringAllowed(user.c_str()) == 1;
  if (!ok && why) *why = LangLookup("SetupInvalidServer", "Invalid server host or user id.");
  return ok;
}

// A dialog that cannot be created returns 0 or -1, which counts as Cancel here.
int OptionsDialog() { return DialogBoxParam(nullptr, 201, nullptr, &OptionsProc, 0) == 1 ? 1 : 0; }

int ServerDialog() { return DialogBoxParam(nullptr, 202, nullptr, &ServerProc, 0) == 1 ? 1 : 0; }

}  // namespace zt::setup
