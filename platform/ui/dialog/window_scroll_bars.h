// The scroll bars of a window itself (not scroll-bar controls): a window
// whose style holds WS_HSCROLL or WS_VSCROLL shows a bar along its bottom or
// right edge, and its client area is what the bars leave. The bar does not
// move by itself: the user's arrow clicks, track clicks and thumb drags go
// down the window's chain as WM_HSCROLL or WM_VSCROLL (SB code in the low
// word of wParam, the thumb's position in the high word), and the window
// sets the position it wants with SetScrollPos.
#ifndef ZT_PLATFORM_UI_DIALOG_WINDOW_SCROLL_BARS_H
#define ZT_PLATFORM_UI_DIALOG_WINDOW_SCROLL_BARS_H
#pragma GCC visibility push(default)

#include "platform/base/win_types.h"
#include "platform/ui/window.h"

namespace zt::ui {

inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;

// The width of a vertical bar (SM_CXVSCROLL), the height of a horizontal
// one (SM_CYHSCROLL) and its arrows' width (SM_CXHSCROLL): all the same.
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CXHSCROLL = 21;
// The width and height of a window's thin border: one pixel.
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
// 0 for a metric not listed.
int GetSystemMetrics(int index);

// A range of min to max; min equal to max hides the bar and clears its
// style bit, any other range shows it and sets the bit. The position is
// kept within the range. Without redraw the bar shows its new state at the
// next change that redraws. FALSE for a stale handle or another bar.
BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw);
// The previous position; the new one is kept within the range.
int SetScrollPos(HWND hwnd, int bar, int position, BOOL redraw);
// 0 for a window without that bar.
int GetScrollPos(HWND hwnd, int bar);
// 0 to 0 for a window without that bar.
BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
