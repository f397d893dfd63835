// Font descriptions and fonts of the dialog dialect: WM_SETFONT gives a
// control the font.
#ifndef ZT_PLATFORM_UI_DIALOG_FONTS_H
#define ZT_PLATFORM_UI_DIALOG_FONTS_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

inline constexpr int LF_FACESIZE = 32;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;

struct LOGFONT {
  LONG lfHeight = 0;  // negative: the character height in pixels
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct HFONT__;
using HFONT = HFONT__*;

// A font of the description; null for a null description.
HFONT CreateFontIndirect(const LOGFONT* description);
BOOL DeleteObject(HFONT font);
// The description of a live font; FALSE for a stale one.
BOOL GetFontDescription(HFONT font, LOGFONT* description);
// The font a control shows (WM_SETFONT, answered by WM_GETFONT).

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
