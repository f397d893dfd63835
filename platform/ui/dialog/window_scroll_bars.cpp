// A window's own scroll bars: children of its widget along the right and
// bottom edges, shown while the style holds their bit. What the user does
// on them goes to the window as WM_HSCROLL or WM_VSCROLL; the bar then shows
// the position the window set, not the one the user pointed at.
#include "platform/ui/dialog/window_scroll_bars.h"

#include <QEvent>
#include <QScrollBar>
#include <QWidget>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

constexpr int kThickness = 16;
constexpr char kHorizontalName[] = "zt_window_hbar";
constexpr char kVerticalName[] = "zt_window_vbar";

DWORD StyleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

QScrollBar* FindBar(QWidget* widget, int bar) {
  return widget ? widget->findChild<QScrollBar*>(bar == SB_HORZ ? kHorizontalName : kVerticalName,
                                                 Qt::FindDirectChildrenOnly)
                : nullptr;
}

void LayOut(QWidget* widget) {
  QScrollBar* h = FindBar(widget, SB_HORZ);
  QScrollBar* v = FindBar(widget, SB_VERT);
  const bool h_shown = h && !h->isHidden(), v_shown = v && !v->isHidden();
  const int w = widget->width(), ht = widget->height();
  if (v_shown) {
    v->setGeometry(w - kThickness, 0, kThickness, std::max(ht - (h_shown ? kThickness : 0), 0));
    v->raise();
  }
  if (h_shown) {
    h->setGeometry(0, ht - kThickness, std::max(w - (v_shown ? kThickness : 0), 0), kThickness);
    h->raise();
  }
}

// Keeps the bars on the edges as the window's widget changes size.
class BarLayout : public QObject {
 public:
  explicit BarLayout(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) LayOut(static_cast<QWidget*>(watched));
    return false;
  }
};

// The user's action on the bar as the window's message. The bar is put
// back where the window's position says once the window had it.
void Tell(HWND hwnd, QScrollBar* bar, unsigned code, int position) {
  if (!IsWindow(hwnd)) return;
  const UINT msg = bar->orientation() == Qt::Vertical ? WM_VSCROLL : WM_HSCROLL;
  DispatchScope scope;
  SendMessage(hwnd, msg, MAKELPARAM(static_cast<int>(code), position), 0);
}

struct Action {
  int action;
  unsigned code;
};
constexpr Action kActions[] = {
    {QAbstractSlider::SliderSingleStepAdd, SB_LINEDOWN}, {QAbstractSlider::SliderSingleStepSub, SB_LINEUP},
    {QAbstractSlider::SliderPageStepAdd, SB_PAGEDOWN},   {QAbstractSlider::SliderPageStepSub, SB_PAGEUP},
    {QAbstractSlider::SliderToMinimum, SB_TOP},          {QAbstractSlider::SliderToMaximum, SB_BOTTOM},
};

QScrollBar* MakeBar(HWND hwnd, QWidget* widget, int which) {
  if (!widget->findChild<BarLayout*>(QString(), Qt::FindDirectChildrenOnly)) new BarLayout(widget);
  auto* bar = new QScrollBar(which == SB_HORZ ? Qt::Horizontal : Qt::Vertical, widget);
  bar->setObjectName(which == SB_HORZ ? kHorizontalName : kVerticalName);
  MarkWindowBar(bar);
  bar->setRange(0, 0);
  bar->setSingleStep(1);
  bar->setPageStep(0);  // a window's bar has no page: its thumb has the least size
  // The thumb follows the drag; the value stays the window's until it sets one.
  bar->setTracking(false);
  bar->setFocusPolicy(Qt::NoFocus);
  bar->hide();
  QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [hwnd, bar](int action) {
    // The wheel over the bar moves nothing: the window hears the wheel itself.
    if (action == QAbstractSlider::SliderMove && !bar->isSliderDown()) bar->setSliderPosition(bar->value());
    for (const Action& a : kActions) {
      if (a.action != action) continue;
      const int kept = bar->value();
      Tell(hwnd, bar, a.code, 0);
      Tell(hwnd, bar, SB_ENDSCROLL, 0);
      // Still the window's position: the action must not move the bar.
      bar->setSliderPosition(IsWindow(hwnd) ? bar->value() : kept);
    }
  });
  QObject::connect(bar, &QAbstractSlider::sliderMoved, bar,
                   [hwnd, bar](int position) { Tell(hwnd, bar, SB_THUMBTRACK, position); });
  QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [hwnd, bar] {
    Tell(hwnd, bar, SB_THUMBPOSITION, bar->sliderPosition());
    Tell(hwnd, bar, SB_ENDSCROLL, 0);
    bar->setSliderPosition(bar->value());
  });
  return bar;
}

QScrollBar* BarOf(HWND hwnd, int which, bool make) {
  if (which != SB_HORZ && which != SB_VERT) return nullptr;
  QWidget* widget = WidgetOfHandle(hwnd);
  if (!widget) return nullptr;
  QScrollBar* bar = FindBar(widget, which);
  return bar || !make ? bar : MakeBar(hwnd, widget, which);
}

void Redraw(QScrollBar* bar, BOOL redraw) {
  bar->setUpdatesEnabled(redraw != FALSE);
  if (redraw) bar->update();
}

}  // namespace

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL:
      return kThickness;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    default:
      return 0;
  }
}

BOOL SetScrollRange(HWND hwnd, int which, int min, int max, BOOL redraw) {
  QScrollBar* bar = BarOf(hwnd, which, true);
  if (!bar) return FALSE;
  const bool shown = min != max;
  {
    const QSignalBlocker quiet(bar);
    bar->setRange(min, max);
  }
  Redraw(bar, redraw);
  const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
  const LONG_PTR wanted = shown ? (style | StyleBit(which)) : (style & ~static_cast<LONG_PTR>(StyleBit(which)));
  if (wanted != style) SetWindowLongPtr(hwnd, GWL_STYLE, wanted);
  if (bar->isHidden() == shown) {
    // The strip a bar leaves is the client's, to be painted.
    if (!shown) {
      const QRect strip = bar->geometry();
      const RECT uncovered{strip.left(), strip.top(), strip.left() + strip.width(), strip.top() + strip.height()};
      InvalidateRect(hwnd, &uncovered, TRUE);
    }
    bar->setVisible(shown);
    LayOut(bar->parentWidget());
    ClientAreaChanged(hwnd);
  }
  return TRUE;
}

int SetScrollPos(HWND hwnd, int which, int position, BOOL redraw) {
  QScrollBar* bar = BarOf(hwnd, which, true);
  if (!bar) return 0;
  const int previous = bar->value();
  {
    const QSignalBlocker quiet(bar);
    bar->setValue(position);
    bar->setSliderPosition(bar->value());
  }
  Redraw(bar, redraw);
  return previous;
}

int GetScrollPos(HWND hwnd, int which) {
  QScrollBar* bar = BarOf(hwnd, which, false);
  return bar ? bar->value() : 0;
}

BOOL GetScrollRange(HWND hwnd, int which, int* min, int* max) {
  QScrollBar* bar = BarOf(hwnd, which, false);
  if (min) *min = bar ? bar->minimum() : 0;
  if (max) *max = bar ? bar->maximum() : 0;
  return IsWindow(hwnd) && (which == SB_HORZ || which == SB_VERT);
}

}  // namespace zt::ui
