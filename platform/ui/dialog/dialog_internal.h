// The toolkit side of the dialog dialect, for its own files only: the
// window object behind each handle, the dialog box and its controls.
#ifndef ZT_PLATFORM_UI_DIALOG_DIALOG_INTERNAL_H
#define ZT_PLATFORM_UI_DIALOG_DIALOG_INTERNAL_H
#pragma GCC visibility push(default)

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/dialog/dialogs.h"
#include "platform/ui/dialog/fonts.h"
#include "platform/ui/dialog/images.h"
#include "platform/ui/mnemonics.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/resources/resource_file.h"

class QCloseEvent;
class QEventLoop;
class QFont;

namespace zt::ui::dlg {

class DialogBox;

// What CommDlgExtendedError answers next (the print dialog's failures).
void SetCommonDialogError(DWORD error);

// What every window of the dialect is: a core handle with a class name, an
// id, a parent (or owner) and a widget.
class Wnd : public WindowTarget {
 public:
  explicit Wnd(std::string window_class) : window_class_(std::move(window_class)) {}
  virtual ~Wnd() = default;
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  HWND hwnd() const { return hwnd_; }
  const std::string& WindowClass() const { return window_class_; }
  int Id() const { return id_; }
  HWND Parent() const { return parent_; }
  QWidget* Widget() const { return widget_; }
  bool TopLevel() const { return top_level_; }
  const std::vector<HWND>& Children() const { return children_; }
  const std::vector<std::string>& Flags() const { return flags_; }
  bool Has(const std::string& flag) const;

  // The text as WM_GETTEXT gives it; its change as WM_SETTEXT makes it.
  virtual std::string Text() const { return text_; }
  virtual void SetText(const std::string& text) { text_ = text; }
  // The text as the dump shows it: as drawn, for a label.
  virtual std::string DumpText() const { return Text(); }
  // What the dump shows after the text (check state, items, ...).
  virtual std::string DumpState() const { return {}; }
  // The answer to WM_GETDLGCODE for the key: what the control keeps from
  // the dialog keyboard, and what kind of control it is to it.
  virtual UINT DialogCode(int vk) const { return (void)vk, 0; }

  // Makes the handle and ties the widget's input to it.
  void Attach(QWidget* widget, HWND parent, int id, bool top_level);
  // WM_COMMAND with the id and the code to the parent.
  void Notify(UINT code);
  // The dialog this control sits in (or that this is); null for others.
  DialogBox* Dialog() const;
  // Removes the handle (and its children's); the object lives on until idle.
  void Detach();
  void AddChild(HWND child) { children_.push_back(child); }
  void SetFlags(std::vector<std::string> flags) { flags_ = std::move(flags); }
  void SetWidget(QWidget* widget) { widget_ = widget; }
  // The template line the control was made from.
  res::ControlTemplate template_line;
  // The colours a WM_CTLCOLOR handler gave it, as the dump shows them.
  std::string painted;

  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;

 protected:
  // The messages of the window's kind; the rest goes to the text and input
  // defaults.
  virtual bool Message(UINT msg, WPARAM wparam, LPARAM lparam, LRESULT& result) {
    (void)msg, (void)wparam, (void)lparam, (void)result;
    return false;
  }

  QPointer<QWidget> widget_;

 private:
  std::string window_class_;
  HWND hwnd_ = nullptr;
  HWND parent_ = nullptr;
  int id_ = 0;
  bool top_level_ = false;
  std::vector<HWND> children_;
  std::vector<std::string> flags_;
  std::string text_;
  WPARAM font_ = 0;
};

Wnd* WndOf(HWND hwnd);
// Keeps a window whose handle is attached among the live windows.
void Keep(std::unique_ptr<Wnd> wnd);
// The first control of the dialog that takes the focus; null when none.
HWND FirstTabStop(HWND dialog);
// The close box of a window's widget: the event is kept from the toolkit
// and WM_CLOSE goes to the window, which decides.
void AskToClose(QWidget* widget, QCloseEvent* event);
// Makes the top-level widget the active window (offscreen too).
void ActivateTopLevel(QWidget* widget);

// Rectangles between the dialect (right and bottom outside) and the toolkit.
inline QRect RectOf(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
inline RECT RectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// Controls made from a template line (null for an unknown class).
std::unique_ptr<Wnd> MakeControl(const res::ControlTemplate& control);
// The report-mode list view ("SysListView32"); null for another class.
std::unique_ptr<Wnd> MakeListView(const res::ControlTemplate& control);
QWidget* MakeListViewWidget(Wnd& control, QWidget* parent);
// The tab control ("SysTabControl32").
std::unique_ptr<Wnd> MakeTabControl();
QWidget* MakeTabControlWidget(Wnd& control, QWidget* parent);
// The widget of a control, made under the dialog's widget at the pixel rect.
void PlaceControl(Wnd& control, QWidget* parent, const QRect& rect);

// A window of one of the core's classes (controls/), its widget, and its
// style from the template line once it has its handle.
std::unique_ptr<Wnd> MakeCoreControl(const res::ControlTemplate& control);
QWidget* MakeCoreControlWidget(Wnd& control, QWidget* parent);
void GiveCoreControlItsStyle(Wnd& control);

// A custom window class's window.
std::unique_ptr<Wnd> MakeClassWindow(const std::string& class_name);

// The top-level windows in creation order.
std::vector<HWND>& TopLevelWindows();
// Frees the objects of windows whose handles are gone, once idle.
void Bury(std::unique_ptr<Wnd> wnd);

// Sent around a modal dialog's loop; the hook of the framework classes runs
// before the first message.
using CreationHook = std::function<void(HWND)>;
INT_PTR RunDialogBox(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param,
                     const CreationHook& hook);
HWND MakeDialog(HINSTANCE module, int template_id, HWND owner, DLGPROC proc, LPARAM param,
                const CreationHook& hook);
// The same from a template at hand; a template marked "child" makes a
// hidden child window of the owner (a property page, a form view).
HWND MakeDialogFrom(const res::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, const CreationHook& hook);
const res::DialogTemplate* FindTemplate(HINSTANCE module, int template_id);
// Pixels of a rectangle in the template's dialog units.
QRect PixelsOf(const res::DialogTemplate& t, int x, int y, int cx, int cy);
// Runs a modal dialog from a template at hand.
INT_PTR RunDialogFrom(const res::DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param, const CreationHook& hook);

// The toolkit's font of a live font handle; false for a stale one.
bool FontOf(HFONT font, QFont& out);
// The brush's colour; false for no brush of ours.
bool BrushColour(HBRUSH brush, QColor& out);
// Asks the dialog for the colours of itself and each control
// (WM_CTLCOLOR...) and paints them so.
void ApplyControlColours(HWND dialog);
// One control made in a window asks that window its colours.
void ApplyControlColour(HWND parent, HWND control);

// The pictures of icon and bitmap handles; null for a stale or null one.
QPixmap PixmapOfIcon(HICON icon);
QPixmap PixmapOfBitmap(HBITMAP bitmap);

// The dialog's Alt keys go to its mnemonics, not to the toolkit's shortcuts.
void KeepMnemonicsInDialog(QWidget* dialog);

// Routes the input of dialect windows through the framework's
// PreTranslateMessage from now on.
void EnsurePreTranslate();

// The dialogs' colours (SetDialogBkColor).
QColor DialogBackground();
QColor DialogText();

}  // namespace zt::ui::dlg

#pragma GCC visibility pop
#endif
