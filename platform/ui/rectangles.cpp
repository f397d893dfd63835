// A window's rectangles are its widget's.
#include <QWidget>

#include "platform/ui/qt_internal.h"
#include "platform/ui/window.h"

namespace zt::ui {

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetOfHandle(hwnd);
  if (!widget || !rect) return FALSE;
  const QRect r = widget->isWindow() ? QRect(widget->pos(), widget->size()) : widget->geometry();
  *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  QWidget* widget = WidgetOfHandle(hwnd);
  if (!widget || !rect) return FALSE;
  *rect = RECT{0, 0, widget->width(), widget->height()};
  return TRUE;
}

}  // namespace zt::ui
