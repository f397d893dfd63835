// A dock on screen: its toolbars in rows (top) or columns (left, right),
// each with a drag handle and its buttons' images. A click on an enabled
// button sends its command to the frame; a toolbar dragged by its handle
// onto another dock of the frame moves there.
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWidget>
#include <algorithm>

#include "platform/ui/dialog/frame.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/toolbars/kit_internal.h"

namespace zt::ui::atc {
namespace {

constexpr int kHandle = 8;     // the drag handle's depth along the toolbar
constexpr int kSeparator = 6;
constexpr int kPitchAlong = kATCImageWidth + 2;
constexpr int kPitchAcross = kATCImageHeight + 4;  // a row of a top dock
constexpr int kColumn = kATCImageWidth + 4;        // a column of a side dock
constexpr int kDropReach = 16;  // how far into the frame a drop still finds a dock

// A rectangle in the dock widget's own coordinates. The toolbar is an index into the dock's
// toolbars, not a row number, so hidden toolbars count in it.
struct Slot {
  QRect rect;
  size_t toolbar = 0;
  UINT id = 0;  // 0: the toolbar's handle
};

bool Horizontal(const Dock& dock) { return dock.side == ATC_DOCK_TOP; }

// Painting, hit tests, the dock size and the rectangles reported to callers are all taken from
// these slots, so they agree. A hidden toolbar takes no row. Along a toolbar the handle covers 2
// to 9, so the first button starts at 10; a separator moves the position on by 6 and gets no slot,
// since id 0 in a slot means the handle.
std::vector<Slot> Slots(const Dock& dock) {
  std::vector<Slot> out;
  const bool across = Horizontal(dock);
  int row = -1;
  for (size_t t = 0; t < dock.toolbars.size(); ++t) {
    const Toolbar& bar = dock.toolbars[t];
    if (bar.hidden) continue;
    ++row;
    int at = 2;
    const auto place = [&](int length, UINT id) {
      // A top dock runs its toolbars along x and stacks them along y; a side dock swaps the two.
      const QRect r = across ? QRect(at, 2 + row * kPitchAcross, length, kATCImageHeight)
                             : QRect(2 + row * kColumn, at, kATCImageWidth, length);
      out.push_back(Slot{r, t, id});
      at += length;
    };
    place(kHandle, 0);
    for (UINT id : bar.items) {
      if (id == 0) {
        at += kSeparator;
        continue;
      }
      place(across ? kPitchAlong : kATCImageHeight + 2, id);
    }
  }
  return out;
}

// Without a visible toolbar the dock takes no room at all. Otherwise the length is the end of the
// farthest slot plus a margin of 2: a toolbar with nothing but its handle ends at 10 and gives 12.
// The + 1 is there because QRect::right() and bottom() name the last pixel inside.
QSize DockSize(const Dock& dock) {
  const int n = static_cast<int>(std::count_if(dock.toolbars.begin(), dock.toolbars.end(),
                                               [](const Toolbar& bar) { return !bar.hidden; }));
  if (n == 0) return {0, 0};
  int length = 0;
  for (const Slot& s : Slots(dock))
    length = std::max(length, Horizontal(dock) ? s.rect.right() + 1 : s.rect.bottom() + 1);
  return Horizontal(dock) ? QSize(length + 2, n * kPitchAcross) : QSize(n * kColumn, length + 2);
}

}  // namespace

// Keeps the dock's handle instead of a pointer and looks the dock up in each event that needs it;
// when the lookup fails the event does nothing. A left press sets either held_, for a button, or
// dragging_, for a toolbar's index, and the release ends it.
class DockWidget : public QWidget {
 public:
  DockWidget(long dock, QWidget* parent) : QWidget(parent), dock_(dock) {
    // Without tracking, Qt sends moves only while a mouse button is down, and hovering would show
    // no status text.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setObjectName("ATCDock");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    Dock* dock = DockOf(dock_);
    System* system = dock ? SystemOf(dock->system) : nullptr;
    if (!system) return;
    QPainter p(this);
    for (const Slot& s : Slots(*dock)) {
      if (s.id == 0) {
        p.setPen(QColor(128, 128, 128));
        const QRect r = s.rect.adjusted(2, 1, -2, -1);
        if (Horizontal(*dock)) p.drawLine(r.left() + 1, r.top(), r.left() + 1, r.bottom()), p.drawLine(r.left() + 3, r.top(), r.left() + 3, r.bottom());
        else p.drawLine(r.left(), r.top() + 1, r.right(), r.top() + 1), p.drawLine(r.left(), r.top() + 3, r.right(), r.top() + 3);
        continue;
      }
      const Button* b = ButtonOf(*system, s.id);
      if (!b) continue;
      // A held button looks pressed only while the pointer is over it.
      const bool down = b->pressed || b->checked || (s.id == held_ && under_held_);
      if (down) {
        p.fillRect(s.rect, QColor(255, 255, 255));
        p.setPen(QColor(128, 128, 128));
        p.drawRect(s.rect.adjusted(0, 0, -1, -1));
      }
      // The images lie in one sheet, filled row by row: if a row held 10, image 23 would be in
      // column 3 of row 2, counted from 0.
      const QRect cell((b->image % kATCImagesPerRow) * kATCImageWidth, (b->image / kATCImagesPerRow) * kATCImageHeight,
                       kATCImageWidth, kATCImageHeight);
      QImage image = system->images.copy(cell);
      if (!b->enabled) image = image.convertToFormat(QImage::Format_Grayscale8);
      p.setOpacity(b->enabled ? 1.0 : 0.4);
      p.drawImage(s.rect.topLeft() + QPoint(down ? 1 : 0, down ? 1 : 0), image);
      // The painter keeps its opacity, so after a disabled button the next handle or pressed
      // background would come out faint.
      p.setOpacity(1.0);
    }
  }

  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(e);
      const UINT id = ButtonAt(help->pos());
      const std::string text = id && (State().options & 0x10) ? Text(id, 1) : std::string();
      if (text.empty()) QToolTip::hideText();
      else QToolTip::showText(help->globalPos(), Q(text), this);
      return true;
    }
    return QWidget::event(e);
  }

  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    Dock* dock = DockOf(dock_);
    if (!dock) return;
    for (const Slot& s : Slots(*dock)) {
      if (!s.rect.contains(e->pos())) continue;
      if (s.id == 0) {
        // The press only notes the toolbar; nothing moves until the release calls Drop.
        dragging_ = static_cast<int>(s.toolbar);
        return;
      }
      System* system = SystemOf(dock->system);
      const Button* b = system ? ButtonOf(*system, s.id) : nullptr;
      if (!b || !b->enabled) return;  // a disabled button ignores clicks
      held_ = s.id;
      under_held_ = true;
      Status(2, s.id);
      update();
      return;
    }
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    // Leaving the held button lifts it and coming back presses it again, while it stays held.
    // Releasing elsewhere thus calls the click off. No hover text is shown meanwhile.
    if (held_) {
      const bool under = ButtonAt(e->pos()) == held_;
      if (under != under_held_) under_held_ = under, update();
      return;
    }
    if (dragging_ >= 0) return;
    const UINT id = ButtonAt(e->pos());
    if (id != hovered_) {
      hovered_ = id;
      Status(0, id);
    }
  }

  void leaveEvent(QEvent*) override {
    if (hovered_) hovered_ = 0, Status(0, 0);
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    if (dragging_ >= 0) {
      const size_t toolbar = static_cast<size_t>(dragging_);
      // Cleared before Drop, which sends messages to windows whose handlers may run while this
      // call is still open.
      dragging_ = -1;
      Drop(toolbar, mapToGlobal(e->pos()));
      return;
    }
    // The held button is forgotten before the command goes out, since the command may open a modal
    // loop that brings new mouse events here.
    const UINT id = held_;
    const bool under = ButtonAt(e->pos()) == id;
    held_ = 0;
    update();
    Dock* dock = DockOf(dock_);
    // Dock, system and button are looked up again, because they may have gone or been disabled
    // since the press.
    System* system = dock ? SystemOf(dock->system) : nullptr;
    if (!id || !under || !system) return;
    const Button* b = ButtonOf(*system, id);
    if (!b || !b->enabled || !IsWindow(system->frame)) return;
    DispatchScope scope;
    SendMessage(system->frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }

 private:
  // Gives 0 for a handle, a separator or empty space.
  UINT ButtonAt(const QPoint& at) const {
    Dock* dock = DockOf(dock_);
    if (!dock) return 0;
    for (const Slot& s : Slots(*dock))
      if (s.id && s.rect.contains(at)) return s.id;
    return 0;
  }

  // The frame's message pane shows the button's status text.
  void Status(int kind, UINT id) const {
    Dock* dock = DockOf(dock_);
    System* system = dock ? SystemOf(dock->system) : nullptr;
    // Bit 0x20 is the status text option of the options dialog. With the option on, id 0 empties
    // the pane.
    if (!system || !(State().options & 0x20)) return;
    if (auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(system->frame)))
      frame->SetMessageText(id ? Text(id, kind) : std::string());
  }

  // The toolbar goes to the end of the dock whose side the point is on.
  void Drop(size_t toolbar, const QPoint& global) {
    Dock* from = DockOf(dock_);
    System* system = from ? SystemOf(from->system) : nullptr;
    if (!system || toolbar >= from->toolbars.size()) return;
    for (long d : system->docks) {
      Dock* to = DockOf(d);
      if (!to || to == from || !to->widget || !to->widget->parentWidget()) continue;
      QWidget* bar = to->widget->parentWidget();
      // The zone is the area of the dock's parent, stretched 16 pixels into the frame, so that a
      // parent shrunk to no width or height can still be hit. The first dock hit takes the
      // toolbar; the dock it came from is skipped, so a drop there changes nothing.
      QRect zone(bar->mapToGlobal(QPoint(0, 0)), bar->size());
      switch (to->side) {
        case ATC_DOCK_TOP: zone.setBottom(zone.bottom() + kDropReach); break;
        case ATC_DOCK_LEFT: zone.setRight(zone.right() + kDropReach); break;
        default: zone.setLeft(zone.left() - kDropReach); break;
      }
      if (!zone.contains(global)) continue;
      Toolbar moved = std::move(from->toolbars[toolbar]);
      from->toolbars.erase(from->toolbars.begin() + static_cast<long>(toolbar));
      to->toolbars.push_back(std::move(moved));
      // Both docks are told only after the move is complete, because Changed can send a message
      // whose handler sees the toolbars.
      Changed(*from);
      Changed(*to);
      return;
    }
  }

  long dock_;
  UINT held_ = 0;
  bool under_held_ = false;
  UINT hovered_ = 0;
  int dragging_ = -1;
};

// The widget is a Qt child of the parent window and is deleted with it. It starts at 0 by 0 and
// gets its size from the next Changed.
bool MakeDockWidget(Dock& dock) {
  QWidget* parent = WidgetOfHandle(dock.parent);
  if (!parent) return false;
  dock.widget = new DockWidget(dock.id, parent);
  dock.widget->resize(0, 0);
  dock.widget->show();
  return true;
}

// To be called after a change to the dock's toolbars. The new size is set before the parent is
// told, so a handler that calls Changed again finds the size equal and sends no further message.
void Changed(Dock& dock) {
  if (!dock.widget) return;
  const QSize size = DockSize(dock);
  const bool resized = size != dock.widget->size();
  dock.widget->resize(size);
  dock.widget->update();
  if (resized && IsWindow(dock.parent)) SendMessage(dock.parent, WM_ATC_DOCKRESIZED, static_cast<WPARAM>(dock.id), 0);
}

}  // namespace zt::ui::atc

namespace zt::ui {

using namespace atc;

BOOL ATCp_GetDockDimensions(long dock, SIZE* size) {
  Dock* d = DockOf(dock);
  if (!d || !size) return FALSE;
  // Worked out from the toolbars, not read from the widget, so it also answers for a dock without
  // one.
  const QSize s = DockSize(*d);
  *size = SIZE{s.width(), s.height()};
  return TRUE;
}

BOOL ATCp_RedrawDockWindow(long dock) {
  Dock* d = DockOf(dock);
  if (!d || !d->widget) return FALSE;
  d->widget->update();
  return TRUE;
}

BOOL ATCp_PlaceDock(long dock, int x, int y) {
  Dock* d = DockOf(dock);
  if (!d || !d->widget) return FALSE;
  d->widget->move(x, y);
  return TRUE;
}

// Writes one line for each toolbar, hidden ones included, for example "File: 101 | 102
// [disabled]", where the bar is a separator.
std::string ATCp_DumpDock(long dock) {
  Dock* d = DockOf(dock);
  System* s = d ? SystemOf(d->system) : nullptr;
  if (!s) return {};
  std::string out;
  for (const Toolbar& bar : d->toolbars) {
    out += bar.name + (bar.hidden ? " (hidden):" : ":");
    for (UINT id : bar.items) {
      if (id == 0) {
        out += " |";
        continue;
      }
      out += " " + std::to_string(id);
      const Button* b = ButtonOf(*s, id);
      if (b && !b->enabled) out += " [disabled]";
      if (b && b->pressed) out += " [pressed]";
      if (b && b->checked) out += " [checked]";
    }
    out += "\n";
  }
  return out;
}

namespace {

// Moves a slot into the parent's coordinates. The right and bottom of a RECT lie one past the last
// pixel: a slot from 2 to 9 in a dock at x 100 becomes 102 to 110.
BOOL InParent(const Dock& d, const QRect& r, RECT* rect) {
  if (!rect || !d.widget) return FALSE;
  const QRect at = r.translated(d.widget->pos());
  *rect = RECT{at.left(), at.top(), at.right() + 1, at.bottom() + 1};
  return TRUE;
}

}  // namespace

// Id 0 is refused because it would match a handle. If the id is placed twice, the first slot
// counts; a button on a hidden toolbar has no slot and gives FALSE.
BOOL ATCp_ButtonRect(long dock, UINT id, RECT* rect) {
  Dock* d = DockOf(dock);
  if (!d || id == 0) return FALSE;
  for (const Slot& s : Slots(*d))
    if (s.id == id) return InParent(*d, s.rect, rect);
  return FALSE;
}

BOOL ATCp_HandleRect(long dock, const char* toolbar, RECT* rect) {
  Dock* d = DockOf(dock);
  if (!d || !toolbar) return FALSE;
  for (const Slot& s : Slots(*d))
    if (s.id == 0 && d->toolbars[s.toolbar].name == toolbar) return InParent(*d, s.rect, rect);
  return FALSE;
}

}  // namespace zt::ui
