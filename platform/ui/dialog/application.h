// The framework's application object: one per program. InitInstance decides
// whether the program runs, Run is the message loop whose end gives the
// exit code of PostQuitMessage, ExitInstance gives it back. The profile
// name leads the framework's profile functions to the ini file of that name.
#ifndef ZT_PLATFORM_UI_DIALOG_APPLICATION_H
#define ZT_PLATFORM_UI_DIALOG_APPLICATION_H
#pragma GCC visibility push(default)

#include <deque>
#include <string>
#include <vector>

#include "platform/base/profile.h"
#include "platform/ui/dialog/framework.h"

namespace zt::ui {

class CDocument;
class CMultiDocTemplate;

class CWinApp : public CCmdTarget {
 public:
  // The application name (null: the program's string 57344, else its file name).
  explicit CWinApp(const char* app_name = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  std::string m_pszAppName;
  // The ini file of the profile functions (by default the program's name
  // with ".INI"; a name without a folder lies in the Windows directory).
  std::string m_pszProfileName;
  std::string m_pszHelpFilePath;
  CWnd* m_pMainWnd = nullptr;

  // TRUE: the program runs.
  virtual BOOL InitInstance() { return TRUE; }
  // The exit code: the code of the quit that ended the loop.
  virtual int ExitInstance() { return exit_code_; }
  // The message loop until a quit; then ExitInstance.
  virtual int Run();
  // Sees each key and mouse message of the program's windows before it is
  // dispatched; the default walks from the message's window up to the main
  // window (CWnd::WalkPreTranslateTree). TRUE eats the message.
  virtual BOOL PreTranslateMessage(MSG* msg);

  // The framework's profile functions. A section, entry or value that holds
  // a line break or another control character is refused (FALSE, the file
  // unchanged), so no typed value can write further keys.
  std::string GetProfileString(const char* section, const char* entry, const char* default_value = nullptr) const;
  UINT GetProfileInt(const char* section, const char* entry, int default_value) const;
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  // The sections of the profile, and the entries of one.
  std::vector<std::string> GetProfileSections() const;
  std::vector<std::string> GetProfileEntries(const char* section) const;

  // The standard settings: the recent-file list of at most max_files is
  // read and kept (never shown).
  void LoadStdProfileSettings(UINT max_files = 4);
  void AddToRecentFileList(const std::string& path);
  const std::deque<std::string>& RecentFiles() const { return recent_; }

  void SetDialogBkColor(COLORREF background = kDefaultDialogBkColor, COLORREF text = kDefaultDialogTextColor) {
    zt::ui::SetDialogBkColor(background, text);
  }
  void BeginWaitCursor();
  void EndWaitCursor();
  // A help request on the help file path.
  void WinHelp(DWORD data, UINT command = 0x0001);

  // The framework's standard commands the application answers: 57601 open
  // file (the open dialog, then OpenDocumentFile), 57665 exit (the main
  // window's close), 57668 to 57670 help (index, using help, the topic).
  BOOL OnCmdMsg(UINT id, UINT code, CCmdUI* ui) override;
  bool HasCommandHandler(UINT id) const override;
  // The document templates the program opens files with, in the order
  // added (a template leaves the list when it goes).
  void AddDocTemplate(CMultiDocTemplate* doc_template);
  void RemoveDocTemplate(CMultiDocTemplate* doc_template);
  const std::vector<CMultiDocTemplate*>& DocTemplates() const { return templates_; }
  // Opens the file (the open command's choice) with the template whose
  // file extension it has, else the first; a document already open on the
  // file is activated instead. Null without a template or when the open
  // fails.
  virtual CDocument* OpenDocumentFile(const char* path);

 private:
  std::string ProfilePath() const;
  // The open dialog's filter: each template's files, then all files.
  std::string OpenFilter() const;
  int exit_code_ = 0;
  UINT max_recent_ = 0;
  std::deque<std::string> recent_;
  std::vector<CMultiDocTemplate*> templates_;
};

// The program's application object; null when there is none.
CWinApp* AfxGetApp();

// What a program's main does: InitInstance, then Run when it succeeded,
// else ExitInstance; the exit code. -1 without an application object or
// when the windows cannot start.
int AfxWinMain(int argc, char** argv);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
