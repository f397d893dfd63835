// The common dialogs of the dialog dialect: open and save file dialogs and
// the font dialog, through the responder (real dialogs in a program, a
// script in tests). The checks their flags ask for are made here, so an
// answer meets them as a person's choice would. The process's current
// directory is never changed.
#ifndef ZT_PLATFORM_UI_DIALOG_COMMON_DIALOGS_H
#define ZT_PLATFORM_UI_DIALOG_COMMON_DIALOGS_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/dialog/fonts.h"
#include "platform/ui/dialog/framework.h"

namespace zt::ui {

inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// The filter is pairs of text and patterns, each ended by a NUL, the list by
// a second NUL ("Text\0*.txt\0\0"). The file buffer holds the start name and
// gets the path chosen; the title buffer gets its name without folder.
struct OPENFILENAME {
  HWND hwndOwner = nullptr;
  const char* lpstrFilter = nullptr;
  DWORD nFilterIndex = 0;  // 1-based; 0 the first
  char* lpstrFile = nullptr;
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  const char* lpstrDefExt = nullptr;
  WORD nFileOffset = 0;
  WORD nFileExtension = 0;
};

// FALSE when cancelled or when the path chosen does not fit the buffers
// (CommDlgExtendedError then gives FNERR_BUFFERTOOSMALL; 0 after a cancel).
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

// The framework's file dialog: the filter as "text|pattern|...|".
class CFileDialog {
 public:
  CFileDialog(BOOL open, const char* default_ext = nullptr, const char* file_name = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr, CWnd* parent = nullptr);
  // IDOK or IDCANCEL.
  INT_PTR DoModal();
  std::string GetPathName() const;
  std::string GetFileName() const;
  std::string GetFileExt() const;
  std::string GetFileTitle() const;

  OPENFILENAME m_ofn;

 private:
  bool open_;
  std::string filter_;
  std::string default_ext_;
  char file_[1024] = {};
  char title_[256] = {};
};

inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_TTONLY = 0x00040000;
inline constexpr DWORD CF_SCALABLEONLY = 0x00020000;

struct CHOOSEFONT {
  HWND hwndOwner = nullptr;
  LOGFONT* lpLogFont = nullptr;
  DWORD Flags = 0;
};
// The font chosen into the description; FALSE when cancelled (it is unchanged).
BOOL ChooseFont(CHOOSEFONT* choose);

class CFontDialog {
 public:
  explicit CFontDialog(const LOGFONT* start = nullptr, DWORD flags = CF_SCREENFONTS, CWnd* parent = nullptr);
  INT_PTR DoModal();
  void GetCurrentFont(LOGFONT* font) const;
  std::string GetFaceName() const { return m_lf.lfFaceName; }

  CHOOSEFONT m_cf;
  LOGFONT m_lf;
};

// Help requests: recorded by the help stand-in, which shows nothing.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
inline constexpr UINT ID_HELP = 0xE146;
struct HelpRequest {
  std::string file;
  UINT command = 0;
  DWORD data = 0;
};
BOOL WinHelp(HWND hwnd, const char* help_file, UINT command, DWORD data);
// The requests since the last call, and forgets them.
std::vector<HelpRequest> TakeHelpRequests();

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
