// The toolkit side of the core, shared by the runtime's own files only: the
// application, the link from widgets to window handles, the translation of
// the toolkit's input into window messages, and clean-up that waits until no
// handler of ours is on the stack.
#ifndef ZT_PLATFORM_UI_QT_INTERNAL_H
#define ZT_PLATFORM_UI_QT_INTERNAL_H
#pragma GCC visibility push(default)

#include <optional>
#include <QString>
#include <functional>
#include <string>

#include "platform/ui/window.h"

class QObject;
class QScrollBar;
class QTreeWidgetItem;
class QWidget;

namespace zt::ui {

// Starts the application when none runs (offscreen when no platform is named
// and no display is there).
void EnsureApplication();
bool IsOffscreen();

// Ties a widget (and, for compound widgets, its parts) to a handle: the
// widget's input passes through the handle's chain from then on.
void AttachWidget(QWidget* widget, HWND hwnd);
// The handle a widget or one of its parts belongs to; null when none.
HWND HandleOfWidget(const QObject* object);
// The widget tied to a live handle; null when none.
QWidget* WidgetOfHandle(HWND hwnd);

// The input message now travelling down a chain from the toolkit. The
// bottom of the chain marks it reached; a procedure that returns without
// passing it on leaves it unreached, and the toolkit's event is dropped.
struct InputInFlight {
  HWND hwnd = nullptr;
  UINT msg = 0;
  bool reached = false;    // the window's own target got it
  bool to_widget = true;   // the target lets the widget have it
  int key_ascii = 0;       // WM_CHAR: the character after KeyPress
  int shift = 0;           // keys: the Shift argument of the key events
};
// The message in flight for exactly this window and message, else null.
InputInFlight* CurrentInput(HWND hwnd, UINT msg);
// Puts a message in flight for its lifetime (toolkit input that a control
// turns into a message itself, such as its scroll bar's steps).
class InputScope {
 public:
  explicit InputScope(InputInFlight* input);
  ~InputScope();
  InputScope(const InputScope&) = delete;
  InputScope& operator=(const InputScope&) = delete;
};

// The user's steps on a control's scroll bar (lines, pages, the ends) go
// down the chain of the window the bar (or owner) belongs to as WM_VSCROLL or
// WM_HSCROLL with their SB code first; one a procedure keeps does not move
// the bar. StepScrollBar is a window's own answer to such a message.
void RouteScrollBarSteps(QScrollBar* bar, const QObject* owner = nullptr);
void StepScrollBar(QScrollBar* bar, unsigned code, int position);

// A window whose widget is marked so hears of its new size as
// WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED, whose default processing
// sends WM_SIZE, instead of a bare WM_SIZE.
void UseWindowPosMessages(QWidget* widget);
bool UsesWindowPosMessages(const QWidget* widget);
// WM_SIZE with the window's client area and how its widget shows.
void SendClientSize(HWND hwnd);
// The window's size or client area changed: the window-position messages
// to a window marked so, WM_SIZE to any other.
void ClientAreaChanged(HWND hwnd);
// A scroll bar of the window itself (a child of its widget, along its right
// or bottom edge): while shown, the client area is what it leaves.
void MarkWindowBar(QWidget* bar);

// A dialect routes Enter and Esc before a window sees them; true consumes
// the key. Each dialect adds its router once; they are asked in turn.
using KeyRouter = bool (*)(HWND hwnd, int vk, int shift);
void SetKeyRouter(KeyRouter router);

// A dialect may look at each key and mouse message of the toolkit's input
// before anything else handles it (before the key routers and the window's
// chain); true eats the input. Each dialect adds its preview once.
using InputPreview = bool (*)(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
void AddInputPreview(InputPreview preview);

// Counts our handlers on the stack; deferred clean-up runs only at zero.
class DispatchScope {
 public:
  DispatchScope();
  ~DispatchScope();
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
};
// Runs the action once no handler of ours is on the stack (now, if none is).
void WhenIdle(std::function<void()> action);

// The program's print dialog (the responder's ChoosePrinter).
struct PrintRequest;
struct PrintAnswer;
bool ShowPrintDialog(const PrintRequest& request, PrintAnswer& answer);

// A window's frame with a caption and its close box and nothing more:
// unless told so, the window manager would offer minimize and maximize too.
inline constexpr Qt::WindowFlags kCaptionWithCloseBox =
    Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Text between the dialect (UTF-8) and the toolkit.
inline QString Q(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<int>(text.size())); }
inline std::string S(const QString& text) { return text.toStdString(); }

// The system colours and RGB values as the toolkit's colour.
unsigned ColourRgb(long colour);
// Paints the widget's role (its field, its background) in the colour.
void SetWidgetColour(QWidget* widget, int role, long colour);

// Marks the item of a tree or list as the target under a drag, in the
// selection's colours without selecting it, or takes the mark off (a grey
// item, a cut row, keeps its grey text).
void MarkDropTarget(QTreeWidgetItem* item, bool marked, bool grey = false);

// The toolkit's modifiers of a Shift argument (1 Shift, 2 Ctrl, 4 Alt).
Qt::KeyboardModifiers ModifiersOfShift(int shift);

// Virtual key code of a toolkit key, 0 when there is none.
int VirtualKeyOf(int qt_key);
// The keypad's own keys (VK_ADD, VK_SUBTRACT) of a key typed on the keypad.
std::optional<int> VirtualKeyOfKeypad(int qt_key, Qt::KeyboardModifiers modifiers);
int QtKeyOf(int vk);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
