// Docking: the windows the runtime places along the edges of their parent's
// client area (toolbars, status bars), in the order they were made, at every
// size change and before the program's own layout runs, so a program lays
// out in what they leave.
#ifndef ZT_PLATFORM_UI_DOCKING_H
#define ZT_PLATFORM_UI_DOCKING_H
#pragma GCC visibility push(default)

#include <vector>

#include "platform/ui/window.h"

namespace zt::ui {

// The edges (the forms' Align values).
inline constexpr int DOCK_NONE = 0;
inline constexpr int DOCK_TOP = 1;
inline constexpr int DOCK_BOTTOM = 2;
inline constexpr int DOCK_LEFT = 3;
inline constexpr int DOCK_RIGHT = 4;

struct DockedWindow {
  HWND hwnd = nullptr;
  int edge = DOCK_NONE;
  // Pixels across the edge (a top bar's height); 0: as deep as the window's
  // font and contents ask.
  int depth = 0;
};

// Lays each shown window along its edge of the area (pixels of the parent's
// client), in the order given: each takes the whole length of what the ones
// before it left. A hidden window, a stale handle and DOCK_NONE take no
// room. Returns the area left.
RECT DockAlong(RECT area, const std::vector<DockedWindow>& windows);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
