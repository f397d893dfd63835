/*
 * Looks up the Qt subwindow behind a child window's handle and compares its active state or icon
 * with what a test expects; a handle without one gives false.
 */
#include "platform/ui/dialog/testing/child_windows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/ui/dialog/dialog_internal.h"

namespace zt::ui::testing {

namespace {

QMdiSubWindow* SubOf(HWND child) {
  dlg::Wnd* w = dlg::WndOf(child);
  return w ? qobject_cast<QMdiSubWindow*>(w->Widget()) : nullptr;
}

}  // namespace

bool ShowsActive(HWND child) {
  QMdiSubWindow* sub = SubOf(child);
  return sub && sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
}

bool ShowsIcon(HWND child, HICON icon) {
  QMdiSubWindow* sub = SubOf(child);
  const QPixmap picture = dlg::PixmapOfIcon(icon);
  if (!sub || picture.isNull()) return false;
  const QSize size = picture.size();
  // The icon is drawn at the picture's own size and both go to one format, so only pixels can
  // differ.
  return sub->windowIcon().pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32) ==
         picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

}  // namespace zt::ui::testing
