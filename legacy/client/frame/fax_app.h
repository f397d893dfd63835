// The fax client's application object: the settings file, the language and
// its resource library, the help file, the list and text-tool fonts, the
// black-and-white palette, the application's JOURNAL object, the two window
// templates and the one fax window and one watch list window that may be
// open. Its start opens the frame and both windows; its destruction writes
// the two fonts to the settings file.
#ifndef ZT_LEGACY_CLIENT_FRAME_FAX_APP_H
#define ZT_LEGACY_CLIENT_FRAME_FAX_APP_H

#include <memory>
#include <string>

#include "legacy/client/shared/startup_settings.h"
#include "platform/ui/dialog/application.h"
#include "platform/ui/dialog/documents.h"
#include "platform/ui/dialog/fonts.h"
#include "platform/ui/dialog/palettes.h"

class JOURNAL;

namespace zt::client {

using namespace zt::ui;

class CFaxView;
class CViewDoclist;
class CMainFrame;

// The loaded language resource library, null while the program's own
// resources are used.
extern HINSTANCE g_hResourceDll;
extern HPALETTE g_hBWPalette;

inline constexpr UINT IDR_FAXVIEW = 999;
inline constexpr UINT IDR_DOCLIST = 1002;
inline constexpr UINT ID_DOC_NEW = 142;
inline constexpr UINT ID_DOCLIST_NEW = 144;
inline constexpr UINT ID_LIST_FONT_SETUP = 31036;
inline constexpr UINT ID_FONT_SETUP = 31032;
inline constexpr UINT ID_FILE_OPEN = 57601;
using ::kLanguageTokenSize;
using ::LanguageCodeOf;
using ::LanguageSetting;
using ::SplitLanguage32;

class CFaxApp : public CWinApp {
 public:
  CFaxApp();
  ~CFaxApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;

  LOGFONT m_listLogFont{};
  HFONT m_listFont = nullptr;
  LOGFONT m_textLogFont{};
  HFONT m_textFont = nullptr;
  char* m_pszLanguage = nullptr;
  CViewDoclist* m_pViewDoclist = nullptr;
  CFaxView* m_pFaxView = nullptr;
  std::unique_ptr<CMultiDocTemplate> m_pFaxTemplate;
  std::unique_ptr<CMultiDocTemplate> m_pListTemplate;
  // The main frame, whose window is m_pMainWnd while it lives.
  std::unique_ptr<CMainFrame> m_pMainFrame;
  JOURNAL* m_pJournal = nullptr;

  // Opens a fax window when none is open.
  void OnDocNew();
  void OnDoclist();
  void OnListFontSetup();
  void OnFontSetup();

 private:
  void InitListFont();
  void InitViewFont();
  // A font of the description of the three keys; the handle.
  HFONT BuildFont(LOGFONT& description, const char* height_key, const char* face_key, const char* weight_key);
  // The font dialog on the description; on OK the font is made anew.
  void ChooseFontFor(LOGFONT& description, HFONT& font, DWORD flags, bool tell_delete_failure);
  void WriteFontKeys(const LOGFONT& description, const char* height_key, const char* face_key,
                     const char* weight_key);
  void OnOpenFile();
};

// The application object of the process, or null.
CFaxApp* FaxApp();

}  // namespace zt::client

#endif
