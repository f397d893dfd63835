// A control's scroll bar and the window messages: the user's steps go down
// the window's chain as WM_VSCROLL or WM_HSCROLL first, and a window that
// answers those messages itself steps its bar the same way.
#include <QScrollBar>
#include <QVariant>

#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

constexpr char kStepping[] = "zt_stepping";

struct Step {
  unsigned code;
  QAbstractSlider::SliderAction action;
};
constexpr Step kSteps[] = {
    {SB_LINEDOWN, QAbstractSlider::SliderSingleStepAdd}, {SB_LINEUP, QAbstractSlider::SliderSingleStepSub},
    {SB_PAGEDOWN, QAbstractSlider::SliderPageStepAdd},   {SB_PAGEUP, QAbstractSlider::SliderPageStepSub},
    {SB_TOP, QAbstractSlider::SliderToMinimum},          {SB_BOTTOM, QAbstractSlider::SliderToMaximum},
};

}  // namespace

void RouteScrollBarSteps(QScrollBar* bar, const QObject* owner) {
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [bar, owner](int action) {
    if (bar->property(kStepping).toBool()) return;
    const Step* step = nullptr;
    for (const Step& s : kSteps)
      if (s.action == action) step = &s;
    HWND hwnd = HandleOfWidget(owner ? owner : bar);
    if (!step || !IsWindow(hwnd)) return;
    const UINT msg = bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
    DispatchScope scope;
    InputInFlight input{hwnd, msg};
    const int before = bar->value();
    {
      InputScope scope_of_input(&input);
      SendMessage(hwnd, msg, step->code, 0);
    }
    if (!input.reached && IsWindow(hwnd)) bar->setSliderPosition(before);
  });
}

void StepScrollBar(QScrollBar* bar, unsigned code, int position) {
  bar->setProperty(kStepping, true);
  if (code == SB_THUMBPOSITION) bar->setValue(position);
  for (const Step& s : kSteps)
    if (s.code == code) bar->triggerAction(s.action);
  bar->setProperty(kStepping, false);
}

}  // namespace zt::ui
