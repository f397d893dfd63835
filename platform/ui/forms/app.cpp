/*
 * Holds the program-wide pointer state and beep count. Both are recorded before Qt is touched, and
 * Qt is touched only once an application exists, so the Take functions also report what happened
 * without one.
 */
#include "platform/ui/forms/app.h"

#include <QApplication>
#include <QCursor>

#include "platform/ui/forms/forms_internal.h"

namespace zt::ui {
namespace {

int g_beeps = 0;

}  // namespace

void ScreenObject::MousePointer(int pointer) {
  history_.push_back(pointer);
  const bool was_busy = pointer_ != vbDefault;
  pointer_ = pointer;
  if (!QCoreApplication::instance()) return;
  // Qt stacks override cursors, so the old one is popped before the next is pushed: hourglass to
  // crosshair leaves one on the stack, and back to vbDefault leaves none.
  if (was_busy) QApplication::restoreOverrideCursor();
  if (pointer != vbDefault) QApplication::setOverrideCursor(CursorShapeOf(pointer));
}

Qt::CursorShape CursorShapeOf(int pointer) {
  switch (pointer) {
    case vbHourglass: return Qt::WaitCursor;
    case vbCrosshair: return Qt::CrossCursor;
    case vbIbeam: return Qt::IBeamCursor;
    case vbSizeNS: return Qt::SplitVCursor;
    case vbSizeWE: return Qt::SplitHCursor;
    case vbNoDrop: return Qt::ForbiddenCursor;
    default: return Qt::ArrowCursor;
  }
}

std::vector<int> ScreenObject::TakePointerHistory() {
  std::vector<int> taken;
  taken.swap(history_);
  return taken;
}

ScreenObject& Screen() {
  static ScreenObject screen;
  return screen;
}

void Beep() {
  ++g_beeps;
  if (QCoreApplication::instance() && !IsOffscreen()) QApplication::beep();
}

int TakeBeeps() {
  const int beeps = g_beeps;
  g_beeps = 0;
  return beeps;
}

void DoEvents() { ProcessPendingMessages(); }

}  // namespace zt::ui
