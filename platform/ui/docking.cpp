/*
 * Lays bars along a parent's edges by shrinking one rectangle: each window takes a strip off it,
 * and the next sees only the rest.
 */
#include "platform/ui/docking.h"

#include <QWidget>
#include <algorithm>

#include "platform/ui/qt_internal.h"

namespace zt::ui {

RECT DockAlong(RECT area, const std::vector<DockedWindow>& windows) {
  for (const DockedWindow& docked : windows) {
    QWidget* widget = WidgetOfHandle(docked.hwnd);
    // isHidden, not isVisible: a bar unseen only because its parent is not shown yet still gets
    // its strip.
    if (!widget || widget->isHidden() || docked.edge < DOCK_TOP || docked.edge > DOCK_RIGHT) continue;
    const bool across = docked.edge == DOCK_TOP || docked.edge == DOCK_BOTTOM;
    const QSize hint = widget->sizeHint();
    int depth = docked.depth > 0 ? docked.depth : across ? hint.height() : hint.width();
    // Never deeper than what is left: the bars stay inside the window.
    depth = std::max(0, std::min<int>(depth, across ? area.bottom - area.top : area.right - area.left));
    RECT r = area;
    // Each case moves one side of area and copies it to r: with an area from 0 to 600, a top bar
    // 30 deep gets 0 to 30 and the area then starts at 30.
    switch (docked.edge) {
      case DOCK_TOP: r.bottom = area.top += depth; break;
      case DOCK_BOTTOM: r.top = area.bottom -= depth; break;
      case DOCK_LEFT: r.right = area.left += depth; break;
      default: r.left = area.right -= depth; break;
    }
    widget->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
  }
  return area;
}

}  // namespace zt::ui
