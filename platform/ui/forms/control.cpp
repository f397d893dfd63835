/*
 * Runs a control from creation to unload and turns the messages of its window into calls of its
 * event functions. BuildWidget makes the widget, ties it to the handle and applies what the
 * setters stored; a setter keeps its value first and touches the widget only when there is one.
 * Input comes down to WindowMessage, which raises events through Raise and tells the input record
 * whether the widget may still have the key or click. One drag at a time is kept in variables
 * shared by all controls, and while it runs mouse moves and left releases go to DragMovedTo
 * instead.
 */
#include "platform/ui/forms/control.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "platform/ui/forms/err.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/forms/form_window.h"
#include "platform/ui/forms/forms_internal.h"

namespace zt::ui {

namespace {
void EndDragOf(HWND source);
}  // namespace

// Destroy clears the handle, so this frees one only for a control that was created but never
// unloaded.
Control::~Control() {
  if (hwnd_) DestroyWindowHandle(hwnd_);
}

void Control::Create(Form* form, Control* container, std::string name, int index, const Twips& at, int tab_index) {
  form_ = form;
  container_ = container;
  name_ = std::move(name);
  index_ = index;
  geometry_ = at;
  tab_index_ = tab_index;
  alive_ = true;
  QWidget* parent = container && container->widget_ ? container->widget_ : form->Window()->Client();
  BuildWidget(parent);
}

void Control::BuildWidget(QWidget* parent) {
  widget_ = CreateWidget(parent);
  // A control without a widget, such as the timer, stops here and keeps a null handle, though it
  // is alive.
  if (!widget_) return;
  widget_->setObjectName(Q(name_));
  widget_->setGeometry(PixelsFromTwips(geometry_.left), PixelsFromTwips(geometry_.top),
                       PixelsFromTwips(geometry_.width), PixelsFromTwips(geometry_.height));
  // On a Rebuild the handle already exists and is kept, so the window and its id outlast the old
  // widget.
  if (!hwnd_) {
    WindowRecord record;
    record.parent = form_->hWnd();
    record.id = form_->NextControlId();
    record.window_class = TypeName();
    hwnd_ = CreateWindowHandle(this, std::move(record));
  }
  AttachWidget(widget_, hwnd_);
  Connect();
  // Values set before the widget existed were only stored, and a rebuilt widget starts with the
  // toolkit's defaults; both get them here.
  widget_->setEnabled(enabled_);
  if (!tool_tip_.empty()) widget_->setToolTip(Q(tool_tip_));
  if (mouse_pointer_) widget_->setCursor(CursorShapeOf(mouse_pointer_));
  widget_->setVisible(Shown());
}

void Control::Rebuild() {
  if (!widget_) return;
  if (!form_->designing_) RaiseError(vbErrPropertyReadOnly);
  // Read before the delete below, as the new widget must go under the same parent.
  QWidget* parent = widget_->parentWidget();
  // A widget made moments ago in Design: no event of it is on the stack.
  delete widget_;
  widget_ = nullptr;
  BuildWidget(parent);
}

void Control::Destroy() {
  // Must come before hwnd_ is cleared, because the drag's source is recognised by its handle.
  EndDragOf(hwnd_);
  Detached();
  alive_ = false;
  if (hwnd_) DestroyWindowHandle(hwnd_);
  // Null keeps the destructor from destroying the handle a second time.
  hwnd_ = nullptr;
  // The widget goes with its form's window; nothing may reach it from here.
  widget_ = nullptr;
}

UINT Control::DialogCode(int vk) const {
  if (vk == VK_RETURN && !form_->PressesOnEnter()) return DLGC_WANTMESSAGE;
  if (vk == VK_ESCAPE && !form_->PressesOnEscape()) return DLGC_WANTMESSAGE;
  return 0;
}

void Control::Notify(UINT code) {
  HWND form = form_ ? form_->hWnd() : nullptr;
  if (!IsWindow(hwnd_) || !IsWindow(form)) return;
  DispatchScope scope;
  // The control's id goes in the low word and the code in the high word: id 3 with code 1 gives
  // 0x00010003. SendMessage returns only after the form has handled it, so the control may have
  // been unloaded by then.
  SendMessage(form, WM_COMMAND, MAKELPARAM(GetDlgCtrlID(hwnd_), static_cast<int>(code)), reinterpret_cast<LPARAM>(hwnd_));
}

// The walk starts at the container, so a control is not inside itself.
bool Control::IsInside(const Control& container) const {
  for (const Control* at = container_; at; at = at->container_)
    if (at == &container) return true;
  return false;
}

void Control::Enabled(bool enabled) {
  enabled_ = enabled;
  if (widget_) widget_->setEnabled(enabled);
}

void Control::Visible(bool visible) {
  visible_ = visible;
  // Shown() rather than the flag: a control on a tab page that is not selected stays hidden
  // although Visible is True.
  if (widget_) widget_->setVisible(Shown());
  Redock();
}

void Control::Align(int align) {
  // Checked before anything is stored, so a refused value leaves the old alignment in place.
  if (align < vbAlignNone || align > vbAlignRight) RaiseError(vbErrInvalidPropertyValue);
  const bool was_aligned = align_ != vbAlignNone;
  align_ = align;
  // A control let go of its edge leaves room for the others.
  if (alive_ && (was_aligned || align_ != vbAlignNone)) form_->DockAlignedControls();
}

// The exact twips are kept while the widget gets whole pixels, rounded toward zero: a Left of 100
// puts the widget at pixel 6, yet Left still answers 100.
void Control::Move(int left, int top, int width, int height) {
  geometry_ = Twips{left, top, width, height};
  if (widget_)
    widget_->setGeometry(PixelsFromTwips(left), PixelsFromTwips(top), PixelsFromTwips(width), PixelsFromTwips(height));
  Redock();
}

int Control::DockDepth() const {
  return PixelsFromTwips(align_ == vbAlignLeft || align_ == vbAlignRight ? geometry_.width : geometry_.height);
}

// form_ is null until Create, which also sets alive_, so the alive_ test has to come before form_
// is used.
void Control::Redock() {
  if (align_ != vbAlignNone && alive_ && !container_ && !form_->designing_) form_->DockAlignedControls();
}

void Control::TakeWidgetGeometry() {
  if (!widget_) return;
  const QRect r = widget_->geometry();
  TakePixels(geometry_.left, r.x());
  TakePixels(geometry_.top, r.y());
  TakePixels(geometry_.width, r.width());
  TakePixels(geometry_.height, r.height());
}

void Control::TabIndex(int index) {
  tab_index_ = index;
  if (alive_) form_->ApplyTabOrder();
}

void Control::TabStop(bool stop) {
  tab_stop_ = stop;
  // A widget that takes no focus at all is left so, whatever TabStop says. With TabStop off the
  // others can still be focused by a click, just not by Tab.
  if (widget_ && widget_->focusPolicy() != Qt::NoFocus)
    widget_->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::ToolTipText(const std::string& text) {
  tool_tip_ = text;
  if (widget_) widget_->setToolTip(Q(text));
}

void Control::MousePointer(int pointer) {
  mouse_pointer_ = pointer;
  if (!widget_) return;
  if (pointer == 0) widget_->unsetCursor();
  else widget_->setCursor(CursorShapeOf(pointer));
}

void Control::ZOrder(int position) {
  if (!widget_) return;
  if (position == 0) widget_->raise();
  else widget_->lower();
}

void Control::SetFocus() {
  // A field on a page the strip does not show: the strip shows that page.
  if (alive_ && visible_)
    for (Control* at = this; at->container_; at = at->container_)
      if (!at->container_->ShowsChild(*at)) at->container_->RevealChild(*at);
  // The widget's own isEnabled is asked as well as enabled_, since it is also false when a parent
  // widget is disabled.
  if (!alive_ || !widget_ || !enabled_ || !visible_ || !form_->Visible() || !form_->Enabled() ||
      widget_->focusPolicy() == Qt::NoFocus || !widget_->isEnabled())
    RaiseError(vbErrInvalidProcedureCall);
  widget_->setFocus(Qt::OtherFocusReason);
}

bool Control::HasFocus() const { return alive_ && form_->ActiveControl() == this; }

// The event may unload the form, so callers that go on afterwards must look at alive_ again.
void Control::Raise(const std::function<void()>& event) {
  if (!alive_ || !event) return;
  DispatchScope scope;
  RunEvent(event);
}

std::string Control::DumpState() const { return {}; }

namespace {

// The drag that runs: handles, so a control that dies mid-drag is no danger.
HWND g_drag_source = nullptr;
// The control under the pointer at the last move, null over none; comparing it with the present
// one tells enter from over.
HWND g_drag_over = nullptr;

// Null for a dead or null handle and for a window that is not a control. Look the control up again
// after any handler has run.
Control* ControlOf(HWND hwnd) { return dynamic_cast<Control*>(WindowTargetOf(hwnd)); }

// The pointer of the running drag: the source's DragIcon, taken again after
// every DragOver.
Picture g_drag_pointer;
// Whether the drag has its cursor on the toolkit's stack of override cursors; each one set needs
// exactly one restore.
bool g_pointer_set = false;

void ShowDragPointer(const Control& source) {
  if (g_pointer_set && source.DragIcon == g_drag_pointer) return;
  const QPixmap pixmap = PixmapOf(source.DragIcon);
  // The hot spot is the middle of the picture: 16, 16 for one of 32 by 32.
  const QCursor cursor = pixmap.isNull() ? QCursor(Qt::DragMoveCursor)
                                         : QCursor(pixmap, pixmap.width() / 2, pixmap.height() / 2);
  // Changes the cursor already on the stack. Setting another would push a second one, and the
  // single restore at the end would leave the first showing.
  if (g_pointer_set) QGuiApplication::changeOverrideCursor(cursor);
  else QGuiApplication::setOverrideCursor(cursor);
  g_pointer_set = true;
  g_drag_pointer = source.DragIcon;
}

void HideDragPointer() {
  // Without the test this could take away an override cursor that the drag did not set.
  if (g_pointer_set) QGuiApplication::restoreOverrideCursor();
  g_pointer_set = false;
  g_drag_pointer = Picture();
}

void EndDrag() {
  g_drag_source = g_drag_over = nullptr;
  HideDragPointer();
}

// A source that goes mid-drag takes its pointer with it.
void EndDragOf(HWND source) {
  if (source && g_drag_source == source) EndDrag();
}

// The control under a point on the screen, with the point in its twips.
Control* ControlAt(const QPoint& global, float& x, float& y) {
  QWidget* widget = QApplication::widgetAt(global);
  HWND hwnd = nullptr;
  // The point may hit an inner part of a control's widget, so the search climbs to the nearest
  // parent that has a handle.
  for (QWidget* at = widget; at && !hwnd; at = at->parentWidget()) hwnd = HandleOfWidget(at);
  Control* control = ControlOf(hwnd);
  // x and y are not written on this path; the caller starts them at 0.
  if (!control || !control->Widget()) return nullptr;
  const QPoint local = control->Widget()->mapFromGlobal(global);
  x = static_cast<float>(TwipsFromPixels(local.x()));
  y = static_cast<float>(TwipsFromPixels(local.y()));
  return control;
}

// Handles one mouse position of the drag, or its end when drop is set. A drop raises DragDrop
// alone, with no vbLeave before it.
void DragMovedTo(const QPoint& global, bool drop) {
  Control* source = ControlOf(g_drag_source);
  if (!source) {
    EndDrag();
    return;
  }
  float x = 0, y = 0;
  Control* target = ControlAt(global, x, y);
  Control* previous = ControlOf(g_drag_over);
  if (drop) {
    // Ended before the handler runs, so Dragging() is null inside DragDrop and a window opened
    // there gets ordinary mouse events.
    EndDrag();
    if (target && target->DragDrop) {
      DispatchScope scope;
      RunEvent([&] { target->DragDrop(*source, x, y); });
    }
    return;
  }
  DispatchScope scope;
  // Going from control A to B, A gets vbLeave and then B vbEnter; the next move over B gives it
  // vbOver.
  if (previous != target && previous && previous->DragOver)
    RunEvent([&] { previous->DragOver(*source, x, y, vbLeave); });
  // Stored before the handler runs: if that ends the drag, storing afterwards would bring the old
  // target back.
  g_drag_over = target ? target->hWnd() : nullptr;
  if (target && target->DragOver) {
    const int state = previous == target ? vbOver : vbEnter;
    RunEvent([&] { target->DragOver(*source, x, y, state); });
  }
  // The handlers may have ended the drag or unloaded its source.
  if (Control* still = ControlOf(g_drag_source)) ShowDragPointer(*still);
  else EndDrag();
}

// Shift and Ctrl together give 3. Mouse messages carry no flag for Alt, so vbAltMask does not come
// from here.
int ShiftFromMouseKeys(WPARAM keys) {
  int shift = 0;
  if (keys & MK_SHIFT) shift |= vbShiftMask;
  if (keys & MK_CONTROL) shift |= vbCtrlMask;
  return shift;
}

}  // namespace

void Control::Drag(int action) {
  if (action == vbBeginDrag) {
    if (!alive_ || !hwnd_) return;
    g_drag_source = hwnd_;
    g_drag_over = nullptr;
    ShowDragPointer(*this);
    return;
  }
  // Only the control being dragged can end or cancel the drag.
  if (g_drag_source != hwnd_) return;
  if (action == vbEndDrag) DragMovedTo(QCursor::pos(), true);
  // This is all a cancel does; after vbEndDrag the drop has already ended the drag.
  EndDrag();
}

Control* Control::Dragging() { return ControlOf(g_drag_source); }

Picture Control::DragPointer() { return ControlOf(g_drag_source) ? g_drag_pointer : Picture(); }

LRESULT Control::WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  InputInFlight* input = CurrentInput(hwnd, msg);
  if (input) input->reached = true;
  // Tests the shared drag, not whether this control is its source: whichever control receives the
  // mouse passes the position on, in screen coordinates.
  if (g_drag_source && widget_ && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONUP)) {
    // The mouse belongs to the drag: no mouse events, and the widget gets nothing.
    const QPoint local(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
    DragMovedTo(widget_->mapToGlobal(local), msg == WM_LBUTTONUP);
    if (input) input->to_widget = false;
    return 0;
  }
  switch (msg) {
    case WM_GETDLGCODE:
      return DialogCode(static_cast<int>(wparam));
    case WM_GETTEXT:
      return CopyText(WindowText(), reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(WindowText().size());
    case WM_KEYDOWN:
    case WM_KEYUP: {
      int code = static_cast<int>(wparam);
      // wparam holds only the key, so the shift state comes from the input record and is 0 without
      // one.
      int shift = input ? input->shift : 0;
      // The form sees the key first, through the same variable: once code is 0, the control's own
      // handler is skipped.
      if (msg == WM_KEYDOWN && form_->KeyPreview) form_->RaiseFormEvent([&] { form_->Form_KeyDown(code, shift); });
      auto& handler = msg == WM_KEYDOWN ? KeyDown : KeyUp;
      if (code != 0 && handler) Raise([&] { handler(code, shift); });
      // Only 0 is acted on here; a handler that changes the key to another code does not change
      // what the widget receives. A control unloaded by its handler gets nothing further.
      if (input && (code == 0 || !alive_)) input->to_widget = false;
      return 0;
    }
    case WM_CHAR: {
      int ascii = static_cast<int>(wparam);
      if (form_->KeyPreview) form_->RaiseFormEvent([&] { form_->Form_KeyPress(ascii); });
      if (ascii != 0 && KeyPress) Raise([&] { KeyPress(ascii); });
      if (input) {
        // Hands the character back to the input: a handler that turns 97 into 65 makes a typed "a"
        // an "A".
        input->key_ascii = ascii;
        if (!alive_) input->to_widget = false;
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_MOUSEMOVE: {
      // The cast to short keeps the sign: with the mouse held left of the widget, a low word of
      // 0xFFFB is -5 pixels, or -75 twips, not 65531.
      const float x = static_cast<float>(TwipsFromPixels(static_cast<short>(LOWORD(lparam))));
      const float y = static_cast<float>(TwipsFromPixels(static_cast<short>(HIWORD(lparam))));
      const int shift = ShiftFromMouseKeys(wparam);
      int button = 0;
      if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP) button = vbLeftButton;
      else if (msg == WM_RBUTTONDOWN || msg == WM_RBUTTONUP) button = vbRightButton;
      else if (msg == WM_MBUTTONDOWN || msg == WM_MBUTTONUP) button = vbMiddleButton;
      else {
        // A press or release names the one button that changed, while a move adds up all that are
        // held: left and right give 3.
        if (wparam & MK_LBUTTON) button |= vbLeftButton;
        if (wparam & MK_RBUTTON) button |= vbRightButton;
        if (wparam & MK_MBUTTON) button |= vbMiddleButton;
      }
      auto& handler = (msg == WM_MOUSEMOVE) ? MouseMove
                      : (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN) ? MouseDown
                                                                                                  : MouseUp;
      if (handler) Raise([&] { handler(button, shift, x, y); });
      if (input && !alive_) input->to_widget = false;
      return 0;
    }
    case WM_LBUTTONDBLCLK:
      Raise(DblClick);
      if (input && !alive_) input->to_widget = false;
      return 0;
    case WM_SETFOCUS:
      Raise(GotFocus);
      return 0;
    case WM_KILLFOCUS:
      Raise(LostFocus);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

}  // namespace zt::ui
