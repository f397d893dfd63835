// Window surfaces and painting: update regions, WM_PAINT once the queue is
// idle or at UpdateWindow, BeginPaint's context clipped to what needs it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWindow>

#include "platform/ui/dialog/frame_internal.h"
#include "platform/ui/program.h"
#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/gdi_internal.h"

namespace zt::ui {
namespace dlg {
namespace {

// Posted to a surface when its update region stops being empty: the paint
// comes after what was queued before it, as a paint does.
constexpr QEvent::Type kPaintRequest = static_cast<QEvent::Type>(QEvent::User + 0x0F);
// How long a window just shown may take to come on the display before it
// is painted all the same.
constexpr int kExposeWaitMs = 2000;

}  // namespace

Surface::Surface(QWidget* parent, HBRUSH background) : QWidget(parent), background_(background) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A window hears the pointer's moves over it without a button, too.
  setMouseTracking(true);
  // A class without a brush shows the toolkit's window colour until it paints.
  pixels_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  pixels_.fill(palette().color(QPalette::Window));
  Invalidate(QRegion(rect()), true);
}

void Surface::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), pixels_, event->rect());
}

void Surface::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The pixels keep what they had; the window repaints all of it, as the
  // views' classes ask on every change of size.
  QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  grown.fill(palette().color(QPalette::Window));
  QPainter painter(&grown);
  painter.drawImage(0, 0, pixels_);
  painter.end();
  pixels_ = grown;
  Invalidate(QRegion(rect()), true);
}

void Surface::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  RequestPaint();
}

bool Surface::event(QEvent* event) {
  if (event->type() != kPaintRequest) return QWidget::event(event);
  requested_ = false;
  PaintNow();
  return true;
}

void Surface::Invalidate(const QRegion& region, bool erase) {
  const QRegion added = region & QRegion(rect());
  if (added.isEmpty()) return;
  update_ |= added;
  erase_ = erase_ || erase;
  RequestPaint();
}

void Surface::Validate(const QRegion& region) { update_ -= region; }

void Surface::RequestPaint() {
  if (requested_ || update_.isEmpty() || !isVisible()) return;
  requested_ = true;
  QCoreApplication::postEvent(this, new QEvent(kPaintRequest));
}

void Surface::PaintNow() {
  if (update_.isEmpty()) return;
  HWND hwnd = HandleOfWidget(this);
  if (!IsWindow(hwnd)) {
    update_ = QRegion();
    return;
  }
  QPointer<Surface> self(this);
  painted_ = false;
  {
    DispatchScope scope;
    SendMessage(hwnd, WM_PAINT, 0, 0);
  }
  // A window that did not paint is taken as painted, so it is not asked
  // again and again.
  if (self && !painted_) {
    update_ = QRegion();
    erase_ = false;
  }
}

void PaintWithControlsNow(QWidget* widget) {
  QPointer<QWidget> alive(widget);
  QPointer<QWidget> top(widget->window());
  if (!widget->isVisible() || !top->windowHandle()) return;
  if (!top->windowHandle()->isExposed()) {
    // What is painted before the display shows the window is lost (a
    // dialog shown just now by a busy program): the display's events are
    // handled until it does, the person's input left waiting.
    QDeadlineTimer deadline(kExposeWaitMs);
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(kExposeWaitMs);
    DispatchScope scope;
    PostedMessagesHeld held;
    while (alive && top && top->isVisible() && !top->windowHandle()->isExposed() && !deadline.hasExpired())
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
  }
  if (alive && alive->isVisible()) alive->repaint();
}

Surface* SurfaceOf(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  return w ? dynamic_cast<Surface*>(w->Widget()) : nullptr;
}

}  // namespace dlg

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!dlg::WndOf(hwnd)) return FALSE;
  if (dlg::Surface* surface = dlg::SurfaceOf(hwnd)) surface->Validate(rect ? QRegion(dlg::RectOf(*rect)) : QRegion(surface->rect()));
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  dlg::Wnd* w = dlg::WndOf(hwnd);
  if (!w) return FALSE;
  if (dlg::PaintIconicFrame(hwnd)) return TRUE;
  if (dlg::Surface* surface = dlg::SurfaceOf(hwnd)) surface->PaintNow();
  else if (w->Dialog() && w->Widget()) dlg::PaintWithControlsNow(w->Widget());
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  dlg::Surface* surface = dlg::SurfaceOf(hwnd);
  const QRect box = surface ? surface->UpdateRegion().boundingRect() : QRect();
  if (rect) *rect = box.isEmpty() ? RECT{} : dlg::RectOf(box);
  return box.isEmpty() ? FALSE : TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
  if (!dlg::WndOf(hwnd) || !paint) return nullptr;
  HDC dc = dlg::MakeWindowDc(hwnd, true);
  dc->clipped = true;
  *paint = PAINTSTRUCT{};
  paint->hdc = dc;
  dlg::Surface* surface = dlg::SurfaceOf(hwnd);
  if (!surface) {
    dc->clip = QRegion(dc->detached.rect());
    paint->rcPaint = dlg::RectOf(dc->detached.rect());
    return dc;
  }
  dc->clip = surface->UpdateRegion();
  paint->rcPaint = dlg::RectOf(dc->clip.boundingRect());
  const bool erase = surface->ErasePending();
  surface->Validate(QRegion(surface->rect()));
  surface->ClearErase();
  surface->MarkPainted();
  if (erase) {
    // The class's background unless the window erases it itself.
    QPointer<dlg::Surface> alive(surface);
    const LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (!erased && alive && dlg::IsBrush(alive->Background())) {
      for (const QRect& r : dc->clip) {
        const RECT area = dlg::RectOf(r);
        FillRect(dc, &area, alive->Background());
      }
    }
    paint->fErase = !erased && (!alive || !dlg::IsBrush(alive->Background())) ? TRUE : FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
  if (!paint || !dlg::IsDrawingDc(paint->hdc) || !paint->hdc->painting || paint->hdc->hwnd != hwnd) return FALSE;
  dlg::FreeWindowDc(paint->hdc);
  return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  if (!dlg::WndOf(hwnd)) return FALSE;
  dlg::Surface* surface = dlg::SurfaceOf(hwnd);
  if (!surface) return TRUE;
  // Within the client area: a window's own scroll bars stay where they are.
  RECT client{};
  GetClientRect(hwnd, &client);
  const QRect whole = dlg::RectOf(client) & surface->rect();
  const QRect area = (rect ? dlg::RectOf(*rect) : whole) & whole;
  const QRect limit = (clip ? dlg::RectOf(*clip) : whole) & whole;
  if (area.isEmpty() || limit.isEmpty()) return TRUE;
  // The pixels move within the area, as far as the clip lets them land.
  const QImage before = surface->Pixels().copy(area);
  const QRect landed = area.translated(dx, dy) & area & limit;
  if (!landed.isEmpty()) {
    QPainter painter(&surface->Pixels());
    painter.setClipRect(landed);
    painter.drawImage(area.topLeft() + QPoint(dx, dy), before);
  }
  // What was waiting to be painted moves with it; what was uncovered waits now.
  const QRegion moved = (surface->UpdateRegion() & QRegion(area)).translated(dx, dy) & QRegion(area);
  surface->Validate(QRegion(area));
  surface->Invalidate(moved, surface->ErasePending());
  surface->Invalidate((QRegion(area) & QRegion(limit)) - QRegion(landed), true);
  surface->Shown(area);
  return TRUE;
}

}  // namespace zt::ui
