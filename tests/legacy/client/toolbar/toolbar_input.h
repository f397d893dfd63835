// A person at the toolbars of a frame's docks, for tests: the point of a
// button, a click on it, its tooltip asked for, a toolbar dragged by its
// handle to another dock.
#ifndef ZT_TESTS_LEGACY_CLIENT_TOOLBAR_TOOLBAR_INPUT_H
#define ZT_TESTS_LEGACY_CLIENT_TOOLBAR_TOOLBAR_INPUT_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

#include "legacy/client/shared/atc_wrapper.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/toolbars/toolbars.h"

namespace zt::client::toolbar_testing {

inline QWidget* DockWidgetOf(CATCWrapper& bar) {
  return zt::ui::WidgetOfHandle(bar.m_hWnd)->findChild<QWidget*>("ATCDock");
}
inline QPoint Middle(const zt::ui::RECT& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
// The middle of the button, in the dock's pixels.
inline QPoint ButtonPoint(CATCWrapper& bar, UINT id) {
  zt::ui::RECT r{};
  EXPECT_TRUE(zt::ui::ATCp_ButtonRect(bar.Dock(), id, &r));
  QWidget* dock = DockWidgetOf(bar);
  return dock->mapFrom(dock->parentWidget(), Middle(r));
}
// A click on the button, through the toolkit's input to the dock.
inline void ClickButton(CATCWrapper& bar, UINT id) {
  QTest::mouseClick(DockWidgetOf(bar), Qt::LeftButton, {}, ButtonPoint(bar, id));
}
// The toolkit's tooltip event over the button.
inline void AskTooltip(CATCWrapper& bar, UINT id) {
  QWidget* dock = DockWidgetOf(bar);
  const QPoint at = ButtonPoint(bar, id);
  QHelpEvent tip(QEvent::ToolTip, at, dock->mapToGlobal(at));
  QApplication::sendEvent(dock, &tip);
}
// Drags the toolbar by its handle to a point of the other bar.
inline void DragToolbar(CATCWrapper& from, const char* name, CATCWrapper& to, QPoint at) {
  zt::ui::RECT r{};
  ASSERT_TRUE(zt::ui::ATCp_HandleRect(from.Dock(), name, &r));
  QWidget* dock = DockWidgetOf(from);
  const QPoint start = dock->mapFrom(dock->parentWidget(), Middle(r));
  QTest::mousePress(dock, Qt::LeftButton, {}, start);
  const QPoint end = dock->mapFromGlobal(zt::ui::WidgetOfHandle(to.m_hWnd)->mapToGlobal(at));
  QTest::mouseMove(dock, end);
  QTest::mouseRelease(dock, Qt::LeftButton, {}, end);
}

}  // namespace zt::client::toolbar_testing

#endif
