// The base of every control of the forms dialect: a window on the core
// (handle, procedure chain) with the properties and events all controls
// share. Positions and sizes are twips (15 a pixel). Events are plain
// function members; a form sets them in its Design step. Every event runs at
// the event boundary (err.h): an error that escapes it is reported.
#ifndef ZT_PLATFORM_UI_FORMS_CONTROL_H
#define ZT_PLATFORM_UI_FORMS_CONTROL_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/forms/picture.h"
#include "platform/ui/window.h"

class QWidget;

namespace zt::ui {

class Form;

// Shift argument of key and mouse events.
inline constexpr int vbShiftMask = 1;
inline constexpr int vbCtrlMask = 2;
inline constexpr int vbAltMask = 4;
// Button argument of mouse events.
inline constexpr int vbLeftButton = 1;
inline constexpr int vbRightButton = 2;
inline constexpr int vbMiddleButton = 4;

// Drag actions and DragOver states.
inline constexpr int vbDragCancel = 0;  // the forms runtime's vbCancel of Drag
inline constexpr int vbBeginDrag = 1;
inline constexpr int vbEndDrag = 2;
inline constexpr int vbEnter = 0;
inline constexpr int vbLeave = 1;
inline constexpr int vbOver = 2;

// Colours: RGB as &H00BBGGRR, or a system colour &H800000nn.
inline constexpr long vbWindowBackground = static_cast<long>(0x80000005);
inline constexpr long vbWindowText = static_cast<long>(0x80000008);
inline constexpr long vbButtonFace = static_cast<long>(0x8000000F);
inline constexpr long vbButtonText = static_cast<long>(0x80000012);
inline constexpr long vbGrayText = static_cast<long>(0x80000011);

// Where the runtime docks a control (the bars): along an edge of the
// form's inner area, its whole length, in the order the controls were made,
// at every resize and whenever one of them shows, hides or is resized.
inline constexpr int vbAlignNone = 0;
inline constexpr int vbAlignTop = 1;
inline constexpr int vbAlignBottom = 2;
inline constexpr int vbAlignLeft = 3;
inline constexpr int vbAlignRight = 4;

// A position and size in twips.
struct Twips {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

class Control : public WindowTarget {
 public:
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  // The kind as TypeName gives it ("TextBox", "CommandButton", ...).
  virtual std::string TypeName() const = 0;
  const std::string& Name() const { return name_; }
  // The element's index in its control array; -1 when it is in none.
  int Index() const { return index_; }
  // The window; null for controls without one (the timer).
  HWND hWnd() const { return hwnd_; }
  Form& Parent() const { return *form_; }
  // The frame or picture box that holds the control; null for the form.
  Control* Container() const { return container_; }
  // True when the container is this control's container, or its container's.
  bool IsInside(const Control& container) const;
  // False once the control's form has unloaded (the object may still be in
  // use by a handler on the stack; it touches nothing then).
  bool Alive() const { return alive_; }

  bool Enabled() const { return enabled_; }
  virtual void Enabled(bool enabled);
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  int Left() const { return geometry_.left; }
  int Top() const { return geometry_.top; }
  int Width() const { return geometry_.width; }
  int Height() const { return geometry_.height; }
  void Left(int twips) { Move(twips, geometry_.top, geometry_.width, geometry_.height); }
  void Top(int twips) { Move(geometry_.left, twips, geometry_.width, geometry_.height); }
  void Width(int twips) { Move(geometry_.left, geometry_.top, twips, geometry_.height); }
  void Height(int twips) { Move(geometry_.left, geometry_.top, geometry_.width, twips); }
  void Move(int left, int top, int width, int height);
  int Align() const { return align_; }
  void Align(int align);
  int TabIndex() const { return tab_index_; }
  void TabIndex(int index);
  bool TabStop() const { return tab_stop_; }
  void TabStop(bool stop);
  const std::string& ToolTipText() const { return tool_tip_; }
  void ToolTipText(const std::string& text);
  // The mouse pointer over the control (app.h's pointers); the default one
  // is the control's own.
  int MousePointer() const { return mouse_pointer_; }
  void MousePointer(int pointer);
  // 0 puts the control in front of the others of its container, 1 behind.
  void ZOrder(int position = 0);
  // Focus to the control; error 5 when it or its form cannot take it
  // (disabled, invisible, form not shown).
  void SetFocus();
  bool HasFocus() const;

  std::string Tag;

  std::function<void()> Click;
  std::function<void()> DblClick;
  std::function<void()> GotFocus;
  std::function<void()> LostFocus;
  // KeyCode 0 keeps the key from the control.
  std::function<void(int& KeyCode, int Shift)> KeyDown;
  std::function<void(int& KeyCode, int Shift)> KeyUp;
  // KeyAscii 0 swallows the key; another value types that character instead.
  std::function<void(int& KeyAscii)> KeyPress;
  std::function<void(int Button, int Shift, float X, float Y)> MouseDown;
  std::function<void(int Button, int Shift, float X, float Y)> MouseUp;
  std::function<void(int Button, int Shift, float X, float Y)> MouseMove;

  // Manual drag: begin follows the mouse until its button is released over
  // a control (DragDrop there) or the drag ends by code (vbEndDrag drops
  // where the mouse is, vbDragCancel drops nothing). While it lasts the mouse
  // raises DragOver on the control under it instead of mouse events.
  void Drag(int action = vbBeginDrag);
  // The picture the pointer carries while this control is dragged (none: the
  // plain drag pointer); a DragOver handler may switch it, and the pointer
  // shows the new one at once.
  Picture DragIcon;
  std::function<void(Control& Source, float X, float Y, int State)> DragOver;
  std::function<void(Control& Source, float X, float Y)> DragDrop;
  // The control being dragged, null when no drag runs.
  static Control* Dragging();
  // The picture the pointer shows for the running drag; none without one.
  static Picture DragPointer();

  // What the text dump shows after kind and name: captions, values, flags.
  virtual std::string DumpState() const;
  // The answer to WM_GETDLGCODE for the key: what the control keeps from
  // the dialog keyboard (DLGC_WANTMESSAGE: the key is the control's). Enter
  // and Esc are the control's own where its form has no usable Default or
  // Cancel button.
  virtual UINT DialogCode(int vk) const;
  // What WM_GETTEXT answers: the caption or the text; none by default.
  virtual std::string WindowText() const { return {}; }
  // A notification from the control's window to its form (WM_COMMAND with
  // the control's id): a button's click comes this way.
  virtual void Command(UINT code) { (void)code; }
  // A notification from the control's window to its form (WM_NOTIFY): a
  // common control's clicks and changes.
  virtual void Notified(const NMHDR& header) { (void)header; }
  // Sends the form WM_COMMAND with the control's id, the code and its handle.
  void Notify(UINT code);
  // Whether the control is a container of other controls.
  virtual bool IsContainer() const { return false; }
  // Aligned, its depth across its edge in pixels: its own height (width
  // along a side); 0 for a bar, which is as deep as its font asks.
  virtual int DockDepth() const;
  // Whether the container shows a control made inside it now (a tab strip
  // shows only the controls of the selected tab's page); and showing it
  // (the strip selects that page).
  virtual bool ShowsChild(const Control& child) const { return (void)child, true; }
  virtual void RevealChild(const Control& child) { (void)child; }

  // The widget underneath; for the runtime's own files only.
  QWidget* Widget() const { return widget_; }

 protected:
  Control() = default;
  // Makes the control's widget under the parent widget; null for a control
  // without a window. Called once, at its form's load.
  virtual QWidget* CreateWidget(QWidget* parent) = 0;
  // Called after the widget exists and the handle is attached (signals).
  virtual void Connect() {}
  // Called when the form unloads, before the control is marked dead.
  virtual void Detached() {}
  // The bottom of the window's procedure chain: raises the key and mouse
  // events. A control that answers further messages overrides it and passes
  // the rest here.
  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Makes the widget anew for a design-time property (error 383 after
  // Design).
  void Rebuild();
  // Raises an event of this control at the event boundary, unless the form
  // is gone.
  void Raise(const std::function<void()>& event);
  // An aligned control whose depth may have changed (its contents or font)
  // is docked again.
  void Redock();

  QWidget* widget_ = nullptr;

 private:
  friend class Form;
  void Create(Form* form, Control* container, std::string name, int index, const Twips& at, int tab_index);
  // Shown: Visible, and on the page its container shows.
  bool Shown() const { return visible_ && (!container_ || container_->ShowsChild(*this)); }
  friend class TabStrip;
  void Destroy();
  void BuildWidget(QWidget* parent);
  // Takes the place the runtime gave the widget (docking); twips that the
  // widget shows as they are stay exact.
  void TakeWidgetGeometry();

  std::string name_;
  int index_ = -1;
  Form* form_ = nullptr;
  Control* container_ = nullptr;
  HWND hwnd_ = nullptr;
  bool alive_ = false;
  bool enabled_ = true;
  bool visible_ = true;
  bool tab_stop_ = true;
  int align_ = vbAlignNone;
  int mouse_pointer_ = 0;
  int tab_index_ = 0;
  Twips geometry_;
  std::string tool_tip_;
};

// Twips from pixels and back (15 twips a pixel).
inline constexpr int kTwipsPerPixel = 15;
inline int PixelsFromTwips(int twips) { return twips / kTwipsPerPixel; }
inline int TwipsFromPixels(int pixels) { return pixels * kTwipsPerPixel; }

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
