/*
 * Keeps the one application object a program creates and carries it from start to exit code. The
 * constructor records the object in a global, so it must exist before AfxWinMain, which names the
 * program, calls InitInstance and then enters Run. Profile calls all resolve the same ini path
 * first, and the recent-file list is read from and written back through them. Standard menu
 * commands are answered here only after the command handlers of the base class have declined them.
 */
#include "platform/ui/dialog/application.h"

#include <algorithm>
#include <cstring>

#include "platform/ui/program.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/cursors.h"
#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui {
namespace {

// The object constructed last; its destructor clears the pointer only if it still names that
// object.
CWinApp* g_app = nullptr;

// Text a profile line can hold as it stands: no control characters.
bool Plain(const char* text) {
  // Null passes, so WriteProfileString hands a null entry or value on to the profile instead of
  // refusing it.
  if (!text) return true;
  // Bytes are read unsigned, so letters above 0x7F are not taken for negative values below 0x20.
  for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text); *at; ++at)
    if (*at < 0x20 || *at == 0x7F) return false;
  return true;
}

// The names of a null-separated list, as the profile reads give it.
std::vector<std::string> Names(const char* section, const std::string& file) {
  std::vector<char> buffer(64 * 1024);
  // The null key asks for names instead of a value: a null section lists the sections, a given one
  // its entries.
  const DWORD length = GetPrivateProfileString(section, nullptr, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                               file.c_str());
  std::vector<std::string> names;
  for (DWORD at = 0; at < length;) {
    std::string name(buffer.data() + at);
    // Steps over the name and its terminator: "ab", "c" start at 0 and 3.
    at += static_cast<DWORD>(name.size()) + 1;
    if (!name.empty()) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace

CWinApp::CWinApp(const char* app_name) {
  if (app_name) m_pszAppName = app_name;
  g_app = this;
  dlg::EnsurePreTranslate();
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

std::string CWinApp::ProfilePath() const {
  if (!m_pszProfileName.empty()) return m_pszProfileName;
  const std::string name = App().EXEName.empty() ? std::string("program") : App().EXEName;
  return name + ".INI";
}

std::string CWinApp::GetProfileString(const char* section, const char* entry, const char* default_value) const {
  return ApplicationProfile(ProfilePath()).GetProfileString(section, entry, default_value);
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int default_value) const {
  // A negative number comes back wrapped: -1 reads as 4294967295.
  return static_cast<UINT>(ApplicationProfile(ProfilePath()).GetProfileInt(section, entry, default_value));
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (!section || !Plain(section) || !Plain(entry) || !Plain(value)) return FALSE;
  ApplicationProfile profile(ProfilePath());
  return profile.WriteProfileString(section, entry, value) ? TRUE : FALSE;
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  return WriteProfileString(section, entry, std::to_string(value).c_str());
}

std::vector<std::string> CWinApp::GetProfileSections() const { return Names(nullptr, ProfilePath()); }

std::vector<std::string> CWinApp::GetProfileEntries(const char* section) const {
  return section ? Names(section, ProfilePath()) : std::vector<std::string>();
}

void CWinApp::LoadStdProfileSettings(UINT max_files) {
  max_recent_ = max_files;
  recent_.clear();
  for (UINT i = 1; i <= max_files; ++i) {
    // Empty slots are skipped, so with File2 missing, File3 becomes the second entry in memory.
    const std::string file = GetProfileString("Recent File List", ("File" + std::to_string(i)).c_str(), "");
    if (!file.empty()) recent_.push_back(file);
  }
}

void CWinApp::AddToRecentFileList(const std::string& path) {
  if (max_recent_ == 0 || path.empty()) return;
  // Removing the path first keeps it in the list once: adding b to a, b, c gives b, a, c. The
  // comparison is exact, including case.
  recent_.erase(std::remove(recent_.begin(), recent_.end(), path), recent_.end());
  recent_.push_front(path);
  while (recent_.size() > max_recent_) recent_.pop_back();
  // Positions have shifted, so each entry is written again under its new number, counted from 1.
  for (size_t i = 0; i < recent_.size(); ++i)
    WriteProfileString("Recent File List", ("File" + std::to_string(i + 1)).c_str(), recent_[i].c_str());
}

void CWinApp::BeginWaitCursor() { zt::ui::BeginWaitCursor(); }
void CWinApp::EndWaitCursor() { zt::ui::EndWaitCursor(); }

void CWinApp::WinHelp(DWORD data, UINT command) {
  zt::ui::WinHelp(m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr, m_pszHelpFilePath.c_str(), command, data);
}

namespace {
constexpr UINT kFileOpen = 57601, kAppExit = 57665, kHelpIndex = 57667, kHelpUsing = 57668, kContextHelp = 57669,
               kHelp = 57670;
}  // namespace

bool CWinApp::HasCommandHandler(UINT id) const {
  return CCmdTarget::HasCommandHandler(id) || id == kFileOpen || id == kAppExit ||
         (id >= kHelpIndex && id <= kHelp);
}

BOOL CWinApp::OnCmdMsg(UINT id, UINT code, CCmdUI* ui) {
  // Handlers of the program come first, so it can replace a standard command.
  if (CCmdTarget::OnCmdMsg(id, code, ui)) return TRUE;
  // A request to update a menu item or a notification code is not a command to carry out.
  if (ui || code != 0) return FALSE;
  switch (id) {
    case kFileOpen: {
      CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, OpenFilter().c_str(),
                         m_pMainWnd);
      if (dialog.DoModal() == IDOK) OpenDocumentFile(dialog.GetPathName().c_str());
      // A cancelled dialog still counts as handled.
      return TRUE;
    }
    case kAppExit:
      if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
      return TRUE;
    case kHelpIndex:
      WinHelp(0, HELP_INDEX);
      return TRUE;
    case kHelpUsing:
      WinHelp(0, HELP_FINDER);
      return TRUE;
    case kContextHelp:
    case kHelp:
      WinHelp(0, HELP_CONTEXT);
      return TRUE;
    default:
      return FALSE;
  }
}

int CWinApp::Run() {
  int code = 0;
  // Commands posted before the loop runs arrive once it runs; a quit posted
  // before it ends it at once.
  if (!QuitPending(&code)) {
    ProcessPendingMessages();
    if (!QuitPending(&code)) code = RunMessageLoop();
    int quit = 0;
    // A quit still pending after the loop overrides the code the loop returned.
    if (QuitPending(&quit)) code = quit;
  }
  ClearQuit();
  // Stored before ExitInstance, whose default returns it.
  exit_code_ = code;
  return ExitInstance();
}

int AfxWinMain(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (!app || !InitializeWindows(argc, argv)) return -1;
  if (app->m_pszAppName.empty()) {
    char name[256];
    app->m_pszAppName = LoadString(AfxGetInstanceHandle(), 57344, name, sizeof name) > 0 ? name : App().EXEName;
  }
  AfxSetAppName(app->m_pszAppName);
  App().Title = app->m_pszAppName;
  // When InitInstance fails, the loop is skipped and the default ExitInstance gives the initial 0.
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

}  // namespace zt::ui
