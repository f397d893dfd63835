// A window's rectangles are its widget's; its own scroll bars take their
// strips off the client area, and so do a list's border and scroll bars.
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <algorithm>
#include <QWidget>

#include "platform/ui/qt_internal.h"
#include "platform/ui/window.h"

namespace zt::ui {
namespace {

constexpr char kWindowBar[] = "zt_window_bar";
constexpr char kWindowPos[] = "zt_window_pos";

// The client area of the widget: what its shown window bars leave.
QSize ClientOf(const QWidget* widget) {
  int width = widget->width(), height = widget->height();
  for (const QObject* child : widget->children()) {
    const auto* bar = qobject_cast<const QScrollBar*>(child);
    if (!bar || !bar->property(kWindowBar).toBool() || bar->isHidden()) continue;
    // By the bar's direction, not its shape: a window lower than a bar is thick.
    if (bar->orientation() == Qt::Vertical) width -= bar->width();
    else height -= bar->height();
  }
  // A list control draws its border and its scroll bars outside its client
  // area, so columns that fill the client area need no horizontal bar.
  if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget)) {
    width -= 2 * area->frameWidth();
    height -= 2 * area->frameWidth();
    if (const QScrollBar* bar = area->verticalScrollBar(); bar && bar->isVisibleTo(area))
      width -= bar->sizeHint().width();
    if (const QScrollBar* bar = area->horizontalScrollBar(); bar && bar->isVisibleTo(area))
      height -= bar->sizeHint().height();
  }
  return QSize(std::max(width, 0), std::max(height, 0));
}

}  // namespace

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
  const QSize client = ClientOf(widget);
  *rect = RECT{0, 0, client.width(), client.height()};
  return TRUE;
}

void MarkWindowBar(QWidget* bar) { bar->setProperty(kWindowBar, true); }

void UseWindowPosMessages(QWidget* widget) { widget->setProperty(kWindowPos, true); }

bool UsesWindowPosMessages(const QWidget* widget) { return widget->property(kWindowPos).toBool(); }

void SendClientSize(HWND hwnd) {
  QWidget* widget = WidgetOfHandle(hwnd);
  if (!widget) return;
  const WPARAM how =
      widget->isMinimized() ? SIZE_MINIMIZED : widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
  const QSize client = ClientOf(widget);
  DispatchScope scope;
  SendMessage(hwnd, WM_SIZE, how, MAKELPARAM(client.width(), client.height()));
}

void ClientAreaChanged(HWND hwnd) {
  QWidget* widget = WidgetOfHandle(hwnd);
  if (!widget) return;
  if (!UsesWindowPosMessages(widget)) {
    SendClientSize(hwnd);
    return;
  }
  DispatchScope scope;
  WINDOWPOS pos{hwnd, nullptr, widget->x(), widget->y(), widget->width(), widget->height(), SWP_NOMOVE};
  SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
  if (!IsWindow(hwnd)) return;
  pos = WINDOWPOS{hwnd, nullptr, widget->x(), widget->y(), widget->width(), widget->height(), SWP_NOMOVE};
  SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
}

}  // namespace zt::ui
