// Menus loaded from a module's resources: what the frame shows, as a tree
// of popups and items with their ids, texts and states.
#ifndef ZT_PLATFORM_UI_DIALOG_MENUS_H
#define ZT_PLATFORM_UI_DIALOG_MENUS_H
#pragma GCC visibility push(default)

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

struct HMENU__;
using HMENU = HMENU__*;

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_CHECKED = 0x0008;
// WM_MENUSELECT: the item is highlighted (wParam: command id or popup
// position, and these flags; flags 0xFFFF and no menu: the menu closed).
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// The menu of that id in the module (null: the current resource module);
// null when it has none. DestroyMenu frees it with its popups.
HMENU LoadMenu(HINSTANCE module, int menu_id);
BOOL DestroyMenu(HMENU menu);
// -1 for a stale menu.
int GetMenuItemCount(HMENU menu);
// The popup at the position; null when the item there is no popup.
HMENU GetSubMenu(HMENU menu, int position);
// The command id at the position; -1 for a popup or no item, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
// The item's text (with its "&" and "\t" key text) by position or by
// command id (searched in the popups too), cut to the buffer and terminated;
// its length, 0 when there is no such item.
int GetMenuString(HMENU menu, UINT item, char* buffer, int size, UINT flags);
// MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR of the item; -1 when none.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Changes the check mark or the enabling of an item; the previous state,
// -1 when there is no such item.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
