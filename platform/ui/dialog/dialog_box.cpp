/*
 * Builds dialog windows from resource templates, runs them modally or modeless, and asks dialog
 * procedures for colours. Creation goes from template to frame widget, handle, controls, creation
 * hook and WM_INITDIALOG; the first show then applies colours and focus. A modal run adds a nested
 * event loop, which EndDialog stops by storing a result and marking the box ended. Handlers can
 * destroy windows at many of these points, so the code looks handles up again after sending
 * messages. Live brushes sit in one shared set, which is consulted before a brush handle is
 * followed.
 */
#include "platform/ui/dialog/dialog_box.h"
#include "platform/ui/dialog/frame_internal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QPalette>
#include <QWindow>
#include <unordered_set>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/gdi_internal.h"
#include "platform/ui/dialog/modules.h"
#include "platform/ui/dialog_keyboard.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/responder.h"
#include "platform/ui/window_thread.h"

namespace zt::ui {

namespace dlg {
namespace {

// A COLORREF keeps red in its lowest byte: 0x0000FF gives red (255, 0, 0) and 0xFF0000 gives blue.
QColor ColourOf(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

QColor g_background = ColourOf(kDefaultDialogBkColor);
constexpr int kHelpCommand = 0xE146;  // ID_HELP
QColor g_text = ColourOf(kDefaultDialogTextColor);

// The set is allocated once and not destroyed, so brush calls made during static destruction still
// find it.
std::unordered_set<HBRUSH>& Brushes() {
  static auto* brushes = new std::unordered_set<HBRUSH>;
  return *brushes;
}

// The window manager gets only what the template asks for: a caption with
// the close box, the minimize and maximize boxes where named. A fixed frame
// (no "sizable") keeps the template's size, which only the program changes.
Qt::WindowFlags FrameFlagsOf(const res::DialogTemplate& t) {
  Qt::WindowFlags flags = Qt::Dialog | kCaptionWithCloseBox;
  if (t.Has("minimizebox")) flags |= Qt::WindowMinimizeButtonHint;
  if (t.Has("maximizebox")) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

// The close box asks the dialog, which decides.
class DialogWidget : public QWidget {
 public:
  explicit DialogWidget(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}

 protected:
  void closeEvent(QCloseEvent* event) override { AskToClose(this, event); }
};

// Pixels of dialog units for the template's font: a quarter of the average
// character width across, an eighth of the character height down.
struct Units {
  int char_width;
  int char_height;
  // Adding half the divisor rounds to the nearest pixel. With 6 by 13 characters, X(50) is 302 / 4
  // = 75 and Y(14) is 186 / 8 = 23.
  int X(int du) const { return (du * char_width + 2) / 4; }
  int Y(int du) const { return (du * char_height + 4) / 8; }
};

// The character cell is estimated from the point size, not measured, so the layout does not depend
// on the installed fonts. Size 8 gives 26 / 4 = 6 across and 108 / 8 = 13 down.
Units UnitsOf(const res::DialogTemplate& t) { return Units{(t.font_size * 3 + 2) / 4, (t.font_size * 13 + 4) / 8}; }

// Asks isHidden and not isVisible: while the dialog itself is not shown yet, as during
// WM_INITDIALOG, isVisible is false for its controls too.
bool TakesFocus(HWND hwnd) {
  Wnd* w = WndOf(hwnd);
  return w && w->Widget() && w->Widget()->focusPolicy() != Qt::NoFocus && w->Widget()->isEnabled() &&
         !w->Widget()->isHidden();
}


}  // namespace

HWND FirstTabStopIn(const Wnd& box) {
  for (HWND child : box.Children())
    if (TakesFocus(child)) return child;
  return nullptr;
}

HWND FirstTabStop(HWND dialog) {
  Wnd* w = WndOf(dialog);
  return w ? FirstTabStopIn(*w) : nullptr;
}

// The event is ignored before anything else, so the toolkit does not close the widget whatever the
// WM_CLOSE handler does.
void AskToClose(QWidget* widget, QCloseEvent* event) {
  event->ignore();
  HWND hwnd = HandleOfWidget(widget);
  if (!IsWindow(hwnd)) return;
  DispatchScope scope;
  SendMessage(hwnd, WM_CLOSE, 0, 0);
}

QColor DialogBackground() { return g_background; }
QColor DialogText() { return g_text; }

// Offscreen there is no window manager to grant an activation request, so the active window is set
// directly.
void ActivateTopLevel(QWidget* widget) {
  if (IsOffscreen()) QApplication::setActiveWindow(widget);
  else widget->activateWindow();
}

std::string DialogBox::Text() const { return widget_ ? S(widget_->windowTitle()) : std::string(); }

void DialogBox::SetText(const std::string& text) {
  if (widget_) widget_->setWindowTitle(Q(text));
}

std::string DialogBox::DumpState() const { return modal ? "modal" : ""; }

// The message that asks for a control's colours, by its class.
UINT ColourMessageOf(Wnd& w) {
  // A result of 0 means the class is not asked for colours, and callers skip it. A read-only edit,
  // and a button that is neither push nor default, ask as static text does.
  const std::string& c = w.WindowClass();
  if (c == "Edit") return w.Has("readonly") ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  if (c == "ListBox") return WM_CTLCOLORLISTBOX;
  if (c == "Button") return w.Has("push") || w.Has("default") ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
  if (c == "Static") return WM_CTLCOLORSTATIC;
  return 0;
}

// Applies what the handler set and leaves the other colours of the palette alone; a null
// background means no usable brush. The recorded text reads like "background=#ff0000
// text=#0000ff".
void Paint(Wnd& w, const QColor* background, const HDC__& dc) {
  QWidget* widget = w.Widget();
  QPalette palette = widget->palette();
  std::string painted;
  if (background) painted = "background=" + S(background->name());
  if (dc.text_set) painted += (painted.empty() ? "text=" : " text=") + S(ColourOf(dc.text).name());
  w.painted = painted;
  if (background) {
    // Widgets differ in the role they fill their background from, so the three get the same
    // colour.
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, *background);
    widget->setAutoFillBackground(true);
  }
  if (dc.text_set)
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, ColourOf(dc.text));
  widget->setPalette(palette);
}

bool IsBrush(HBRUSH brush) { return Brushes().count(brush) != 0; }

// The value may be any number a procedure answered, so membership in the set is tested before the
// pointer is followed. A hollow brush counts as no colour, and the control keeps its background.
bool BrushColour(HBRUSH brush, QColor& out) {
  if (!Brushes().count(brush) || brush->hollow) return false;
  out = ColourOf(brush->colour);
  return true;
}

// The control's colours as its parent answers the control's colour message.
void AskColours(HWND parent, Wnd& w, UINT msg) {
  // This context lives on the stack for one message: the handler's SetTextColor writes into it and
  // its answer names the brush. A handler must not keep the pointer afterwards.
  HDC__ dc;
  const LentDc lent(&dc);
  const LRESULT answer = SendMessage(parent, msg, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(w.hwnd()));
  QColor background;
  const bool brush = BrushColour(reinterpret_cast<HBRUSH>(answer), background);
  // The handler may have destroyed the control it was asked about.
  if (!IsWindow(w.hwnd()) || !w.Widget()) return;
  if (brush || dc.text_set) Paint(w, brush ? &background : nullptr, dc);
}

void ApplyControlColours(HWND dialog) {
  Wnd* box = WndOf(dialog);
  if (!box || !box->Widget()) return;
  AskColours(dialog, *box, WM_CTLCOLORDLG);
  // Works on a copy, because a colour handler may create or destroy controls and change the
  // dialog's own list during the loop.
  const std::vector<HWND> children = box->Children();
  for (HWND child : children)
    if (Wnd* c = WndOf(child); c && IsWindow(dialog))
      if (const UINT msg = ColourMessageOf(*c)) AskColours(dialog, *c, msg);
}

void ApplyControlColour(HWND parent, HWND control) {
  Wnd* c = WndOf(control);
  if (!c || !c->Widget() || !IsWindow(parent)) return;
  if (const UINT msg = ColourMessageOf(*c)) AskColours(parent, *c, msg);
}

void DialogBox::StandAboveOwner() {
  if (!widget_ || !TopLevel()) return;
  // A modal dialog that is up covers every other window and takes their
  // input: a dialog shown meanwhile (a print's progress) belongs to it.
  QWidget* above = QApplication::activeModalWidget();
  // With no other modal dialog up, the window of the dialog's owner is used instead.
  if (!above || above == widget_) {
    Wnd* owner = WndOf(Parent());
    above = owner && owner->Widget() ? owner->Widget()->window() : nullptr;
  }
  if (above == widget_) above = nullptr;
  // Forces the native window into being; before that windowHandle() is null and no transient
  // parent could be set.
  widget_->winId();
  if (QWindow* window = widget_->windowHandle()) window->setTransientParent(above ? above->windowHandle() : nullptr);
}

void DialogBox::Shown() {
  if (shown_once || !widget_) return;
  // Set before any message goes out, so that a show caused by a handler does not run this a second
  // time.
  shown_once = true;
  ApplyControlColours(hwnd());
  ActivateTopLevel(widget_);
  // A focus requested earlier wins over the first tab stop, which is used when WM_INITDIALOG
  // answered non-zero. With neither, the focus is left alone.
  HWND target = pending_focus ? pending_focus : focus_first ? FirstTabStopIn(*this) : nullptr;
  pending_focus = nullptr;
  if (IsWindow(target)) SetFocus(target);
}

void DialogBox::EndLoop() {
  // Marked even when no loop runs yet: a dialog ended inside WM_INITDIALOG has none, and
  // RunDialogFrom reads this flag to skip showing it.
  ended = true;
  if (loop) loop->quit();
}

bool DialogBox::Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& out) {
  if (proc) {
    DispatchScope scope;
    const INT_PTR handled = proc(hwnd(), msg, wparam, lparam);
    if (handled) {
      // For WM_INITDIALOG and the colour messages the answer itself matters (the focus choice, or
      // a brush handle that AskColours casts back), so it passes through. Other handled messages
      // answer TRUE.
      out = (msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC)) ? handled : TRUE;
      return true;
    }
    if (msg == WM_INITDIALOG) {
      out = FALSE;  // the procedure set the focus itself
      return true;
    }
  }
  switch (msg) {
    case WM_INITDIALOG:
      out = TRUE;
      return true;
    case WM_CLOSE: {
      // Closing becomes a click on Cancel, and the command's handler decides what happens. A
      // disabled Cancel button makes the close box do nothing; without such a button the command
      // is still sent.
      HWND cancel = GetDlgItem(hwnd(), IDCANCEL);
      if (!cancel || IsWindowEnabled(cancel))
        SendMessage(hwnd(), WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      out = 0;
      return true;
    }
    case DM_GETDEFID:
      out = MAKELPARAM(default_id, DC_HASDEFID);
      return true;
    case WM_HELP:
      // F1 in the dialog: the framework's help command.
      SendMessage(hwnd(), WM_COMMAND, MAKEWPARAM(kHelpCommand, 0), 0);
      out = TRUE;
      return true;
    case DM_SETDEFID:
      default_id = static_cast<int>(wparam);
      out = TRUE;
      return true;
    default:
      return false;
  }
}

HWND MakeDialog(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param,
                const CreationHook& hook) {
  const res::ResourceFile* file = ModuleResources(module);
  if (!file) return nullptr;
  auto found = file->dialogs.find(template_id);
  if (found == file->dialogs.end()) return nullptr;
  return MakeDialogFrom(found->second, owner, proc, param, hook);
}

// The pointer refers into the module's resource data and is borrowed, not owned.
const res::DialogTemplate* FindTemplate(HINSTANCE module, int template_id) {
  const res::ResourceFile* file = ModuleResources(module);
  if (!file) return nullptr;
  auto found = file->dialogs.find(template_id);
  return found == file->dialogs.end() ? nullptr : &found->second;
}

// Position and size are rounded separately, so neighbours may overlap by a pixel. At size 8, x 1
// and width 1 become 2 and 2, ending at 4, while a neighbour at x 2 starts at 3.
QRect PixelsOf(const res::DialogTemplate& t, int x, int y, int cx, int cy) {
  const Units units = UnitsOf(t);
  return QRect(units.X(x), units.Y(y), units.X(cx), units.Y(cy));
}

// Returns the dialog still hidden, for the caller to show. The result is null when a control's
// class is unknown, or when the hook or the WM_INITDIALOG handler destroyed the window.
HWND MakeDialogFrom(const res::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, const CreationHook& hook) {
  EnsureApplication();
  UseDialogKeyboard();
  const Units units = UnitsOf(t);
  DispatchScope scope;
  // A child dialog (a property page, a form view) sits inside its parent.
  Wnd* parent = WndOf(owner);
  // A "child" template without a live parent widget falls back to a top-level dialog.
  const bool child = t.Has("child") && parent && parent->Widget();

  auto box_object = std::make_unique<DialogBox>();
  DialogBox* box = box_object.get();
  box->proc = proc;
  box->template_id = t.id;
  box->SetFlags(t.flags);
  QWidget* widget = child ? new QWidget(parent->Widget()) : new DialogWidget(FrameFlagsOf(t));
  if (child) widget->hide();
  else KeepMnemonicsInDialog(widget);
  widget->setWindowTitle(Q(t.caption));
  QFont font = QApplication::font();
  font.setPointSize(std::max(t.font_size, 6));
  widget->setFont(font);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, g_background);
  palette.setColor(QPalette::WindowText, g_text);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
  // At size 8, a template of 200 by 100 units becomes 300 by 163 pixels.
  if (!child && !t.Has("sizable")) widget->setFixedSize(units.X(t.cx), units.Y(t.cy));
  else widget->resize(units.X(t.cx), units.Y(t.cy));
  // A top-level dialog's template position counts from its owner's client
  // area, or from the screen's corner without one; a centred template
  // ("center") sits on the middle of its owner, or of the screen.
  QPoint origin;
  // For a child the origin stays at zero, since its move already counts from the parent widget.
  if (Wnd* o = WndOf(owner); o && o->Widget() && !child) origin = o->Widget()->mapToGlobal(QPoint(0, 0));
  widget->move(origin.x() + units.X(t.x), origin.y() + units.Y(t.y));
  // The handle must exist before the controls, which attach to it as their parent. A child dialog
  // carries its template's id, a top-level one 0.
  box->Attach(widget, owner, child ? t.id : 0, !child);
  HWND hwnd = box->hwnd();
  Keep(std::move(box_object));
  if (!child && t.Has("center")) CenterWindow(hwnd, owner);

  for (const res::ControlTemplate& c : t.controls) {
    std::unique_ptr<Wnd> control = MakeControl(c);
    if (!control) control = MakeClassWindow(c.window_class);
    if (!control) {
      // A template that names a class nobody registered makes no dialog.
      DestroyWindow(hwnd);
      return nullptr;
    }
    Wnd* raw = control.get();
    // The order matters: placing makes the widget that Attach ties to the handle, and the style is
    // given once that handle exists.
    PlaceControl(*raw, widget, QRect(units.X(c.x), units.Y(c.y), units.X(c.cx), units.Y(c.cy)));
    raw->Attach(raw->Widget(), hwnd, c.id, false);
    GiveCoreControlItsStyle(*raw);
    if (c.kind == "default") box->default_id = c.id;
    Keep(std::move(control));
  }
  if (hook) hook(hwnd);
  if (!IsWindow(hwnd)) return nullptr;
  HWND first = FirstTabStopIn(*box);
  const LRESULT focus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  if (!IsWindow(hwnd)) return nullptr;
  // Only remembered here; Shown acts on it when the dialog first appears.
  box->focus_first = focus != 0;
  return hwnd;
}

INT_PTR RunDialogBox(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param,
                     const CreationHook& hook) {
  const res::DialogTemplate* t = FindTemplate(module, template_id);
  return t ? RunDialogFrom(*t, owner, proc, param, hook) : -1;
}

INT_PTR RunDialogFrom(const res::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, const CreationHook& hook) {
  const int template_id = t.id;
  DispatchScope scope;  // nothing is freed under a caller that waits
  // An owner that was already disabled is left so at the end, which keeps nested modal dialogs
  // from enabling a window that an outer one blocked.
  const bool disable_owner = IsWindow(owner) && IsWindowEnabled(owner);
  if (disable_owner) EnableWindow(owner, FALSE);
  HWND hwnd = MakeDialogFrom(t, owner, proc, param, [&](HWND dialog) {
    // Set before WM_INITDIALOG, so that EndDialog called from that handler already counts as
    // ending a modal dialog.
    if (auto* box = dynamic_cast<DialogBox*>(WndOf(dialog))) box->modal = true;
    if (hook) hook(dialog);
  });
  auto* box = dynamic_cast<DialogBox*>(WndOf(hwnd));
  INT_PTR result = -1;
  if (box) {
    QEventLoop loop;
    if (!box->ended) {
      box->loop = &loop;
      box->Widget()->setWindowModality(Qt::ApplicationModal);
      ShowWindow(hwnd, SW_SHOW);
      DialogRequest request;
      request.dialog = hwnd;
      request.template_id = template_id;
      request.caption = box->Text();
      // The callbacks hold the handle and look the box up on each call, because the dialog may be
      // gone by then.
      request.open = [hwnd] {
        auto* b = dynamic_cast<DialogBox*>(WndOf(hwnd));
        return b && !b->ended;
      };
      // Cancel is sent first to let the dialog's own handling run; if that does not end it, it is
      // ended with IDCANCEL regardless.
      request.close = [hwnd] {
        if (IsWindow(hwnd)) SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        if (auto* b = dynamic_cast<DialogBox*>(WndOf(hwnd)); b && !b->ended) EndDialog(hwnd, IDCANCEL);
      };
      // Queued, so the responder hears of the dialog once events are being processed, and is
      // skipped if the dialog has ended by then.
      QMetaObject::invokeMethod(
          box->Widget(),
          [request] {
            if (request.open()) CurrentResponder().DialogShown(request);
          },
          Qt::QueuedConnection);
      // Showing can run handlers that end the dialog. A quit before exec has no effect, so
      // entering the loop then would wait with nothing left to stop it.
      if (!box->ended) loop.exec();
    }
    if (auto* still = dynamic_cast<DialogBox*>(WndOf(hwnd))) {
      // The loop is a local of this function, so the pointer is cleared before destruction sends
      // further messages.
      still->loop = nullptr;
      result = still->result;
      DestroyWindow(hwnd);
    } else {
      result = box->result;  // destroyed in the loop; freed only after this scope
    }
  }
  if (disable_owner && IsWindow(owner)) EnableWindow(owner, TRUE);
  return result;
}

}  // namespace dlg

INT_PTR DialogBoxParam(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param) {
  return dlg::RunDialogBox(module, template_id, owner, proc, param, {});
}

HWND CreateDialogParam(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param) {
  HWND hwnd = dlg::MakeDialog(module, template_id, owner, proc, param, {});
  auto* box = dynamic_cast<dlg::DialogBox*>(dlg::WndOf(hwnd));
  if (box && !box->Has("hidden") && !box->ended) ShowWindow(hwnd, SW_SHOW);
  return hwnd;
}

// Stores the result and hides the dialog but does not destroy it. For a modal one RunDialogFrom
// does so after its loop; a modeless one keeps its handle until its owner destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
  if (OffWindowThread()) {  // a worker ends its dialog on the dialog's thread
    BOOL ended = FALSE;
    RunOnWindowThread([&] { ended = EndDialog(dialog, result); });
    return ended;
  }
  auto* box = dynamic_cast<dlg::DialogBox*>(dlg::WndOf(dialog));
  if (!box) return FALSE;
  box->result = result;
  if (box->Widget()) box->Widget()->hide();
  if (box->modal) box->EndLoop();
  return TRUE;
}

// The flag records that a colour was given, even one equal to the default; AskColours depends on
// it. A context that is not live answers 0, which is also the value of black.
COLORREF SetTextColor(HDC dc, COLORREF colour) {
  if (!dlg::IsLiveDc(dc)) return 0;
  const COLORREF before = dc->text;
  dc->text = colour;
  dc->text_set = true;
  return before;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
  if (!dlg::IsLiveDc(dc)) return 0;
  const COLORREF before = dc->background;
  dc->background = colour;
  dc->background_set = true;
  return before;
}

int SetBkMode(HDC dc, int mode) {
  if (!dlg::IsLiveDc(dc) || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int before = dc->mode;
  dc->mode = mode;
  return before;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!dlg::WndOf(hwnd)) return FALSE;
  if (dlg::InvalidateIconicFrame(hwnd)) return TRUE;
  // A window that paints itself repaints the area; a dialog asks again for
  // its controls' colours.
  if (dlg::Surface* surface = dlg::SurfaceOf(hwnd)) {
    // A null rectangle means the whole surface. Right and bottom lie outside, so 10, 10, 30, 20
    // covers 20 by 10 pixels; an empty area repaints nothing yet still succeeds.
    const QRect area = rect ? dlg::RectOf(*rect) : surface->rect();
    if (!area.isEmpty()) surface->Invalidate(QRegion(area & surface->rect()), erase != FALSE);
    return TRUE;
  }
  dlg::ApplyControlColours(hwnd);
  return TRUE;
}

// MakeDialogFrom reads these colours at creation, so dialogs that already exist keep their
// palette.
void SetDialogBkColor(COLORREF background, COLORREF text) {
  dlg::g_background = dlg::ColourOf(background);
  dlg::g_text = dlg::ColourOf(text);
}

HBRUSH CreateSolidBrush(COLORREF colour) {
  // The mask keeps the three colour bytes and drops the top one.
  auto* brush = new HBRUSH__{colour & 0xFFFFFF};
  dlg::Brushes().insert(brush);
  return brush;
}

BOOL DeleteObject(HBRUSH brush) {
  // An unknown or already deleted handle is refused without being followed. Stock brushes report
  // success but stay alive, since they are shared.
  if (!dlg::Brushes().count(brush)) return FALSE;
  if (brush->stock) return TRUE;
  dlg::Brushes().erase(brush);
  delete brush;
  return TRUE;
}

}  // namespace zt::ui
