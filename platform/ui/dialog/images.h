// Icons and bitmaps of the resources, and the messages of the statics that
// show them. A static whose template has the flag "icon" or "bitmap" shows
// the resource its text names ("120" or "#120"), taken from the current
// resource module, and takes that picture's size.
#ifndef ZT_PLATFORM_UI_DIALOG_IMAGES_H
#define ZT_PLATFORM_UI_DIALOG_IMAGES_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/clipboard.h"
#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

struct HICON__;
using HICON = HICON__*;

// The stock icons (LoadIcon with a null module).
inline constexpr int IDI_APPLICATION = 32512;
inline constexpr int IDI_HAND = 32513;
inline constexpr int IDI_QUESTION = 32514;
inline constexpr int IDI_EXCLAMATION = 32515;
inline constexpr int IDI_ASTERISK = 32516;

// The icon of that id in the module; a null module gives the stock icon of
// an IDI_ id, else the current resource module's icon. Loading again gives
// the same handle, which lives as long as the program. Null when there is
// no such icon or its file is no picture.
HICON LoadIcon(HINSTANCE module, int id);
// Shared icons stay; TRUE for a live icon.
BOOL DestroyIcon(HICON icon);
// A new bitmap of the module's bitmap resource (null module: the current
// resource module), in its own colours; DeleteObject frees it. Null when
// there is none or its file is no picture.
HBITMAP LoadBitmap(HINSTANCE module, int id);
// The resource id an icon or bitmap was loaded from; 0 for none (a stock
// icon, a bitmap made by CreateBitmap, a stale handle).
int IconResourceId(HICON icon);
int BitmapResourceId(HBITMAP bitmap);

// Statics: the picture shown. STM_SETIMAGE and STM_SETICON return the
// picture shown before (of the type asked), STM_GETIMAGE and STM_GETICON
// the one shown now; the static draws a copy, so a bitmap deleted later
// leaves the picture on the screen.
inline constexpr UINT STM_SETICON = 0x0170;
inline constexpr UINT STM_GETICON = 0x0171;
inline constexpr UINT STM_SETIMAGE = 0x0172;
inline constexpr UINT STM_GETIMAGE = 0x0173;
inline constexpr WPARAM IMAGE_BITMAP = 0;
inline constexpr WPARAM IMAGE_ICON = 1;

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
