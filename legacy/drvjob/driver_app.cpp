/*
 * Starts the library once and switches the current resource module around an export's work. A
 * DriverScope remembers the host's resource handle, runs InitInstance on the shared CFaxApp while
 * m_bStarted is still false, makes the language library or this library current, and puts the
 * host's handle back when it ends. The destructor of the application object undoes the start, and
 * does nothing for an object that was never started.
 */
#include "legacy/drvjob/driver_app.h"

#include <cstdio>
#include <cstring>

#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/startup_settings.h"
#include "legacy/drvjob/debug_message.h"
#include "legacy/rpcclasses/zentra.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/program.h"

namespace ztdrv {

using namespace zt::ui;

namespace {

// The library's own resources: dialogs, texts and what the language
// library does not replace.
HINSTANCE OwnModule() { return ThisModule(); }

// Falls back to this library's own resources when no language library was loaded, so an export
// still finds its dialogs and texts.
HINSTANCE ResourceModule() {
  const CFaxApp& app = TheDriverApp();
  return app.m_hResourceDll ? app.m_hResourceDll : OwnModule();
}

}  // namespace

CFaxApp& TheDriverApp() {
  static CFaxApp app;
  return app;
}

CFaxApp::CFaxApp() : CWinApp("Zentra") { m_pszProfileName = "ZENTRA.INI"; }

CFaxApp::~CFaxApp() {
  if (!m_bStarted) return;
  ExitInstance();
  DebugMessage(kDebugInfo, "~CFaxApp - afxResourceHandle: %#lx", reinterpret_cast<unsigned long>(m_hResourceDll));
  if (m_hResourceDll) FreeLibrary(m_hResourceDll);
  m_hResourceDll = nullptr;
  if (m_listFont) DeleteObject(m_listFont);
  m_listFont = nullptr;
  SftTree_UnregisterApp2(OwnModule());
}

BOOL CFaxApp::InitInstance() {
  // Set before the work, so a start whose language library is missing is not repeated by the next
  // DriverScope.
  m_bStarted = true;
  delete[] m_pszLanguage;
  delete[] m_pszHelpFile;
  m_pszLanguage = new char[kLanguageTokenSize]{};
  m_pszHelpFile = new char[kLanguageTokenSize]{};
  // Needed only until the library is loaded; the other two buffers live until ExitInstance.
  char* library_name = new char[kLanguageTokenSize]{};

  const LanguageSetting language = SplitLanguage32(GetProfileString(kZentraSection, "Language32", ""));
  std::snprintf(m_pszLanguage, kLanguageTokenSize, "%s", language.name.c_str());
  std::snprintf(m_pszHelpFile, kLanguageTokenSize, "%s", language.help_file.c_str());
  std::snprintf(library_name, kLanguageTokenSize, "%s", language.library.c_str());
  m_pszHelpFilePath = m_pszHelpFile;
  if (const char code = LanguageCodeOf(m_pszLanguage)) ZENTRA::clsSetLanguage(code);
  if (std::strcmp(m_pszLanguage, "US") == 0) {
    m_pszAppName = kUsApplicationName;
    AfxSetAppName(m_pszAppName);
  }

  if (HINSTANCE library = LoadLibraryBeside(OwnModule(), library_name)) {
    m_hResourceDll = library;
    AfxSetResourceHandle(library);
    DebugMessage(kDebugInfo, "CFaxApp::InitInstance() afxResourceHandle: %lx", reinterpret_cast<unsigned long>(library));
  } else {
    DebugMessage(kDebugError, "Load Resource-DLL");
    AfxMessageBox(kCannotLoadResourceLibrary);
  }
  delete[] library_name;
  DebugMessage(kDebugInfo, "CFaxApp::InitInstance(): Zentra - %s", LoadResourceString(kReleaseText).c_str());

  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  LoadStdProfileSettings(4);
  if (!SftTree_RegisterApp2(OwnModule())) DebugMessage(kDebugError, "Application could not be registered to SftTree");
  InitListFont();
  return TRUE;
}

int CFaxApp::ExitInstance() {
  DebugMessage(kDebugInfo, "CFaxApp::ExitInstance()");
  delete[] m_pszLanguage;
  m_pszLanguage = nullptr;
  delete[] m_pszHelpFile;
  m_pszHelpFile = nullptr;
  return CWinApp::ExitInstance();
}

void CFaxApp::InitListFont() {
  DebugMessage(kDebugInfo, "CFaxApp::InitListFont()");
  m_listLogFont = FontFromSettings("Height", "Facename", "Weight");
  // The old font goes first, so a repeated call does not leave its handle behind.
  if (m_listFont) DeleteObject(m_listFont);
  m_listFont = CreateFontIndirect(&m_listLogFont);
  DebugMessage(kDebugInfo, "CreateFont: hfont %lx", reinterpret_cast<unsigned long>(m_listFont));
}

// The handle must be saved before the body runs, because the start below sets the resource handle
// itself.
DriverScope::DriverScope() : previous_(AfxGetResourceHandle()) {
  CFaxApp& app = TheDriverApp();
  if (!app.m_bStarted) {
    InitializeWindows(0, nullptr, true);
    // The start may have to show text 1470 when the language library cannot be loaded, and that
    // text is looked up in the current resources, so this library's must be set before
    // InitInstance.
    AfxSetResourceHandle(OwnModule());
    app.InitInstance();
  }
  AfxSetResourceHandle(ResourceModule());
}

// Scopes that nest end in reverse order, so each puts back what was current when it began.
DriverScope::~DriverScope() { AfxSetResourceHandle(previous_); }

}  // namespace ztdrv
