// The tree-list control ("SoftelTreeControl32"): a multi-column list of
// text rows with column titles, one current row, single or (style bit 8)
// multiple selection. Its callers send every message to SftTree_WndProc,
// the class's own procedure, past any subclass; the user's keys, wheel and
// scroll-bar steps go down the window's chain first (WM_KEYDOWN,
// WM_MOUSEWHEEL, WM_VSCROLL with the SB codes), so a subclass hears of them
// before the list moves.
//
// Rows and columns count from 0; the text messages address the column last
// chosen with SFTTREE_SETCURRENTCOLUMN. A row or column out of range is
// ignored, or answers -1 (row results) or 0 (counts and lengths).
#ifndef ZT_PLATFORM_UI_CONTROLS_TREE_LIST_H
#define ZT_PLATFORM_UI_CONTROLS_TREE_LIST_H
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/ui/window.h"

namespace zt::ui {

inline constexpr char kTreeListClass[] = "SoftelTreeControl32";

// Style bits (GWL_STYLE).
inline constexpr LONG_PTR SFTTREES_MULTISELECT = 0x0008;

// A column: its width in pixels first; the other three values are kept as
// the caller gave them.
struct SFTTREE_COLUMN {
  std::int32_t width = 0;
  std::int32_t other[3] = {0, 0, 0};
};

// The messages: wParam, lParam -> result.
inline constexpr UINT SFTTREE_SETCOLUMNS = 0x446;        // n, SFTTREE_COLUMN[n]
inline constexpr UINT SFTTREE_GETCOLUMNS = 0x445;        // 0, SFTTREE_COLUMN** -> count; the records
                                                          // stay the control's, widths read and written
inline constexpr UINT SFTTREE_SETCURRENTCOLUMN = 0x458;  // column, 0
inline constexpr UINT SFTTREE_SETTITLE = 0x40d;          // 0, text: the chosen column's title
inline constexpr UINT SFTTREE_SHOWTITLES = 0x45b;        // 1 or 0, 0
inline constexpr UINT SFTTREE_SETFONT = 0x459;           // font, 1: the window's font stays what
                                                          // WM_SETFONT made it
inline constexpr UINT SFTTREE_SETBLOCKLOADING = 0x452;   // 0, 0: nothing to do for a list that
                                                          // holds its rows itself
inline constexpr UINT SFTTREE_ADDROW = 0x405;            // 0, text -> row: appended, text in column 0
inline constexpr UINT SFTTREE_INSERTROW = 0x407;         // row, text -> row (the count appends)
inline constexpr UINT SFTTREE_SETTEXT = 0x40b;           // row, text
inline constexpr UINT SFTTREE_GETTEXTLENGTH = 0x42e;     // row, 0 -> bytes
inline constexpr UINT SFTTREE_GETTEXT = 0x409;           // row, buffer: the whole cell and a
                                                          // terminator (ask the length first)
inline constexpr UINT SFTTREE_DELETEROW = 0x414;         // row, 0
inline constexpr UINT SFTTREE_DELETEALL = 0x432;         // 0, 0
inline constexpr UINT SFTTREE_GETCOUNT = 0x423;          // 0, 0 -> rows
inline constexpr UINT SFTTREE_GETCURRENT = 0x424;        // 0, 0 -> row or -1
inline constexpr UINT SFTTREE_SETCURRENT = 0x425;        // row or -1, 0
inline constexpr UINT SFTTREE_GETTOP = 0x430;            // 0, 0 -> row or -1
inline constexpr UINT SFTTREE_SETTOP = 0x431;            // row, 0
inline constexpr UINT SFTTREE_GETROWRECT = 0x429;        // row, RECT* -> 0 when the row shows
inline constexpr UINT SFTTREE_GETSELCOUNT = 0x42c;       // 0, 0 -> rows
inline constexpr UINT SFTTREE_GETSELECTED = 0x42d;       // n, int[n]: the first n, ascending
inline constexpr UINT SFTTREE_SELECT = 0x42b;            // 1 or 0, row

// Notification codes (WM_COMMAND to the parent with the control's id).
inline constexpr int SFTTREEN_CHANGED = 5;   // the user made another row current
inline constexpr int SFTTREEN_CLICKED = 35;  // the user clicked a row
inline constexpr int SFTTREEN_DBLCLK = 45;   // the user double-clicked a row

// The program registers its instance before it makes lists: 1; 0 for no
// instance or one registered already. Unregistering: 1 for a registered one.
int SftTree_RegisterApp2(void* instance);
int SftTree_UnregisterApp2(void* instance);
// The class's own procedure; 0 for a window of another class.
LRESULT SftTree_WndProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
