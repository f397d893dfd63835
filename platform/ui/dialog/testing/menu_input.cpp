/*
 * Drives a frame's menu bar from test code by working on the QAction objects directly. A path of
 * item texts is resolved level by level, and each popup on it emits aboutToShow so that its
 * handlers can update the items before the next text is looked up. Choosing and highlighting both
 * start from that walk.
 */
#include "platform/ui/dialog/testing/menu_input.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/ui/dialog/frame_internal.h"

namespace zt::ui::testing {
namespace {

std::string ShownText(const QAction* action) {
  const std::string text = S(action->text());
  // Without a tab, find gives npos and the whole text is kept; "Open\tCtrl+O" gives "Open".
  return text.substr(0, text.find('\t'));
}

QAction* Find(const QList<QAction*>& actions, const std::string& text) {
  for (QAction* action : actions)
    if (!action->isSeparator() && (ShownText(action) == text || S(action->text()) == text)) return action;
  return nullptr;
}

// The last item of the path, every popup before it opened; null when one is missing.
QAction* Walk(HWND frame, const std::vector<std::string>& path) {
  dlg::FrameWnd* wnd = dlg::FrameOf(frame);
  if (!wnd || path.empty()) return nullptr;
  QList<QAction*> actions = wnd->Main()->menuBar()->actions();
  QAction* found = nullptr;
  for (const std::string& text : path) {
    found = Find(actions, text);
    if (!found) return nullptr;
    if (QMenu* popup = found->menu()) {
      emit popup->aboutToShow();
      // Read only after aboutToShow, because a handler may add, remove or retitle items.
      actions = popup->actions();
    }
  }
  return found;
}

}  // namespace

bool ChooseMenuItem(HWND frame, const std::vector<std::string>& path) {
  QAction* action = Walk(frame, path);
  // A path that ends on a submenu is not a choice.
  if (!action || action->menu() || !action->isEnabled()) return false;
  action->hover();
  action->trigger();
  CloseMenu(frame);
  return true;
}

bool HighlightMenuItem(HWND frame, const std::vector<std::string>& path) {
  QAction* action = Walk(frame, path);
  if (!action) return false;
  action->hover();
  return true;
}

void CloseMenu(HWND frame) {
  dlg::FrameWnd* wnd = dlg::FrameOf(frame);
  if (!wnd) return;
  for (QAction* top : wnd->Main()->menuBar()->actions())
    if (QMenu* popup = top->menu()) emit popup->aboutToHide();
}

void MoveMouseOver(HWND hwnd, int x, int y) {
  dlg::Wnd* w = dlg::WndOf(hwnd);
  if (!w || !w->Widget()) return;
  QTest::mouseMove(w->Widget(), QPoint(x, y));
}

}  // namespace zt::ui::testing
