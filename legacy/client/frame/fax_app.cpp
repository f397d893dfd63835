/*
 * Builds up and tears down what the whole client shares: settings, language library, fonts,
 * palette, journal, the two window templates and the main frame. The constructor registers the
 * commands, and InitInstance then reads the settings and loads the language library before it
 * creates templates and windows. ExitInstance destroys the frame first, while fonts, journal and
 * library still exist; the destructor saves the font choices and releases the rest. Font handles
 * are paired with LOGFONT descriptions, which the font dialogs edit and the destructor writes out.
 */
#include "legacy/client/frame/fax_app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "legacy/client/frame/fax_documents.h"
#include "legacy/client/frame/main_frame.h"
#include "legacy/client/shared/client_context.h"
#include "legacy/client/shared/client_settings.h"
#include "legacy/client/shared/page_bitmap.h"
#include "legacy/rpcclasses/journal.h"
#include "legacy/rpcclasses/ttrace.h"
#include "legacy/rpcclasses/zentra.h"
#include "legacy/rpcclasses/ztutil.h"
#include "platform/base/profile.h"
#include "platform/ui/controls/tree_list.h"
#include "platform/ui/dialog/common_dialogs.h"
#include "platform/ui/dialog/modules.h"

namespace zt::client {

HINSTANCE g_hResourceDll = nullptr;
HPALETTE g_hBWPalette = nullptr;

namespace {

constexpr UINT kCannotLoadLibrary = 1470;
constexpr UINT kRelease = 538;
constexpr UINT kCannotCreateFont = 1213;
constexpr UINT kCannotDeleteFont = 1475;

}  // namespace

// Null when there is no application object or it is of another class.
CFaxApp* FaxApp() { return dynamic_cast<CFaxApp*>(AfxGetApp()); }

CFaxApp::CFaxApp() : CWinApp(nullptr) {
  m_pszProfileName = "ZENTRA.INI";
  // Publishes the member's address, not a handle, so it can be set before the font exists and
  // readers see each later replacement.
  g_phListFont = &m_listFont;
  g_hBWPalette = CreateBWPalette();
  // A failed allocation leaves null here instead of throwing.
  m_pJournal = new (std::nothrow) JOURNAL;
  OnCommandId(ID_DOC_NEW, [this] { OnDocNew(); });
  // Together with the same test in OnDocNew this keeps the fax window single; the watch list
  // follows the same pattern.
  OnUpdateCommand(ID_DOC_NEW, [this](CCmdUI& ui) { ui.Enable(m_pFaxView == nullptr); });
  OnCommandId(ID_DOCLIST_NEW, [this] { OnDoclist(); });
  OnUpdateCommand(ID_DOCLIST_NEW, [this](CCmdUI& ui) { ui.Enable(m_pViewDoclist == nullptr); });
  OnCommandId(ID_LIST_FONT_SETUP, [this] { OnListFontSetup(); });
  OnCommandId(ID_FONT_SETUP, [this] { OnFontSetup(); });
  OnCommandId(ID_FILE_OPEN, [this] { OnOpenFile(); });
}

CFaxApp::~CFaxApp() {
  ZT_TRACE_METHOD("CFaxApp::~CFaxApp");
  // Cleared only while it still points at this object's font, so another owner's pointer is left
  // alone.
  if (g_phListFont == &m_listFont) g_phListFont = nullptr;
  if (g_hBWPalette) DeleteObject(g_hBWPalette);
  g_hBWPalette = nullptr;
  delete m_pJournal;
  m_pJournal = nullptr;
  // The one place where font choices are saved: a font picked in a dialog reaches the settings
  // file only when the application object goes. The descriptions are used, not the handles.
  WriteFontKeys(m_listLogFont, "Height", "Facename", "Weight");
  WriteFontKeys(m_textLogFont, "THeight", "TFacename", "TWeight");
  if (m_listFont) DeleteObject(m_listFont);
  if (m_textFont) DeleteObject(m_textFont);
  if (g_hResourceDll) {
    TTrace.tracePrintf(__FILE__, __LINE__, "CFaxApp::~CFaxApp", T_TRACE::kInfo,
                       "CFaxApp::~CFaxApp(): afxResourceHandle: %#lx", reinterpret_cast<unsigned long>(g_hResourceDll));
    FreeLibrary(g_hResourceDll);
    g_hResourceDll = nullptr;
  }
  TTrace.tracePrintf(__FILE__, __LINE__, "CFaxApp::~CFaxApp", T_TRACE::kInfo, "CSftTree::UnregisterApp()");
  SftTree_UnregisterApp2(AfxGetInstanceHandle());
  // Already null after ExitInstance, where deleting it again does nothing; this covers an end
  // without that call.
  delete[] m_pszLanguage;
}

BOOL CFaxApp::InitInstance() {
  ZT_TRACE_METHOD("CFaxApp::InitInstance");
  delete[] m_pszLanguage;
  m_pszLanguage = new char[kLanguageTokenSize]{};
  const LanguageSetting language = SplitLanguage32(GetProfileString(kZentraSection, "Language32"));
  // A name longer than the buffer is cut and still terminated. The comparisons below use the full
  // name.
  std::snprintf(m_pszLanguage, kLanguageTokenSize, "%s", language.name.c_str());
  m_pszHelpFilePath = language.help_file;
  // A zero code means that the name has none, and the language set before stays in force.
  if (const char code = LanguageCodeOf(language.name)) ZENTRA::clsSetLanguage(code);
  if (language.name == "US") {
    m_pszAppName = kUsApplicationName;
    AfxSetAppName(m_pszAppName);
  }

  // Room for two characters and the terminator; "1" is used when the key is absent.
  char size[3] = {};
  GetPrivateProfileString(kZentraSection, "DialogSize", "1", size, sizeof size, kZentraIni);
  SetTemplatesForDialogSize(size);

  // Must come before the strings, templates and frame below, which take their resources from the
  // handle set here. A failed load is reported but does not stop the start; the resource handle
  // then stays as it was.
  if (HINSTANCE library = LoadLibrary(language.library.c_str())) {
    g_hResourceDll = library;
    AfxSetResourceHandle(library);
  } else {
    TTrace.tracePrintf(__FILE__, __LINE__, "CFaxApp::InitInstance", T_TRACE::kWarning, "Load Resource-DLL");
    AfxMessageBox(kCannotLoadLibrary);
  }
  TTrace.tracePrintf(__FILE__, __LINE__, "CFaxApp::InitInstance", T_TRACE::kInfo,
                     "CFaxApp::InitInstance(): Zentra - %s", LoadResourceString(kRelease).c_str());

  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  LoadStdProfileSettings(4);
  if (!SftTree_RegisterApp2(AfxGetInstanceHandle()))
    TTrace.tracePrintf(__FILE__, __LINE__, "CFaxApp::InitInstance", T_TRACE::kWarning,
                       "Application could not be registered to SftTree");
  // Created before the windows open further down, so the list font is there when they are built.
  InitListFont();

  // The member owns the template and the framework gets only a raw pointer. The three factories
  // run when a document is opened, not here.
  m_pFaxTemplate = std::make_unique<CMultiDocTemplate>(
      IDR_FAXVIEW, [] { return std::make_unique<CFaxDoc>(); }, [] { return std::make_unique<CMDIChildWnd>(); },
      [] { return std::make_unique<CFaxView>(); });
  AddDocTemplate(m_pFaxTemplate.get());
  m_pListTemplate = std::make_unique<CMultiDocTemplate>(
      IDR_DOCLIST, [] { return std::make_unique<CListDoc>(); }, [] { return std::make_unique<CMDIChildWnd>(); },
      [] { return std::make_unique<CViewDoclist>(); });
  AddDocTemplate(m_pListTemplate.get());

  auto frame = std::make_unique<CMainFrame>();
  const std::string caption = LoadResourceString(IDR_FAXVIEW);
  // Only the part before the first line break becomes the caption; without a break, find returns
  // npos and the whole string is used. On failure the local pointer destroys the frame and
  // m_pMainFrame stays null, which ExitInstance allows for.
  if (!frame->LoadFrame(IDR_FAXVIEW, caption.substr(0, caption.find('\n')))) return FALSE;
  m_pMainFrame = std::move(frame);
  m_pMainWnd = m_pMainFrame.get();

  m_pListTemplate->OpenDocumentFile(nullptr);
  m_pFaxTemplate->OpenDocumentFile(nullptr);
  // Runs after both windows are open, so their views are created while m_textFont is still null.
  InitViewFont();
  m_pMainFrame->ShowWindow(SW_SHOW);
  m_pMainFrame->UpdateWindow();
  return TRUE;
}

int CFaxApp::ExitInstance() {
  ZT_TRACE_METHOD("CFaxApp::ExitInstance");
  m_pszHelpFilePath.clear();
  delete[] m_pszLanguage;
  m_pszLanguage = nullptr;
  // The frame's object logs out as it goes; its window may still be there
  // after a failed login.
  if (m_pMainFrame && m_pMainFrame->m_hWnd) m_pMainFrame->DestroyWindow();
  // Points at the object that m_pMainFrame owns, so it is cleared before that object is deleted.
  m_pMainWnd = nullptr;
  m_pMainFrame.reset();
  return CWinApp::ExitInstance();
}

void CFaxApp::OnDocNew() {
  if (m_pFaxView == nullptr && m_pFaxTemplate) m_pFaxTemplate->OpenDocumentFile(nullptr);
}

void CFaxApp::OnDoclist() {
  if (m_pViewDoclist == nullptr && m_pListTemplate) m_pListTemplate->OpenDocumentFile(nullptr);
}

// The framework's open-file command would open a second fax window beside
// the one the view and the drawing tool rely on: it only makes sure one is open.
void CFaxApp::OnOpenFile() { OnDocNew(); }

HFONT CFaxApp::BuildFont(LOGFONT& description, const char* height_key, const char* face_key,
                         const char* weight_key) {
  // Fills the caller's description as well, because the font dialog and the saving at exit work
  // from it later.
  description = FontFromSettings(height_key, face_key, weight_key);
  HFONT font = CreateFontIndirect(&description);
  TTrace.tracePrintf(__FILE__, __LINE__, "CFaxApp::BuildFont", T_TRACE::kInfo, "CreateFont: hfont %lx",
                     reinterpret_cast<unsigned long>(font));
  return font;
}

void CFaxApp::InitListFont() {
  ZT_TRACE_METHOD("CFaxApp::InitListFont");
  m_listFont = BuildFont(m_listLogFont, "Height", "Facename", "Weight");
}

void CFaxApp::InitViewFont() {
  ZT_TRACE_METHOD("CFaxApp::InitViewFont");
  m_textFont = BuildFont(m_textLogFont, "THeight", "TFacename", "TWeight");
  // The list font's counterpart gives no message; a null handle is simply kept there.
  if (!m_textFont) AfxMessageBox(kCannotCreateFont);
}

void CFaxApp::ChooseFontFor(LOGFONT& description, HFONT& font, DWORD flags, bool tell_delete_failure) {
  CFontDialog dialog(&description, flags | CF_INITTOLOGFONTSTRUCT, m_pMainWnd);
  // Cancel leaves both the description and the font untouched.
  if (dialog.DoModal() != IDOK) return;
  dialog.GetCurrentFont(&description);
  // The old font is deleted before its handle is overwritten, as nothing else here keeps it. A
  // failed delete is at most reported; the new font is made regardless.
  if (font && !DeleteObject(font) && tell_delete_failure) AfxMessageBox(kCannotDeleteFont);
  font = CreateFontIndirect(&description);
}

void CFaxApp::OnListFontSetup() {
  ZT_TRACE_METHOD("CFaxApp::OnListFontSetup");
  ChooseFontFor(m_listLogFont, m_listFont, CF_SCREENFONTS, false);
}

void CFaxApp::OnFontSetup() {
  ZT_TRACE_METHOD("CFaxApp::OnFontSetup");
  // The text font is limited to TrueType faces and reports a failed delete; the list font does
  // neither.
  ChooseFontFor(m_textLogFont, m_textFont, CF_SCREENFONTS | CF_TTONLY, true);
}

void CFaxApp::WriteFontKeys(const LOGFONT& description, const char* height_key, const char* face_key,
                            const char* weight_key) {
  // Holds the longest 64-bit long, 20 characters with its sign, plus the terminator. The buffer is
  // reused for the weight once the height is written; a height of -13 is stored as "-13", sign
  // included.
  char number[24];
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(description.lfHeight));
  WritePrivateProfileString(kZentraSection, height_key, number, kZentraIni);
  WritePrivateProfileString(kZentraSection, face_key, description.lfFaceName, kZentraIni);
  std::snprintf(number, sizeof number, "%ld", static_cast<long>(description.lfWeight));
  WritePrivateProfileString(kZentraSection, weight_key, number, kZentraIni);
}

}  // namespace zt::client
