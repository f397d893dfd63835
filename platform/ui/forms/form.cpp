/*
 * Runs a form's life: it loads, shows, perhaps waits modally, hides and unloads, and it ties the
 * form to its Qt window and its window handle. Load builds the window from the stored properties
 * and lets Design add the controls; TearDown undoes this, and the form can be loaded again. Lists
 * of loaded and recently activated forms decide who becomes active next. Event handlers may unload
 * or delete the form, so the code after an event checks the form again before it goes on, and
 * windows and controls are freed only when idle.
 */
#include "platform/ui/forms/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

#include "platform/base/message_box.h"
#include "platform/ui/dialog_keyboard.h"
#include "platform/ui/forms/app.h"
#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form_window.h"
#include "platform/ui/forms/forms_internal.h"
#include "platform/ui/docking.h"
#include "platform/ui/mnemonics.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/forms/forms_responder.h"

namespace zt::ui {

// Lives on the stack of the Show call that waits; the form's modal_ points to it meanwhile. The
// flag records an end that comes before the loop runs.
struct ModalFrame {
  QEventLoop loop;
  bool done = false;
};

void ActivateForm(Form* form);
bool RouteMenuKey(HWND hwnd, int vk, int shift);

namespace {

// Filled by Load and emptied by TearDown, in the order of loading. The pointers do not own the
// forms.
std::vector<Form*>& LoadedForms() {
  static std::vector<Form*> forms;
  return forms;
}

// Most recently activated last.
std::vector<Form*>& ActivationOrder() {
  static std::vector<Form*> forms;
  return forms;
}

// Null when no form is active. TearDown and the destructor reset it, so it does not outlive its
// form.
Form* g_active = nullptr;

// The forms the runtime owns (AdoptForm).
std::vector<std::unique_ptr<Form>>& Adopted() {
  static std::vector<std::unique_ptr<Form>> forms;
  return forms;
}
bool IsAdopted(const Form* form) {
  for (const auto& owned : Adopted())
    if (owned.get() == form) return true;
  return false;
}
// Frees the adopted form; queued after its window's own clean-up.
void FreeAdopted(const Form* form) {
  // The queued step compares the pointer without following it, so it does nothing when the form
  // has left the list by then.
  WhenIdle([form] {
    auto& forms = Adopted();
    for (auto it = forms.begin(); it != forms.end(); ++it)
      if (it->get() == form) {
        // Out of the list before it dies: its destructor may look.
        std::unique_ptr<Form> dying = std::move(*it);
        // The form dies when dying goes out of scope on return, after the list is whole again.
        forms.erase(it);
        return;
      }
  });
}

void Erase(std::vector<Form*>& forms, Form* form) { forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end()); }

void ActivateNext() {
  auto& order = ActivationOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if ((*it)->Loaded() && (*it)->Visible()) {
      // ActivateForm reorders the list being walked, which makes the iterators invalid, so the
      // walk must end here.
      ActivateForm(*it);
      return;
    }
  }
  g_active = nullptr;
}

// A button the user could press: alive, enabled and shown, inside enabled
// and shown containers of an enabled form.
bool Usable(const Control* control) {
  if (!control || !control->Alive() || !control->Parent().Enabled()) return false;
  for (const Control* at = control; at; at = at->Container())
    if (!at->Enabled() || !at->Visible()) return false;
  return true;
}

}  // namespace

bool RouteMenuShortcut(Form& form, int vk, int shift);  // menu.cpp

// The form's menu shortcuts, before the dialog keyboard and the window.
bool RouteMenuKey(HWND hwnd, int vk, int shift) {
  // The handle may belong to the form or to one of its controls, which leads to its parent form.
  // For another kind of target the result is false.
  WindowTarget* target = WindowTargetOf(hwnd);
  Form* form = dynamic_cast<Form*>(target);
  if (auto* control = dynamic_cast<Control*>(target)) form = &control->Parent();
  return form && RouteMenuShortcut(*form, vk, shift);
}

void ActivateForm(Form* form) {
  if (g_active == form) return;
  Form* old = g_active;
  // Set before the events are raised, so a handler that asks for the active form sees the new one
  // and a nested call for the same form returns at once.
  g_active = form;
  // Taking the form out before appending it keeps one entry per form, with the newest at the end.
  Erase(ActivationOrder(), form);
  ActivationOrder().push_back(form);
  if (old && old->Loaded()) old->RaiseFormEvent([old] { old->Form_Deactivate(); });
  // The Deactivate handler may have activated another form, or unloaded or deleted this one. The
  // destructor clears g_active, so the first test fails before a deleted form is touched.
  if (g_active != form || !form->Loaded()) return;
  if (IsOffscreen()) {
    QApplication::setActiveWindow(form->window_);
  } else {
    form->window_->activateWindow();
  }
  form->RaiseFormEvent([form] { form->Form_Activate(); });
}

void NotifyFormActivated(Form* form) {
  // On a real display the user switches windows; offscreen only the runtime
  // does, so activation stays in the order the program asked for.
  if (!IsOffscreen() && form->Loaded() && form->Visible()) ActivateForm(form);
}

FormWindow::FormWindow(Form* form) : QWidget(nullptr), form_(form), client_(new QWidget(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(client_);
}

// Made on first use, so a form without a menu gives its client area the full height.
QMenuBar* FormWindow::MenuBar() {
  if (!menu_bar_) {
    menu_bar_ = new QMenuBar(this);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menu_bar_);
  }
  return menu_bar_;
}

void FormWindow::closeEvent(QCloseEvent* event) {
  event->ignore();  // the form decides, and its window goes its own way
  if (!form_) return;
  DispatchScope scope;
  form_->Unload(vbFormControlMenu);
}

void FormWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The event comes on losing activation too; isActiveWindow keeps the gain.
  if (event->type() == QEvent::ActivationChange && form_ && isActiveWindow()) NotifyFormActivated(form_);
}

void FormWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  if (form_) form_->TakeWindowGeometry();
}

void FormWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!form_) return;
  form_->TakeWindowGeometry();
  // The runtime's bars first, so the program lays out around them.
  form_->DockAlignedControls();
  // Raised last, so the handler reads the new size and finds the aligned controls in place.
  if (form_->Loaded()) form_->RaiseFormEvent([this] { form_->Form_Resize(); });
}

// Functions that raise events keep a copy of exists_. The destructor sets the shared flag to
// false, so they can tell after the event that the form is gone without touching it.
Form::Form(std::string name) : name_(std::move(name)), exists_(std::make_shared<bool>(true)) {}

Form::~Form() {
  *exists_ = false;
  // A form destroyed while loaded is torn down without its QueryUnload and Unload events, so it
  // cannot refuse.
  if (loaded_) TearDown();
  Erase(ActivationOrder(), this);
  if (g_active == this) g_active = nullptr;
}

// RunEvent stops an error at the event, so the caller goes on after a failed handler as after a
// normal one.
void Form::RaiseFormEvent(const std::function<void()>& event) {
  DispatchScope scope;
  RunEvent(event);
}

void Form::Load() {
  if (loaded_) return;
  EnsureApplication();
  SetKeyRouter(&RouteMenuKey);
  UseDialogKeyboard();
  auto exists = exists_;
  DispatchScope scope;
  // Initialize comes once in the object's life; loading again after an unload skips it, while
  // Design and Form_Load run each time.
  if (!initialized_) {
    initialized_ = true;
    RaiseFormEvent([this] { Form_Initialize(); });
    if (!*exists) return;
  }
  // Properties set while no window existed were only stored; they are applied to the new window
  // here.
  window_ = new FormWindow(this);
  window_->setObjectName(Q(name_));
  window_->setWindowTitle(Q(caption_));
  if (!icon_.empty()) window_->setWindowIcon(QIcon(Q(icon_)));
  window_->setEnabled(enabled_);
  window_->move(PixelsFromTwips(geometry_.left), PixelsFromTwips(geometry_.top));
  window_->resize(PixelsFromTwips(geometry_.width), PixelsFromTwips(geometry_.height));
  WindowRecord record;
  record.window_class = "Form";
  record.dialog = true;
  hwnd_ = CreateWindowHandle(this, std::move(record));
  next_control_id_ = 100;
  // Must be set before Design, since Adopt refuses controls for a form that is not loaded.
  loaded_ = true;
  LoadedForms().push_back(this);
  controls_.clear();
  default_button_ = nullptr;
  cancel_button_ = nullptr;
  designing_ = true;
  RaiseFormEvent([this] { Design(); });
  designing_ = false;
  // Design is program code and may have unloaded or deleted the form.
  if (!*exists || !loaded_) return;
  // Tab order and docking need the complete set of controls, and both are done before Form_Load so
  // that its handler sees the finished layout.
  ApplyTabOrder();
  DockAlignedControls();
  // Cleared with each load, so the next Show applies the start-up position again.
  placed_ = false;
  RaiseFormEvent([this] { Form_Load(); });
}

void Form::Adopt(std::unique_ptr<Control> control, const std::string& name, const Twips& at, Control* container,
                 int index) {
  if (!loaded_) RaiseError(vbErrInvalidProcedureCall);
  // The container must belong to this same form and be able to hold controls.
  if (container && (&container->Parent() != this || !container->IsContainer())) RaiseError(vbErrInvalidPropertyValue);
  Control* raw = control.get();
  // The count before the insertion: the first control gets tab index 0, the next 1.
  const int tab_index = static_cast<int>(controls_.size());
  controls_.push_back(std::move(control));
  raw->Create(this, container, name, index, at, tab_index);
}

void Form::ApplyTabOrder() {
  std::vector<Control*> order;
  // Controls without a widget, or whose widget takes no focus, are left out of the chain.
  for (auto& control : controls_)
    if (control->Widget() && control->Widget()->focusPolicy() != Qt::NoFocus) order.push_back(control.get());
  // A stable sort keeps controls with equal tab indexes in the order they were made.
  std::stable_sort(order.begin(), order.end(),
                   [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
  // Qt takes the order as pairs, so A, B, C is set as A before B, then B before C.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->Widget(), order[i]->Widget());
}

void Form::Show(int modal, Form* owner) {
  auto exists = exists_;
  Load();
  if (!*exists || !loaded_) return;
  // A form that is already visible or already waiting cannot start a second modal wait; that
  // raises error 400.
  if (modal == vbModal && (modal_ || visible_)) RaiseError(vbErrFormAlreadyShown);
  // A form cannot own itself. A null owner takes away an earlier one.
  if (owner != this) owner_ = owner;
  visible_ = true;
  window_->setWindowModality(modal == vbModal ? Qt::ApplicationModal : Qt::NonModal);
  // The window system keeps an owned window above its owner and places it
  // as a dialog of it.
  window_->winId();
  // winId makes the native window at once; without it windowHandle could still be null in the next
  // line.
  if (owner_ && owner_->window_) owner_->window_->winId();
  window_->windowHandle()->setTransientParent(owner_ && owner_->window_ ? owner_->window_->windowHandle() : nullptr);
  // Placed on the first Show after a load; hiding and showing again leaves the form where it was.
  if (!placed_) {
    placed_ = true;
    PlaceAtStartUp();
  }
  // Made now, the window takes its place anew: the frame's corner is there.
  if (!window_->isVisible()) window_->move(PixelsFromTwips(geometry_.left), PixelsFromTwips(geometry_.top));
  window_->show();
  ActivateForm(this);
  // The Activate handler may already have hidden, unloaded or deleted the form; waiting then would
  // have nothing to end it.
  if (modal != vbModal || !*exists || !loaded_ || !visible_) return;
  ModalFrame frame;
  modal_ = &frame;
  DispatchScope scope;  // nothing is cleaned up under a caller that waits
  // Queued, so it runs once the loop below handles events. By then the form may be gone or this
  // wait over, hence the check against this very frame.
  QMetaObject::invokeMethod(
      window_,
      [this, exists, at = &frame] {
        if (*exists && modal_ == at) CurrentFormsResponder().ModalShown(*this);
      },
      Qt::QueuedConnection);
  // Quitting a loop that has not started has no effect, so an earlier end is read from done.
  if (!frame.done) frame.loop.exec();
  // EndModal normally has cleared the pointer already. If the loop ended some other way, it must
  // not be left pointing at this dying frame.
  if (*exists && modal_ == &frame) modal_ = nullptr;
}

// Releases the waiting Show, which returns only once control is back in its loop. The pointer is
// cleared at once, so a second call does nothing.
void Form::EndModal() {
  if (!modal_) return;
  modal_->done = true;
  modal_->loop.quit();
  modal_ = nullptr;
}

// The form stays loaded and its controls stay alive; the window disappears and a modal wait ends.
void Form::Hide() {
  if (!loaded_) return;
  visible_ = false;
  window_->hide();
  window_->setWindowModality(Qt::NonModal);
  EndModal();
  if (g_active == this) {
    // Cleared first, so the ActivateForm call reached through ActivateNext finds no old form and
    // does not raise Deactivate a second time.
    g_active = nullptr;
    RaiseFormEvent([this] { Form_Deactivate(); });
    ActivateNext();
  }
}

// Returns true when the form is no longer loaded, false when a handler refused or an unload is
// already under way.
bool Form::Unload(int mode) {
  if (!loaded_) return true;
  // Stops an Unload called from the form's own QueryUnload or Unload handler from starting over.
  if (unloading_) return false;
  auto exists = exists_;
  DispatchScope scope;
  unloading_ = true;
  int cancel = 0;
  // The first of two chances to refuse: a nonzero cancel here or in Form_Unload keeps the form
  // loaded. This one also learns the reason through mode.
  RaiseFormEvent([&] { Form_QueryUnload(cancel, mode); });
  if (!*exists) return true;
  if (cancel) {
    unloading_ = false;
    return false;
  }
  RaiseFormEvent([&] { Form_Unload(cancel); });
  if (!*exists) return true;
  if (cancel) {
    unloading_ = false;
    return false;
  }
  // What this form owns goes with it; a modal loop never outlives its owner.
  const std::vector<Form*> loaded = LoadedForms();
  for (Form* other : loaded) {
    if (other == this || other->owner_ != this) continue;
    // An owned form is asked with its own events, but its refusal does not count: it is torn down
    // all the same.
    if (!other->Unload(vbFormOwner) && other->loaded_) other->TearDown();
  }
  // A handler of an owned form may have caused the teardown already.
  if (loaded_) TearDown();
  unloading_ = false;
  return true;
}

void Form::TearDown() {
  EndModal();
  // Remembered now because ActivateNext must wait until this form is out of the lists.
  const bool was_active = g_active == this;
  for (auto& control : controls_) control->Destroy();
  DestroyWindowHandle(hwnd_);
  hwnd_ = nullptr;
  loaded_ = false;
  visible_ = false;
  owner_ = nullptr;
  default_button_ = nullptr;
  cancel_button_ = nullptr;
  Erase(LoadedForms(), this);
  Erase(ActivationOrder(), this);
  // Forms that still name this one as owner would otherwise keep a pointer to a form that may be
  // deleted.
  for (Form* other : LoadedForms())
    if (other->owner_ == this) other->owner_ = nullptr;
  FormWindow* window = window_;
  // With window_ null the property methods fall back to stored values, so late calls do not reach
  // the dying window.
  window_ = nullptr;
  window->Detach();
  window->hide();
  // The controls die after their widgets, and the widgets only once no
  // handler of ours is on the stack: an event that unloaded its own form
  // returns into live objects.
  auto graveyard = std::make_shared<std::vector<std::unique_ptr<Control>>>(std::move(controls_));
  controls_.clear();
  // The lambda holds the controls, so they live exactly until the window reports its destruction,
  // even if the form itself is deleted earlier.
  QObject::connect(window, &QObject::destroyed, [graveyard] { graveyard->clear(); });
  // QPointer turns null if the window has been destroyed in the meantime, so it is not deleted
  // twice.
  WhenIdle([target = QPointer<FormWindow>(window)] {
    if (target) target->deleteLater();
  });
  if (was_active) {
    // With no old form left, the next activation raises no Deactivate for this one, unlike Hide,
    // which raises it itself.
    g_active = nullptr;
    ActivateNext();
  }
  if (IsAdopted(this)) FreeAdopted(this);
}

LRESULT Form::WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CLOSE:
      // The same path as the window's close box, so the handlers can refuse here too.
      Unload(vbFormControlMenu);
      return 0;
    case WM_GETTEXT:
      return CopyText(caption_, reinterpret_cast<char*>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(caption_.size());
    case DM_GETDEFID:
      // PressesOnEnter is false for a null button, so the handle is read only from a usable one;
      // without one the answer is 0.
      return PressesOnEnter() ? MAKELPARAM(GetDlgCtrlID(default_button_->hWnd()), DC_HASDEFID) : 0;
    case WM_COMMAND: {
      // A control's notification, or the dialog keyboard's Esc (IDCANCEL
      // without a window): the Cancel button's click.
      HWND from = reinterpret_cast<HWND>(lparam);
      if (!from && LOWORD(wparam) == IDCANCEL && HIWORD(wparam) == BN_CLICKED) {
        if (PressesOnEscape()) cancel_button_->Command(BN_CLICKED);
        return 0;
      }
      // The high word of wparam is the notification code and lparam the sender's handle; a handle
      // that is not one of this form's controls is ignored.
      if (Control* control = ControlOfHandle(from)) control->Command(static_cast<UINT>(HIWORD(wparam)));
      return 0;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (Control* control = header ? ControlOfHandle(header->hwndFrom) : nullptr) control->Notified(*header);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wparam, lparam);
  }
}

Control* Form::ControlOfHandle(HWND hwnd) const {
  if (!hwnd) return nullptr;
  // Controls that are no longer alive are passed over before their handle is compared.
  for (const auto& control : controls_)
    if (control->Alive() && control->hWnd() == hwnd) return control.get();
  return nullptr;
}

bool Form::PressesOnEnter() const { return Usable(default_button_); }

bool Form::PressesOnEscape() const { return Usable(cancel_button_); }

// The last button switched on wins. Switching one off clears the entry only if it is the current
// one, so an outdated "off" does not remove another button's role.
void Form::SetDefaultButton(CommandButton* button, bool on) {
  if (on) default_button_ = button;
  else if (default_button_ == button) default_button_ = nullptr;
}

void Form::SetCancelButton(CommandButton* button, bool on) {
  if (on) cancel_button_ = button;
  else if (cancel_button_ == button) cancel_button_ = nullptr;
}

void Form::Caption(const std::string& caption) {
  caption_ = caption;
  if (window_) window_->setWindowTitle(Q(caption));
}

void Form::Icon(const std::string& path) {
  icon_ = path;
  // An empty path takes the icon away.
  if (window_) window_->setWindowIcon(path.empty() ? QIcon() : QIcon(Q(path)));
}

void Form::Enabled(bool enabled) {
  enabled_ = enabled;
  if (window_) window_->setEnabled(enabled);
}

void Form::Visible(bool visible) {
  if (visible) Show();
  else Hide();
}

void Form::BorderStyle(int style) {
  if (style < vbBSNone || style > vbFixedDialog) RaiseError(vbErrInvalidPropertyValue);
  border_style_ = style;
  ApplyBorder();
}

namespace {
// Borderless forms count as fixed too.
bool FixedBorder(int style) { return style != vbSizable; }
}  // namespace

void Form::ApplyBorder() {
  if (!window_) return;
  Qt::WindowFlags flags = Qt::Window;
  if (border_style_ == vbBSNone) {
    flags = Qt::Window | Qt::FramelessWindowHint;
  } else if (FixedBorder(border_style_)) {
    // A caption with the close box only: a fixed size has nothing to
    // minimize into or maximize to.
    flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowCloseButtonHint;
  }
  // Setting window flags makes Qt hide the window, so it is done only when they really change.
  if (window_->windowFlags() != flags) window_->setWindowFlags(flags);
  if (FixedBorder(border_style_))
    window_->setFixedSize(PixelsFromTwips(geometry_.width), PixelsFromTwips(geometry_.height));
}

void Form::StartUpPosition(int position) {
  if (position < vbStartUpManual || position > vbStartUpWindowsDefault) RaiseError(vbErrInvalidPropertyValue);
  start_up_position_ = position;
}

void Form::PlaceAtStartUp() {
  // With the other positions the form stays at its stored place.
  if (start_up_position_ != vbStartUpOwner && start_up_position_ != vbStartUpScreen) return;
  const Form* owner = start_up_position_ == vbStartUpOwner ? owner_ : nullptr;
  // A hidden or minimized owner has no useful place to center on; the form is then centered on
  // that owner's screen.
  const bool on_owner = owner && owner->window_ && owner->visible_ && owner->WindowState() != vbMinimized;
  QScreen* screen = owner && owner->window_ ? owner->window_->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect desk = screen->availableGeometry();
  const QRect area = on_owner ? owner->window_->frameGeometry() : desk;
  // Until the window system has framed it the window is its own frame.
  const QSize size = window_->frameGeometry().size();
  // On a desk 1920 wide a window of 400 starts at (1920 - 400) / 2 = 760.
  int left = area.x() + (area.width() - size.width()) / 2;
  int top = area.y() + (area.height() - size.height()) / 2;
  // Over a small owner near the edge, the caption stays on the screen.
  left = std::max(desk.x(), std::min(left, desk.right() + 1 - size.width()));
  // QRect's bottom is the last row inside, hence the + 1. The maximum is applied last, so a window
  // too tall keeps its top visible: 1200 on a desk of 1080 gives -120, then 0.
  top = std::max(desk.y(), std::min(top, desk.bottom() + 1 - size.height()));
  Move(TwipsFromPixels(left), TwipsFromPixels(top), geometry_.width, geometry_.height);
}

int Form::WindowState() const {
  if (!window_) return vbNormal;
  const Qt::WindowStates state = window_->windowState();
  // Tested first, because a window minimized from the maximized state can carry both flags.
  if (state & Qt::WindowMinimized) return vbMinimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return vbMaximized;
  return vbNormal;
}

void Form::WindowState(int state) {
  if (state < vbNormal || state > vbMaximized) RaiseError(vbErrInvalidPropertyValue);
  if (!window_) return;
  // Only the three size states are cleared, so other flags, such as the active one, survive.
  Qt::WindowStates states = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  if (state == vbMinimized) states |= Qt::WindowMinimized;
  if (state == vbMaximized) states |= Qt::WindowMaximized;
  window_->setWindowState(states);
}

int Form::ScaleWidth() const {
  if (!window_) return geometry_.width;
  // A pending layout, say after a menu bar was added, is carried out first, or the client's old
  // size would be returned.
  if (QLayout* layout = window_->layout()) layout->activate();
  return TwipsFromPixels(window_->Client()->width());
}

int Form::ScaleHeight() const {
  if (!window_) return geometry_.height;
  if (QLayout* layout = window_->layout()) layout->activate();
  return TwipsFromPixels(window_->Client()->height());
}

void Form::DockAlignedControls() {
  // Docking moves controls and may lead back here; the flag makes the inner call a no-op.
  if (!window_ || docking_) return;
  docking_ = true;
  std::vector<DockedWindow> docked;
  std::vector<Control*> aligned;
  for (auto& control : controls_) {
    // Only aligned controls directly on the form that have a window take part; those inside a
    // container are not docked to the form.
    if (control->Align() == vbAlignNone || control->Container() || !control->hWnd()) continue;
    docked.push_back(DockedWindow{control->hWnd(), control->Align(), control->DockDepth()});
    aligned.push_back(control.get());
  }
  if (QLayout* layout = window_->layout()) layout->activate();
  const QRect client = window_->Client()->rect();
  DockAlong(RECT{0, 0, client.width(), client.height()}, docked);
  for (Control* control : aligned)
    if (control->Visible()) control->TakeWidgetGeometry();
  docking_ = false;
}

void Form::TakeWindowGeometry() {
  // While Move is at work the window can be moved but not yet resized; reading it then would put
  // the old size over the new one.
  if (!window_ || applying_geometry_) return;
  // A user's drag (or the window system) changes the form's place and size;
  // a Move's own twips stay while the window shows them.
  TakePixels(geometry_.left, window_->x());
  TakePixels(geometry_.top, window_->y());
  TakePixels(geometry_.width, window_->width());
  TakePixels(geometry_.height, window_->height());
}

void Form::Move(int left, int top, int width, int height) {
  // Stored even without a window, so that Load can use it.
  geometry_ = Twips{left, top, width, height};
  if (!window_) return;
  // A Resize event raised in between may move the form again itself.
  const bool outer = applying_geometry_;
  applying_geometry_ = true;
  window_->move(PixelsFromTwips(left), PixelsFromTwips(top));
  // A fixed window has equal minimum and maximum sizes, so a plain resize would not change it.
  if (FixedBorder(border_style_)) window_->setFixedSize(PixelsFromTwips(width), PixelsFromTwips(height));
  else window_->resize(PixelsFromTwips(width), PixelsFromTwips(height));
  // Restores the earlier value instead of false, so a Move nested in another leaves the outer
  // one's guard on.
  applying_geometry_ = outer;
}

Control* Form::ActiveControl() const {
  if (!window_) return nullptr;
  // This is the widget that has, or would get, the focus within this window, so the answer holds
  // while another window is active.
  QWidget* focus = window_->focusWidget();
  if (!focus) return nullptr;
  auto* control = dynamic_cast<Control*>(WindowTargetOf(HandleOfWidget(focus)));
  return control && &control->Parent() == this ? control : nullptr;
}

std::vector<Control*> Form::Controls() const {
  // A list of its own in creation order; the pointers stay owned by the form and end with its
  // controls.
  std::vector<Control*> list;
  for (auto& control : controls_) list.push_back(control.get());
  return list;
}

Control* Form::FindControl(const std::string& name, int index) const {
  for (auto& control : controls_)
    if (control->Name() == name && control->Index() == index) return control.get();
  return nullptr;
}

std::vector<Control*> Form::ControlsInside(const Control& container) const {
  std::vector<Control*> list;
  for (auto& control : controls_)
    if (control->IsInside(container)) list.push_back(control.get());
  return list;
}

// Returns a copy, so a caller can unload forms while it walks the list.
std::vector<Form*> Forms() { return LoadedForms(); }

Form& AdoptForm(std::unique_ptr<Form> form) {
  // The reference stays good when the pointer moves into the list, since the form itself does not
  // move.
  Form& adopted = *form;
  Adopted().push_back(std::move(form));
  // One that has unloaded already (say from its own Load) goes as well.
  if (!adopted.Loaded()) FreeAdopted(&adopted);
  return adopted;
}

size_t AdoptedForms() { return Adopted().size(); }

Form* ScreenObject::ActiveForm() const { return g_active; }

}  // namespace zt::ui
