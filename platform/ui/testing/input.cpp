/*
 * Drives controls and windows in tests by sending Qt key, mouse and wheel events to the widget
 * that would get them from a person. The input functions pick the target widget, turn twips into
 * pixels where the caller gives twips, deliver the event and then pump pending messages, so its
 * effects have run by the time they return. Events built by hand are marked spontaneous, as those
 * of the window system are. The two drag classes keep state between calls: the constructor
 * presses, then come the moves, then Release.
 */
#include "platform/ui/testing/input.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QHeaderView>
#include <QTabBar>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QImage>
#include <QSet>
#include <QWheelEvent>
#include <QWindow>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ui/forms/app.h"
#include "platform/ui/forms/control.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/form_window.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui::testing {
namespace {

// Where keys typed into the control arrive: its focused part.
QWidget* KeyTarget(Control& control) {
  QWidget* widget = control.Widget();
  if (!widget) return nullptr;
  // The window's focus widget counts only if it is the control's widget or lies inside it.
  // Otherwise the keys go to the focus proxy or the widget itself, even while the focus is
  // elsewhere.
  QWidget* focus = widget->window()->focusWidget();
  if (focus && (focus == widget || widget->isAncestorOf(focus))) return focus;
  return widget->focusProxy() ? widget->focusProxy() : widget;
}

// Where a click at the point lands: the deepest part under it.
QWidget* MouseTarget(QWidget* widget, QPoint& at) {
  // The point is rewritten into the coordinates of the widget returned, so callers must send their
  // event with the changed point.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    // A view laid over the area (a list's icon grid) takes the mouse where it shows.
    for (auto* over : area->findChildren<QAbstractItemView*>(Qt::FindDirectChildrenOnly)) {
      // A QHeaderView is an item view too, so without this test a header would pass for a view
      // laid over the area.
      if (qobject_cast<QHeaderView*>(over) || !over->isVisible() || !over->geometry().contains(at)) continue;
      at = over->mapFrom(widget, at);
      return MouseTarget(over, at);
    }
    // A scroll area handles the mouse on its viewport, whose origin can lie past a frame or
    // header. With the viewport at (1, 20), the point (10, 50) becomes (9, 30).
    QWidget* viewport = area->viewport();
    at = viewport->mapFrom(widget, at);
    return viewport;
  }
  QWidget* child = widget->childAt(at);
  if (child) {
    at = child->mapFrom(widget, at);
    return child;
  }
  return widget;
}

void Focus(Control& control) {
  // A control that is disabled or hidden, or whose parent is hidden, is not given the focus; the
  // caller goes on and sends its keys all the same.
  if (!control.HasFocus() && control.Enabled() && control.Visible() && control.Parent().Visible()) control.SetFocus();
}

void Pump() { ProcessPendingMessages(); }

}  // namespace

void StartWindows() {
  // Tests run offscreen unless one names a platform itself (the X check).
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt picks its platform when the application object is created, so the variable has to be set
  // before this call. The 0 above keeps a value already in the environment.
  InitializeWindows();
}

void Type(Control& control, const std::string& text) {
  Focus(control);
  const QString chars = Q(text);
  for (QChar c : chars) {
    // The target is looked up again for each character, since handling the one before may have
    // moved the focus or removed the widget, which ends the typing.
    QWidget* target = KeyTarget(control);
    if (!target || !control.Alive()) return;
    // Carriage return and line feed each press Return, so "a\r\nb" presses it twice.
    if (c == '\r' || c == '\n') QTest::keyClick(target, Qt::Key_Return);
    else QTest::keyClicks(target, QString(c));
  }
  Pump();
}

void PressKey(Control& control, int vk, int shift) {
  Focus(control);
  QWidget* target = KeyTarget(control);
  if (!target) return;
  const int key = QtKeyOf(vk);
  // Shift alone (1) goes on to the events built below; 2, 4 or any sum with one of them is
  // finished here.
  if (shift & 6) {
    // Control and Alt keys may be shortcuts, which the toolkit tries first.
    QTest::keyClick(target, static_cast<Qt::Key>(key), ModifiersOfShift(shift));
    Pump();
    return;
  }
  // Letters typed with a key code type their character too, as a keyboard does.
  QString text;
  // Adding 32 turns an upper-case ASCII letter into its lower-case one: key code 65 types "a", and
  // "A" with Shift.
  if (vk >= 'A' && vk <= 'Z' && !(shift & 6)) text = QChar((shift & 1) ? vk : vk + 32);
  else if (vk >= '0' && vk <= '9' && !(shift & 6)) text = QChar(vk);
  else if (vk == VK_RETURN) text = "\r";
  else if (vk == VK_ESCAPE) text = QChar(27);
  else if (vk == VK_BACK) text = QChar(8);
  else if (vk == VK_SPACE) text = " ";
  QKeyEvent press(QEvent::KeyPress, key, ModifiersOfShift(shift), text);
  QKeyEvent release(QEvent::KeyRelease, key, ModifiersOfShift(shift), text);
  QSpontaneKeyEvent::setSpontaneous(&press);
  QSpontaneKeyEvent::setSpontaneous(&release);
  // Handling the press may delete the target. The guard then turns null and the release is not
  // sent.
  QPointer<QWidget> guard(target);
  if (!qApp->notify(target, &press) && guard) {
    // Unhandled keys travel up to the window as the toolkit does.
  }
  if (guard) qApp->notify(target, &release);
  Pump();
}

void PressKey(Form& form, int vk, int shift) {
  if (Control* focused = form.ActiveControl()) {
    PressKey(*focused, vk, shift);
    return;
  }
  if (!form.Window()) return;
  QTest::keyClick(form.Window(), static_cast<Qt::Key>(QtKeyOf(vk)), ModifiersOfShift(shift));
  Pump();
}

void ClickAt(Control& control, int x, int y, int button, int shift) {
  QWidget* widget = control.Widget();
  if (!widget) return;
  QPoint at(PixelsFromTwips(x), PixelsFromTwips(y));
  QWidget* target = MouseTarget(widget, at);
  // Button 2 is the right one and 4 the middle one; any other value, 1 included, clicks the left.
  const Qt::MouseButton which = button == 2 ? Qt::RightButton : button == 4 ? Qt::MiddleButton : Qt::LeftButton;
  QTest::mouseClick(target, which, ModifiersOfShift(shift), at);
  Pump();
}

void Click(Control& control) {
  QWidget* widget = control.Widget();
  if (!widget) return;
  // ClickAt takes twips, so the middle in pixels is converted first. A widget 101 pixels wide is
  // clicked at pixel 50, give or take the rounding of the conversions.
  ClickAt(control, TwipsFromPixels(widget->width() / 2), TwipsFromPixels(widget->height() / 2));
}

void DoubleClick(Control& control) {
  QWidget* widget = control.Widget();
  if (!widget) return;
  DoubleClickAt(control, TwipsFromPixels(widget->width() / 2), TwipsFromPixels(widget->height() / 2));
}

void DoubleClickAt(Control& control, int x, int y) {
  QWidget* widget = control.Widget();
  if (!widget) return;
  QPoint at(PixelsFromTwips(x), PixelsFromTwips(y));
  QWidget* target = MouseTarget(widget, at);
  QTest::mouseDClick(target, Qt::LeftButton, Qt::KeyboardModifiers(), at);
  Pump();
}

void CloseBox(Form& form) {
  // close() asks through a close event, which can be refused, so the window may still be open
  // afterwards.
  if (form.Window()) form.Window()->close();
  Pump();
}

void DragWindowTo(Form& form, int left_px, int top_px) {
  // For a top-level window move() places the corner of the frame, while resize() below sets the
  // size without the frame.
  if (form.Window()) form.Window()->move(left_px, top_px);
  Pump();
}

void DragWindowSize(Form& form, int width_px, int height_px) {
  if (form.Window()) form.Window()->resize(width_px, height_px);
  Pump();
}

void Tab(Form& form, bool backwards) {
  Control* focused = form.ActiveControl();
  QWidget* target = focused ? KeyTarget(*focused) : form.Window();
  if (!target) return;
  // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so a backward step
  // sends both.
  QTest::keyClick(target, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  Pump();
}

namespace {

// A list's vertical bar, or the window's own bar.
QScrollBar* BarOfWidget(QWidget* widget, bool horizontal) {
  if (!widget) return nullptr;
  // Only a vertical request uses the scroll area's own bar. A horizontal one goes on to the search
  // by name, even for a scroll area.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget); area && !horizontal) return area->verticalScrollBar();
  // Searching direct children only keeps out the bars of controls nested deeper in the window.
  return widget->findChild<QScrollBar*>(horizontal ? "zt_window_hbar" : "zt_window_vbar", Qt::FindDirectChildrenOnly);
}

// Asks the style where an arrow, groove or slider lies, in the bar's own coordinates. The option
// has to mirror the bar's range, position and page step, because the slider's place and length
// follow from them.
QRect PartOfBar(QScrollBar* bar, QStyle::SubControl part) {
  QStyleOptionSlider option;
  option.initFrom(bar);
  option.orientation = bar->orientation();
  option.minimum = bar->minimum();
  option.maximum = bar->maximum();
  option.sliderPosition = bar->sliderPosition();
  option.sliderValue = bar->value();
  option.singleStep = bar->singleStep();
  option.pageStep = bar->pageStep();
  option.subControls = QStyle::SC_All;
  return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// A click on a part of the widget's scroll bar.
void ClickScrollPart(QWidget* widget, QStyle::SubControl part, const std::string& name, bool horizontal = false) {
  QScrollBar* bar = BarOfWidget(widget, horizontal);
  if (!bar || !bar->isVisible()) {
    // ADD_FAILURE records the failure but does not leave the function, so the return is needed to
    // keep a null bar from being used below.
    ADD_FAILURE() << name << " shows no " << (horizontal ? "horizontal" : "vertical") << " scroll bar";
    return;
  }
  const QRect area = PartOfBar(bar, part);
  QTest::mouseClick(bar, Qt::LeftButton, Qt::KeyboardModifiers(), area.center());
  Pump();
}

// A move names no button of its own, only those held. Press and release name the left button, and
// at the release the held set is already empty.
void SendToBar(QScrollBar* bar, QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
  QMouseEvent event(type, at, bar->mapTo(bar->window(), at), bar->mapToGlobal(at),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(bar, &event);
}

QPoint ThumbAt(QScrollBar* bar) { return PartOfBar(bar, QStyle::SC_ScrollBarSlider).center(); }

}  // namespace

void ClickScrollLineDown(Control& control) {
  ClickScrollPart(control.Widget(), QStyle::SC_ScrollBarAddLine, control.Name());
}

void ClickScrollBar(HWND hwnd, ScrollBarPart part, bool horizontal) {
  // The Down parts raise the bar's value and the Up parts lower it, so in a left-to-right layout
  // LineDown on a horizontal bar is the right arrow.
  QStyle::SubControl control = QStyle::SC_ScrollBarAddLine;
  if (part == ScrollBarPart::PageDown) control = QStyle::SC_ScrollBarAddPage;
  if (part == ScrollBarPart::LineUp) control = QStyle::SC_ScrollBarSubLine;
  if (part == ScrollBarPart::PageUp) control = QStyle::SC_ScrollBarSubPage;
  ClickScrollPart(WidgetOfHandle(hwnd), control, WindowClassName(hwnd), horizontal);
}

ThumbDrag::ThumbDrag(HWND hwnd, bool horizontal) : hwnd_(hwnd), horizontal_(horizontal) {
  QScrollBar* bar = BarOfWidget(WidgetOfHandle(hwnd), horizontal);
  if (!bar || !bar->isVisible()) {
    ADD_FAILURE() << WindowClassName(hwnd) << " shows no scroll bar to drag";
    return;
  }
  const QPoint from = ThumbAt(bar);
  from_x_ = from.x(), from_y_ = from.y();
  SendToBar(bar, QEvent::MouseButtonPress, from, Qt::LeftButton);
  // Without a visible bar this stays false, and MoveBy and Release then do nothing.
  held_ = true;
  Pump();
}

void ThumbDrag::MoveBy(int pixels) {
  // The bar is found again from the handle at each step, since messages handled in between may
  // have destroyed the window.
  QScrollBar* bar = BarOfWidget(WidgetOfHandle(hwnd_), horizontal_);
  if (!held_ || !bar) return;
  // Moves add up from the point of the press: MoveBy(10) and then MoveBy(5) put the pointer 15
  // pixels along the bar.
  moved_ += pixels;
  const QPoint along = horizontal_ ? QPoint(moved_, 0) : QPoint(0, moved_);
  SendToBar(bar, QEvent::MouseMove, QPoint(from_x_, from_y_) + along, Qt::LeftButton);
  Pump();
}

void ThumbDrag::Release() {
  QScrollBar* bar = BarOfWidget(WidgetOfHandle(hwnd_), horizontal_);
  if (!held_ || !bar) return;
  // Cleared before the event goes out, so a further Release sends nothing.
  held_ = false;
  const QPoint along = horizontal_ ? QPoint(moved_, 0) : QPoint(0, moved_);
  SendToBar(bar, QEvent::MouseButtonRelease, QPoint(from_x_, from_y_) + along, Qt::NoButton);
  Pump();
}

void TurnWheel(HWND hwnd, int notches) {
  QWidget* widget = WidgetOfHandle(hwnd);
  if (!widget) return;
  auto* area = qobject_cast<QAbstractScrollArea*>(widget);
  QWidget* target = area ? area->viewport() : widget;
  const QPointF at = QPointF(target->rect().center());
  // Qt counts the wheel in eighths of a degree and a usual notch is 120, so two notches send 240,
  // a turn of 30 degrees.
  QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(target, &wheel);
  Pump();
}

void DragColumnEdge(HWND list, int column, int dx) {
  QWidget* widget = WidgetOfHandle(list);
  QHeaderView* header = widget ? widget->findChild<QHeaderView*>() : nullptr;
  if (!header || !header->isVisible()) {
    ADD_FAILURE() << WindowClassName(list) << " shows no column titles";
    return;
  }
  QWidget* port = header->viewport();
  // The press lands on the last pixel of the column's title, where the header lets its edge be
  // dragged. A column that starts at 100 and is 80 wide is pressed at x 179.
  const QPoint from(header->sectionViewportPosition(column) + header->sectionSize(column) - 1, header->height() / 2);
  const auto send = [&](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
    QMouseEvent event(type, at, port->mapTo(port->window(), at), port->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(port, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton);
  // The way is covered in four moves, and multiplying before dividing makes the last one end
  // exactly at dx. For dx 10 the offsets are 2, 5, 7 and 10.
  for (int step = 1; step <= 4; ++step) send(QEvent::MouseMove, from + QPoint(dx * step / 4, 0), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::NoButton);
  Pump();
}

void ClickColumnHeader(Control& control, int column) {
  QWidget* widget = control.Widget();
  QHeaderView* header = widget ? widget->findChild<QHeaderView*>() : nullptr;
  if (!header || !header->isVisible()) {
    ADD_FAILURE() << control.Name() << " shows no column headers";
    return;
  }
  // Columns count from 1 here but header sections from 0. If column 2 starts at 100 and is 80
  // wide, the click lands at x 140.
  const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(x, header->height() / 2));
  Pump();
}

void ClickPart(Control& control, const std::string& part) {
  QWidget* widget = control.Widget();
  // The part is matched by its Qt object name, at any depth below the control's widget.
  QWidget* target = widget ? widget->findChild<QWidget*>(Q(part)) : nullptr;
  if (!target) {
    ADD_FAILURE() << control.Name() << " has no part " << part;
    return;
  }
  QTest::mouseClick(target, Qt::LeftButton, Qt::KeyboardModifiers(), target->rect().center());
  Pump();
}

void ClickTab(Control& control, int tab) {
  QWidget* widget = control.Widget();
  auto* bar = widget ? widget->findChild<QTabBar*>() : nullptr;
  // tabRect returns a null rectangle for an index out of range, so a wrong tab must be reported
  // here rather than clicked at a meaningless point.
  if (!bar || tab < 1 || tab > bar->count()) {
    ADD_FAILURE() << control.Name() << " has no tab " << tab;
    return;
  }
  QTest::mouseClick(bar, Qt::LeftButton, Qt::KeyboardModifiers(), bar->tabRect(tab - 1).center());
  Pump();
}

void DragTo(Control& source, Control& target, int x, int y) {
  QWidget* from = source.Widget();
  if (!from || !target.Widget()) return;
  MouseDrag drag(source, TwipsFromPixels(from->width() / 2), TwipsFromPixels(from->height() / 2));
  drag.MoveTo(target, x, y);
  // The repeated move gives code that begins its drag on the first move another one while the drag
  // is under way.
  drag.MoveTo(target, x, y);
  drag.Release();
}

MouseDrag::MouseDrag(Control& source, int x, int y) {
  Press(source.Widget(), PixelsFromTwips(x), PixelsFromTwips(y));
}

MouseDrag::MouseDrag(HWND source, int x_px, int y_px) { Press(WidgetOfHandle(source), x_px, y_px); }

void MouseDrag::Press(void* widget, int x_px, int y_px) {
  auto* from = static_cast<QWidget*>(widget);
  if (!from) return;
  QPoint at(x_px, y_px);
  // Mapped before MouseTarget changes the point to the pressed part's coordinates. A Release with
  // no move in between happens at this position.
  const QPoint global = from->mapToGlobal(at);
  global_x_ = global.x();
  global_y_ = global.y();
  QWidget* pressed = MouseTarget(from, at);
  // The watching pointer is set up before the press is sent, so if handling the press deletes the
  // widget, later moves and the release are dropped.
  pressed_ = new QPointer<QWidget>(pressed);
  QTest::mousePress(pressed, Qt::LeftButton, Qt::KeyboardModifiers(), at);
  Pump();
}

// Frees the watching pointer, not the widget, and sends no release: a drag still held is not ended
// here.
MouseDrag::~MouseDrag() { delete static_cast<QPointer<QWidget>*>(pressed_); }

void MouseDrag::MoveTo(Control& target, int x, int y) { Move(target.Widget(), PixelsFromTwips(x), PixelsFromTwips(y)); }

void MouseDrag::MoveTo(HWND target, int x_px, int y_px) { Move(WidgetOfHandle(target), x_px, y_px); }

void MouseDrag::Move(void* widget, int x_px, int y_px) {
  auto* to = static_cast<QWidget*>(widget);
  if (!to) return;
  // The position is kept in global coordinates because the target and the pressed widget may lie
  // in different windows.
  const QPoint global = to->mapToGlobal(QPoint(x_px, y_px));
  global_x_ = global.x();
  global_y_ = global.y();
  Send(QEvent::MouseMove);
}

void MouseDrag::Release() { Send(QEvent::MouseButtonRelease); }

void MouseDrag::Send(int type) {
  auto* watched = static_cast<QPointer<QWidget>*>(pressed_);
  if (!watched || !*watched) return;
  QWidget* grab = *watched;
  const QPoint global(global_x_, global_y_);
  // The event goes to the pressed widget wherever the pointer is, so the local point may fall
  // outside it. With the widget at global (100, 100), a move to (80, 150) arrives as (-20, 50).
  const QPoint local = grab->mapFromGlobal(global);
  const auto kind = static_cast<QEvent::Type>(type);
  const Qt::MouseButtons held = kind == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(kind, local, grab->mapTo(grab->window(), local), global,
                    kind == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QSpontaneKeyEvent::setSpontaneous(&event);
  qApp->notify(grab, &event);
  Pump();
}

std::string PlatformName() { return QGuiApplication::platformName().toStdString(); }

bool WaitUntilMapped(Form& form, int timeout_ms) {
  if (!form.Window()) return false;
  return QTest::qWaitForWindowExposed(form.Window(), timeout_ms);
}

int DistinctColours(const std::string& png_path) {
  QImage image;
  if (!image.load(Q(png_path), "PNG")) return 0;
  // Pixels are compared with their alpha, so one colour at two opacities counts as two.
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

std::string WritePicture(const std::string& name, int size, unsigned int argb) {
  // The process id keeps test processes that run side by side apart. A second call with the same
  // name in one process writes over the first picture.
  const std::string path = ::testing::TempDir() + "picture_" + std::to_string(getpid()) + "_" + name + ".png";
  QImage image(size, size, QImage::Format_ARGB32);
  // In this format the raw pixel value is the argument itself: 0xFFFF0000 fills the picture with
  // opaque red.
  image.fill(argb);
  image.save(Q(path));
  return path;
}

}  // namespace zt::ui::testing
