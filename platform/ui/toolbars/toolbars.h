// The toolbar and docking kit: one set of buttons per frame (a "system")
// with their images from one bitmap, categories of buttons for the
// customisation dialogs, docks along the frame's sides and toolbars in them.
// A click on an enabled button is a WM_COMMAND to the frame, so the
// framework's command routing and update handlers apply. Texts (tooltips,
// status texts, category names) come from the frame's text callback.
//
// What the kit's values mean here:
// - Toolbar style: bit 0x01 shows a drag handle (the toolbar can be moved to
//   another dock), bit 0x10 shows separators as gaps; other bits are kept.
// - Button style 4: a tool button that stays pressed while it is the chosen
//   tool (ATC_PressButton); style 2: a button that toggles its check; 0: a
//   plain push button.
// - Options: bit 0x10 shows tooltips, bit 0x20 shows status texts; 48 both.
// - Placement values of a toolbar (a, b, c, d): a preferred floating width
//   and height and a floating position; toolbars do not float in this kit
//   (a toolbar always sits in a dock), so the values are kept and written to
//   the layout only.
// - Ids that are no defined button (in a category, a style, a toolbar) are
//   ignored; an id named twice in a category counts once.
#ifndef ZT_PLATFORM_UI_TOOLBARS_TOOLBARS_H
#define ZT_PLATFORM_UI_TOOLBARS_TOOLBARS_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/dialog/dialogs.h"

namespace zt::ui {

// What the text callback is asked for: a button's status text (0), its
// tooltip (1), its status text while pressed (2), a category's name (3).
// It copies at most size - 1 bytes and a zero and returns the length.
using ATCTextCallback = int (*)(UINT id, int kind, char* buffer, int size);

inline constexpr int ATC_DOCK_TOP = 0;
inline constexpr int ATC_DOCK_LEFT = 1;
inline constexpr int ATC_DOCK_RIGHT = 2;
inline constexpr DWORD ATC_STYLE_TOOL = 4;
inline constexpr DWORD ATC_STYLE_CHECK = 2;
// Sent to a dock's parent window when the dock's size changed (wparam the
// dock); the parent takes the new size from ATCp_GetDockDimensions.
inline constexpr UINT WM_ATC_DOCKRESIZED = 0x8000 + 0x0A70;

// The images: cells of this size, row by row, kImagesPerRow to a row, in
// the order of ATC_DefineButtons.
inline constexpr int kATCImageWidth = 23;
inline constexpr int kATCImageHeight = 21;
inline constexpr int kATCImagesPerRow = 14;

BOOL ATC_Initialize(HINSTANCE resources, ATCTextCallback text);
BOOL ATC_DefineMessages(UINT select, UINT select_again);
BOOL ATC_DefineOptions(DWORD options);
// A system for the frame; 0 when the kit is not started or the frame is none.
long ATC_InstallSystem(HWND frame);
BOOL ATC_DefineButtonBitmap(long system, int bitmap_id);
BOOL ATC_DefineButtons(long system, const UINT* ids, int count);
BOOL ATC_DefineCategoryOrder(long system, const UINT* ids, int count);
BOOL ATC_DefineCategory(long system, UINT category, const UINT* ids, int count);
BOOL ATC_SetButtonStyle(long system, UINT id, DWORD style);
// A dock as a child of the parent window along the side; 0 on failure.
long ATC_CreateDock(long system, HWND parent, int side);
// A toolbar at the end of the dock; ids of 0 are separators.
BOOL ATC_AppendToolbar(const char* name, DWORD style, int a, int b, int c, int d, long dock, const UINT* ids,
                       int count);
BOOL ATC_EnableButton(long system, UINT id, BOOL enable);
BOOL ATC_CheckButton(long system, UINT id, BOOL check);
BOOL ATC_PressButton(long system, UINT id, BOOL press);
BOOL ATC_IsButtonPressed(long system, UINT id);
BOOL ATC_IsButtonEnabled(long system, UINT id);
// The buttons of a dock's toolbars in order (separators left out).
int ATC_GetItemCount(long dock);
UINT ATC_GetItemCmdIDViaIndex(long dock, int index);
BOOL ATCp_GetDockDimensions(long dock, SIZE* size);
BOOL ATCp_RedrawDockWindow(long dock);
// Moves the dock within its parent window (a bar's border beside it).
BOOL ATCp_PlaceDock(long dock, int x, int y);

// The layout as numbered key/value strings: one string per toolbar, keys
// "T0", "T1", ... and values of the kit's own form (layout.cpp).
BOOL ATC_CreateLayoutStrings(long system, int* count);
BOOL ATC_GetLayoutString(int index, char* key, char* value);
BOOL ATC_FreeLayoutStrings();
BOOL ATC_InitRestoreLayout();
// FALSE when the string does not parse; the whole layout is then refused.
BOOL ATC_AddLayoutString(const char* key, const char* value);
// Applies the strings given when every one parsed (replacing the toolbars
// appended after it); else nothing changes and the result is FALSE.
BOOL ATC_RestoreLayout(long system, HWND frame);

BOOL ATC_RemoveSystem(long system);
BOOL ATC_Terminate();

BOOL ATC_ShowOptionsDialog(HWND frame);
BOOL ATC_ShowInsertItemDialog(HWND frame, long system);
BOOL ATC_ShowToolbarsDialog(HWND frame, long system);

// What a dock shows, for tests and the frame's dump: one line per toolbar,
// "Standard: 143 30004 | 57635 [disabled] 119 [pressed] 126 [checked]".
std::string ATCp_DumpDock(long dock);
// Where a button of the dock is, in the dock's parent's pixels; FALSE when
// it is not in the dock. The drag handle of a toolbar: ATCp_HandleRect.
BOOL ATCp_ButtonRect(long dock, UINT id, RECT* rect);
BOOL ATCp_HandleRect(long dock, const char* toolbar, RECT* rect);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
