// The toolkit's input as window messages: every key, mouse and focus event of
// an attached widget goes down its window's chain before the widget may see
// it; a procedure that keeps a message keeps the event from the widget.
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QStyleFactory>
#include <QVariant>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/com/ansi.h"
#include "platform/ui/mouse.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// AttachWidget stamps both properties on a widget and its parts: the window's handle, and the
// widget that carries that window. The filter finds the window of an event through them.
constexpr char kHandleProperty[] = "zt_hwnd";
constexpr char kRootProperty[] = "zt_root";

// The messages now being sent for real input, innermost last. The entries point at locals of the
// sending methods, so each must be popped before its method returns.
std::vector<InputInFlight*>& InFlight() {
  static std::vector<InputInFlight*> stack;
  return stack;
}

class FlightGuard {
 public:
  explicit FlightGuard(InputInFlight* input) { InFlight().push_back(input); }
  ~FlightGuard() { InFlight().pop_back(); }
};

std::vector<KeyRouter>& Routers() {
  static std::vector<KeyRouter> routers;
  return routers;
}
std::vector<InputPreview>& Previews() {
  static std::vector<InputPreview> previews;
  return previews;
}

// Whether a dialect's preview ate the message (the window may be gone then).
bool Previewed(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // A copy is walked because a preview may call AddInputPreview, and growing the list would
  // invalidate the iteration.
  const std::vector<InputPreview> previews = Previews();
  for (InputPreview preview : previews)
    if (preview(hwnd, msg, wparam, lparam) || !IsWindow(hwnd)) return true;
  return false;
}
// While this is above zero the filter lets every event through, so a key put in by Key is not
// turned into messages again.
int g_replaying = 0;
HWND g_capture = nullptr;
int g_depth = 0;
std::vector<std::function<void()>>& IdleActions() {
  static std::vector<std::function<void()>> actions;
  return actions;
}

// Shift is 1, Ctrl 2 and Alt 4, added together: Ctrl+Shift gives 3. ModifiersOfShift is the way
// back.
int ShiftOf(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= 1;
  if (modifiers & Qt::ControlModifier) shift |= 2;
  if (modifiers & Qt::AltModifier) shift |= 4;
  return shift;
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM keys = 0;
  if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
  if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
  if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
  if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
  const bool right = button == Qt::RightButton;
  const bool middle = button == Qt::MiddleButton;
  switch (type) {
    case QEvent::MouseButtonPress:
      return right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    case QEvent::MouseButtonRelease:
      return right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : WM_LBUTTONUP;
    case QEvent::MouseButtonDblClick:
      return right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    default:
      return WM_MOUSEMOVE;
  }
}

// The character a key types, as the code page's code; 0 for none.
int CharacterOf(const QKeyEvent* key) {
  const QString text = key->text();
  if (text.size() != 1) return 0;
  const char16_t c = text.at(0).unicode();
  if (c == 0x09) return 0;  // Tab moves the focus; it types nothing
  if (c >= 0x80 && c < 0xA0) return 0;  // the code page's undefined bytes stand for these
  const char code = zt::com::WideCharToAnsi(c);
  if (code == '?' && c != u'?') return 0;  // not in the code page
  // Going through unsigned char keeps codes above 0x7F positive where char is signed: 0xE9 comes
  // out as 233, not -23.
  return static_cast<unsigned char>(code);
}

QString TextOfCharacter(int code) {
  const char16_t c = zt::com::AnsiCharToWide(static_cast<unsigned char>(code & 0xFF));
  // The bytes the code page leaves undefined type nothing.
  if (c >= 0x80 && c < 0xA0) return QString();
  return QString(QChar(c));
}

class InputFilter : public QObject {
 public:
  // Returning true keeps the event from the widget. Focus and size changes are only reported, so
  // they return false whatever the window's procedures did.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (g_replaying) return false;
    switch (event->type()) {
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
        return Key(watched, static_cast<QKeyEvent*>(event));
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
        return Mouse(watched, static_cast<QMouseEvent*>(event));
      case QEvent::Wheel:
        return Wheel(watched, static_cast<QWheelEvent*>(event));
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        Focus(watched, event->type() == QEvent::FocusIn);
        return false;
      case QEvent::Resize:
        Sized(watched);
        return false;
      default:
        return false;
    }
  }

 private:
  // A propagated event (the child ignored it) already went down the child's
  // chain; its ancestors must not raise it a second time.
  bool Propagated(QObject* watched, const QEvent* event, quint64 stamp) {
    // A nonzero stamp matches even when the event object differs; with stamp 0, as Key passes it,
    // the same object is required. The remembered receiver stays the first child on a match, so
    // for a child in a panel in a form both the panel and the form are recognised as its
    // ancestors.
    const bool again = event->type() == last_type_ && stamp == last_stamp_ && (stamp != 0 || event == last_event_) &&
                       last_receiver_ && watched != last_receiver_ && watched->isWidgetType() &&
                       static_cast<QWidget*>(watched)->isAncestorOf(last_receiver_);
    if (!again) {
      last_event_ = event;
      last_type_ = event->type();
      last_stamp_ = stamp;
      last_receiver_ = watched->isWidgetType() ? static_cast<QWidget*>(watched) : nullptr;
    }
    return again;
  }

  // Sends one key event as messages, in a fixed order: previews, then key routers, then
  // WM_KEYDOWN, then WM_CHAR if the key types a character. Each step can end the work by taking
  // the key, and each may destroy the window, hence the repeated IsWindow checks.
  bool Key(QObject* watched, QKeyEvent* key) {
    HWND hwnd = HandleOfWidget(watched);
    if (!IsWindow(hwnd) || Propagated(watched, key, 0)) return false;
    // Holds back WhenIdle actions until this event is handled. It is declared before the flight
    // guards, so it is destroyed after them and the actions run with this input already off the
    // stack.
    DispatchScope scope;
    // The keypad is asked first because its plus and minus share Qt's key codes with the main
    // keyboard: keypad plus becomes VK_ADD, the other VK_OEM_PLUS.
    const int vk = VirtualKeyOfKeypad(key->key(), key->modifiers()).value_or(VirtualKeyOf(key->key()));
    const int shift = ShiftOf(key->modifiers());
    if (key->type() == QEvent::KeyRelease) {
      if (!vk) return false;
      if (Previewed(hwnd, WM_KEYUP, vk, 1)) return true;
      InputInFlight up{hwnd, WM_KEYUP};
      up.shift = shift;
      FlightGuard guard(&up);
      SendMessage(hwnd, WM_KEYUP, vk, 1);
      // The widget sees the release only if the message came back with both reached and to_widget
      // set.
      return !up.reached || !up.to_widget;
    }
    if (vk && Previewed(hwnd, WM_KEYDOWN, vk, 1)) return true;
    if (vk)
      for (KeyRouter router : Routers())
        if (router(hwnd, vk, shift)) return true;
    // A router can close the window without claiming the key; nothing is left to receive it then.
    if (!IsWindow(hwnd)) return true;
    bool key_passes = true;
    if (vk) {
      InputInFlight down{hwnd, WM_KEYDOWN};
      down.shift = shift;
      {
        // The inner block takes this entry off the stack before WM_CHAR is sent, so CurrentInput
        // never finds a finished WM_KEYDOWN underneath.
        FlightGuard guard(&down);
        SendMessage(hwnd, WM_KEYDOWN, vk, 1);
      }
      if (!down.reached || !IsWindow(hwnd)) return true;
      key_passes = down.to_widget;
    }
    const int character = CharacterOf(key);
    // The outcome of WM_KEYDOWN decides only for keys that type nothing, such as the arrows. For a
    // character the outcome of WM_CHAR below decides.
    if (!character) return !key_passes;
    if (Previewed(hwnd, WM_CHAR, character, 1)) return true;
    InputInFlight typed{hwnd, WM_CHAR};
    typed.key_ascii = character;
    {
      FlightGuard guard(&typed);
      SendMessage(hwnd, WM_CHAR, character, 1);
    }
    // A handler that sets key_ascii to 0 cancels the character. An unchanged code falls through to
    // the end, and the widget handles the original event itself.
    if (!typed.reached || !IsWindow(hwnd) || !typed.to_widget || typed.key_ascii == 0) return true;
    if (typed.key_ascii != character) {
      // KeyPress changed the key: the widget types the new character instead.
      const QString text = TextOfCharacter(typed.key_ascii);
      if (text.isEmpty()) return true;
      // With "a" (97) changed to 65, the widget gets Qt::Key_A with the text "A". The original
      // event is then swallowed, so only the new character is typed.
      QKeyEvent replacement(QEvent::KeyPress, typed.key_ascii < 0x80 ? QtKeyOf(typed.key_ascii) : Qt::Key_unknown,
                            key->modifiers() & ~Qt::ShiftModifier, text);
      // Without the counter the filter would catch the replacement too and send it down the chain
      // as a second WM_KEYDOWN and WM_CHAR.
      ++g_replaying;
      QCoreApplication::sendEvent(watched, &replacement);
      --g_replaying;
      return true;
    }
    return false;
  }

  bool Mouse(QObject* watched, QMouseEvent* mouse) {
    HWND hwnd = HandleOfWidget(watched);
    if (!IsWindow(hwnd) || !watched->isWidgetType()) return false;
    if (Propagated(watched, mouse, mouse->timestamp())) return false;
    QWidget* widget = static_cast<QWidget*>(watched);
    QWidget* root = qobject_cast<QWidget*>(watched->property(kRootProperty).value<QObject*>());
    QPoint at = mouse->position().toPoint();
    // The message speaks in the coordinates of the window's own widget, not of the part that was
    // hit: (10, 5) in a viewport placed at (2, 2) becomes (12, 7).
    if (root && root != widget && root->isAncestorOf(widget)) at = widget->mapTo(root, at);
    DispatchScope scope;
    const UINT msg = MouseMessage(mouse->type(), mouse->button());
    // On a release Qt's buttons() no longer holds the button let go; adding button() keeps it, so
    // WM_LBUTTONUP still carries MK_LBUTTON.
    const WPARAM keys = MouseKeys(mouse->buttons() | mouse->button(), mouse->modifiers());
    // The capture comes before the previews, so a diverted event is previewed for the holder's
    // window and not for the one under the pointer.
    if (Captured(hwnd, msg, keys, mouse->globalPosition().toPoint())) return true;
    if (Previewed(hwnd, msg, keys, MAKELPARAM(at.x(), at.y()))) return true;
    InputInFlight input{hwnd, msg};
    FlightGuard guard(&input);
    SendMessage(hwnd, msg, keys, MAKELPARAM(at.x(), at.y()));
    return !input.reached || !input.to_widget;
  }

  // Moves and releases go to the window holding the capture instead, in
  // its client coordinates; the widget under the pointer gets nothing.
  bool Captured(HWND hwnd, UINT msg, WPARAM keys, const QPoint& global) {
    HWND holder = GetCapture();
    if (!holder || holder == hwnd) return false;
    // Presses and double clicks are not diverted; they still go to the window under the pointer.
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONUP && msg != WM_RBUTTONUP && msg != WM_MBUTTONUP) return false;
    QWidget* widget = WidgetOfHandle(holder);
    if (!widget) return false;
    // The pointer is over another widget, so only the screen position can be converted. The result
    // may lie outside the holder: with its corner at (100, 100), a pointer at (90, 130) gives
    // (-10, 30).
    const QPoint at = widget->mapFromGlobal(global);
    if (Previewed(holder, msg, keys, MAKELPARAM(at.x(), at.y()))) return true;
    InputInFlight input{holder, msg};
    FlightGuard guard(&input);
    SendMessage(holder, msg, keys, MAKELPARAM(at.x(), at.y()));
    return true;
  }

  bool Wheel(QObject* watched, QWheelEvent* wheel) {
    HWND hwnd = HandleOfWidget(watched);
    if (!IsWindow(hwnd) || !watched->isWidgetType()) return false;
    if (Propagated(watched, wheel, wheel->timestamp())) return false;
    const int delta = wheel->angleDelta().y();
    // A purely sideways turn has no vertical delta and is left to the widget without a message.
    if (delta == 0) return false;
    DispatchScope scope;
    const WPARAM keys = MouseKeys(wheel->buttons(), wheel->modifiers());
    // The cast to 16 bits stops a negative delta from spreading its sign over the higher bits:
    // -120 becomes 0xFF88 in the high word, and the low word stays free for the key state.
    const WPARAM wparam = (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16) | keys;
    const QPoint global = wheel->globalPosition().toPoint();
    // Unlike the other mouse messages, the wheel carries screen coordinates, so nothing is mapped
    // to the root widget.
    const LPARAM lparam = MAKELPARAM(global.x(), global.y());
    if (Previewed(hwnd, WM_MOUSEWHEEL, wparam, lparam)) return true;
    InputInFlight input{hwnd, WM_MOUSEWHEEL};
    FlightGuard guard(&input);
    SendMessage(hwnd, WM_MOUSEWHEEL, wparam, lparam);
    return !input.reached || !input.to_widget;
  }

  void Focus(QObject* watched, bool in) {
    HWND hwnd = HandleOfWidget(watched);
    if (!IsWindow(hwnd)) return;
    // Only the widget that carries the handle itself (or the part it hands
    // its focus to): a part moving the focus to its own widget is no focus
    // change of the control.
    auto* root = qobject_cast<QWidget*>(watched->property(kRootProperty).value<QObject*>());
    if (root != watched && (!root || root->focusProxy() != watched)) return;
    DispatchScope scope;
    SendMessage(hwnd, in ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0);
  }

  // WM_SIZE (or the window-position messages) after the window's own
  // widget (not one of its parts) took its new size.
  void Sized(QObject* watched) {
    HWND hwnd = HandleOfWidget(watched);
    if (!IsWindow(hwnd) || watched->property(kRootProperty).value<QObject*>() != watched) return;
    ClientAreaChanged(hwnd);
  }

  // What Propagated remembers of the last event that was sent down a chain. The pointer is only
  // compared, never followed, since the event may be gone by then; last_receiver_ clears itself
  // when its widget is destroyed.
  const QEvent* last_event_ = nullptr;
  QEvent::Type last_type_ = QEvent::None;
  quint64 last_stamp_ = 0;
  QPointer<QWidget> last_receiver_;
};

// One filter serves all widgets, which Propagated needs to recognise an event at the child and
// again at its parent. It is never deleted, so widgets still alive at exit keep a valid filter.
InputFilter* TheFilter() {
  static InputFilter* filter = new InputFilter;
  return filter;
}

}  // namespace

// Does nothing if an application object already exists, so its style and font are then left as
// they are.
void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  // Without a display Qt could not start on its usual platform, so the offscreen one is chosen.
  // This must come before the QApplication is built, which reads the variable. An empty value
  // counts as unset, so setenv has to overwrite.
  if ((!platform || !*platform) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must be
  // static.
  static int argc = 1;
  static char name[] = "zentra";
  static char* argv[] = {name, nullptr};
  // Kept for the life of the process: windows may be touched from exit handlers.
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  // One style and one font everywhere, so text dumps and pictures come out
  // the same on every machine.
  QApplication::setStyle(QStyleFactory::create("Fusion"));
  QApplication::setFont(QFont("DejaVu Sans", 9));
}

bool IsOffscreen() { return QGuiApplication::platformName() == "offscreen"; }

namespace {
// Allocated once and never destroyed, so lookups still work during exit. The QPointer turns null
// when Qt deletes the widget, which does not remove the entry.
std::unordered_map<HWND, QPointer<QWidget>>& WidgetsOfHandles() {
  static auto* widgets = new std::unordered_map<HWND, QPointer<QWidget>>;
  return *widgets;
}
}  // namespace

// Gives null for a dead window, for one with no widget attached and for one whose widget was
// deleted; in the last case the stale entry is dropped on the way.
QWidget* WidgetOfHandle(HWND hwnd) {
  if (!IsWindow(hwnd)) return nullptr;
  auto& widgets = WidgetsOfHandles();
  auto it = widgets.find(hwnd);
  if (it == widgets.end()) return nullptr;
  if (!it->second) {
    widgets.erase(it);
    return nullptr;
  }
  return it->second;
}

void AttachWidget(QWidget* widget, HWND hwnd) {
  QWidget* root = widget;
  auto& widgets = WidgetsOfHandles();
  // Handles are never reused: entries of windows gone are dropped now and
  // then, as the table doubles.
  static size_t swept_at = 64;
  if (widgets.size() >= swept_at) {
    for (auto it = widgets.begin(); it != widgets.end();) it = it->second && IsWindow(it->first) ? std::next(it) : widgets.erase(it);
    // If 50 of 64 entries survive, the next sweep waits for 100; if 10 survive, it waits for 64
    // again. The cost of sweeping thus stays small per widget attached.
    swept_at = std::max<size_t>(64, widgets.size() * 2);
  }
  widgets[hwnd] = widget;
  std::vector<QWidget*> parts{widget};
  // Compound widgets take input in their parts (a combo box's edit, a
  // list's viewport); they belong to the same window.
  for (QWidget* child : widget->findChildren<QWidget*>()) parts.push_back(child);
  for (QWidget* part : parts) {
    // A child that already has a handle belongs to another window, such as a control attached
    // before its container, and keeps it. Children made after this call are not covered.
    if (part != root && part->property(kHandleProperty).isValid()) continue;
    part->setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(hwnd)));
    part->setProperty(kRootProperty, QVariant::fromValue<QObject*>(root));
    part->installEventFilter(TheFilter());
  }
}

// Null if the widget was never attached. The handle found may belong to a window already
// destroyed, so callers check it with IsWindow.
HWND HandleOfWidget(const QObject* object) {
  if (!object) return nullptr;
  const QVariant value = object->property(kHandleProperty);
  if (!value.isValid()) return nullptr;
  return reinterpret_cast<HWND>(value.toULongLong());
}

// Only the innermost entry counts, and only if window and message both match. A different message
// that a procedure sends while handling a key therefore gets null and is not taken for the user's
// input.
InputInFlight* CurrentInput(HWND hwnd, UINT msg) {
  auto& stack = InFlight();
  if (stack.empty()) return nullptr;
  InputInFlight* top = stack.back();
  return top->hwnd == hwnd && top->msg == msg ? top : nullptr;
}

// Puts an entry on the same stack as FlightGuard. The destructor pops whatever is on top, so
// scopes must end in the reverse order of their start, and the input must outlive its scope.
InputScope::InputScope(InputInFlight* input) { InFlight().push_back(input); }
InputScope::~InputScope() { InFlight().pop_back(); }

namespace {
// Each dialect's hook is asked once however often it is added.
template <typename Hook>
void AddOnce(std::vector<Hook>& hooks, Hook hook) {
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}
}  // namespace

// Returns the previous holder. An invalid handle, null included, leaves the capture where it was;
// only ReleaseCapture gives it up.
HWND SetCapture(HWND hwnd) {
  HWND before = GetCapture();
  if (IsWindow(hwnd)) g_capture = hwnd;
  return before;
}

BOOL ReleaseCapture() {
  g_capture = nullptr;
  return TRUE;
}

HWND GetCapture() {
  // Handles are never reused, so a capture outlives its window only as a
  // stale handle.
  if (g_capture && !IsWindow(g_capture)) g_capture = nullptr;
  return g_capture;
}

// Adds to the routers rather than replacing them. They are asked in the order they were added, and
// the first to return true takes the key.
void SetKeyRouter(KeyRouter router) { AddOnce(Routers(), router); }

void AddInputPreview(InputPreview preview) { AddOnce(Previews(), preview); }

DispatchScope::DispatchScope() { ++g_depth; }

// Only the outermost scope runs the waiting actions. The loop goes round again for whatever was
// queued meanwhile.
DispatchScope::~DispatchScope() {
  if (--g_depth > 0) return;
  while (!IdleActions().empty()) {
    // The list is moved out before it is run: an action may open a scope of its own and queue
    // more, which would otherwise grow the vector being walked. A moved-from vector has no
    // guaranteed content, hence the clear.
    auto actions = std::move(IdleActions());
    IdleActions().clear();
    for (auto& action : actions) action();
  }
}

// Outside any DispatchScope the action runs at once, before this returns, so callers must be ready
// for both cases.
void WhenIdle(std::function<void()> action) {
  if (g_depth == 0) {
    action();
    return;
  }
  IdleActions().push_back(std::move(action));
}

void SetWidgetColour(QWidget* widget, int role, long colour) {
  QPalette palette = widget->palette();
  palette.setColor(static_cast<QPalette::ColorRole>(role), QColor::fromRgb(ColourRgb(colour)));
  widget->setPalette(palette);
}

// Turns a colour number into Qt's order of red, green and blue: 0x0000FF becomes 0xFF0000. The
// mask matters where long has 64 bits: -2147483643 is cut to 0x80000005, whose top bit marks a
// system colour and whose low byte picks it, here the window's white.
unsigned ColourRgb(long colour) {
  const unsigned long value = static_cast<unsigned long>(colour) & 0xFFFFFFFFul;
  if (value & 0x80000000ul) {
    switch (value & 0xFF) {
      case 0x05: return 0xFFFFFF;  // window
      case 0x08: return 0x000000;  // window text
      case 0x0F: return 0xF0F0F0;  // button face
      case 0x11: return 0x6D6D6D;  // grey text
      case 0x12: return 0x000000;  // button text
      default: return 0xF0F0F0;
    }
  }
  // &H00BBGGRR to 0xRRGGBB.
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

namespace {
struct KeyPair {
  int qt;
  int vk;
};
// Searched in both directions, and the first match wins, so order matters where codes repeat:
// Return and Enter both give VK_RETURN, but VK_RETURN gives back Return, and VK_OEM_PLUS gives
// back Plus rather than Equal.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},         {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},       {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},       {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},     {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},   {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, VK_SCROLL}, {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Equal, VK_OEM_PLUS}, {Qt::Key_Minus, VK_OEM_MINUS},  {Qt::Key_Underscore, VK_OEM_MINUS},
};
}  // namespace

Qt::KeyboardModifiers ModifiersOfShift(int shift) {
  Qt::KeyboardModifiers modifiers;
  if (shift & 1) modifiers |= Qt::ShiftModifier;
  if (shift & 2) modifiers |= Qt::ControlModifier;
  if (shift & 4) modifiers |= Qt::AltModifier;
  return modifiers;
}

// Letters, digits and function keys are computed by offset: F3 is 0x70 + 2 = 0x72. The result 0
// means no code; Key then sends no WM_KEYDOWN or WM_KEYUP, though the character may still go out
// as WM_CHAR.
int VirtualKeyOf(int qt_key) {
  if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) return 'A' + (qt_key - Qt::Key_A);
  if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) return '0' + (qt_key - Qt::Key_0);
  if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24) return VK_F1 + (qt_key - Qt::Key_F1);
  for (const KeyPair& pair : kKeys)
    if (pair.qt == qt_key) return pair.vk;
  return 0;
}

// Only plus and minus have codes of their own here. For other keypad keys the empty result sends
// the caller on to VirtualKeyOf, so a keypad 5 counts as the digit.
std::optional<int> VirtualKeyOfKeypad(int qt_key, Qt::KeyboardModifiers modifiers) {
  if (!(modifiers & Qt::KeypadModifier)) return std::nullopt;
  if (qt_key == Qt::Key_Plus) return VK_ADD;
  if (qt_key == Qt::Key_Minus) return VK_SUBTRACT;
  return std::nullopt;
}

int QtKeyOf(int vk) {
  if (vk == VK_ADD) return Qt::Key_Plus;
  if (vk == VK_SUBTRACT) return Qt::Key_Minus;
  if (vk >= VK_F1 && vk <= VK_F1 + 23) return Qt::Key_F1 + (vk - VK_F1);
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  for (const KeyPair& pair : kKeys)
    if (pair.vk == vk) return pair.qt;
  // This range must come last, because it overlaps codes handled above: 0x25 is VK_LEFT and would
  // otherwise come back as "%".
  if (vk > 0x20 && vk < 0x7F) return vk;  // punctuation keys are their character
  return Qt::Key_unknown;
}

}  // namespace zt::ui
