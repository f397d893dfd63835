// Forms: a form class derives from Form, makes its controls in Design (run at
// every load, so an unloaded form gets fresh controls at the next load while
// the object and its own fields stay) and overrides the events it handles.
#ifndef ZT_PLATFORM_UI_FORMS_FORM_H
#define ZT_PLATFORM_UI_FORMS_FORM_H
#pragma GCC visibility push(default)

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/forms/control.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/window.h"

namespace zt::ui {

class FormWindow;
class CommandButton;
struct ModalFrame;

// Show styles.
inline constexpr int vbModeless = 0;
inline constexpr int vbModal = 1;

// Why a form unloads (QueryUnload's UnloadMode).
inline constexpr int vbFormControlMenu = 0;  // the close box
inline constexpr int vbFormCode = 1;
inline constexpr int vbAppWindows = 2;
inline constexpr int vbFormOwner = 5;

// Border styles.
inline constexpr int vbBSNone = 0;
inline constexpr int vbFixedSingle = 1;
inline constexpr int vbSizable = 2;
inline constexpr int vbFixedDialog = 3;

// Window states.
inline constexpr int vbNormal = 0;
inline constexpr int vbMinimized = 1;
inline constexpr int vbMaximized = 2;

// Where a form first shows.
inline constexpr int vbStartUpManual = 0;  // at its Left and Top
inline constexpr int vbStartUpOwner = 1;   // centred on its owner (the screen without one)
inline constexpr int vbStartUpScreen = 2;  // centred on the screen
inline constexpr int vbStartUpWindowsDefault = 3;  // where the window system puts it

class Form : public WindowTarget {
 public:
  explicit Form(std::string name);
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;
  // A form still loaded is torn down without events.
  virtual ~Form();

  const std::string& Name() const { return name_; }

  // Loads the form (Initialize the first time, then Design and Load). A form
  // may unload itself from Load; Loaded() then stays false.
  void Load();
  bool Loaded() const { return loaded_; }
  // Loads and shows. Modal: runs a nested loop until the form is hidden or
  // unloaded; the owner (may be null) stays below it. Error 400 when the form
  // is shown modally already.
  void Show(int modal = vbModeless, Form* owner = nullptr);
  // Hides the form; ends its modal loop.
  void Hide();
  // QueryUnload, then Unload; either may cancel (result false). Then forms
  // owned by this one unload, its controls and window go, and a modal loop
  // of the form ends. Unloading from inside one of its own events is safe.
  bool Unload(int mode = vbFormCode);
  // True while a modal Show of this form is on the stack.
  bool IsModal() const { return modal_ != nullptr; }
  Form* Owner() const { return owner_; }

  HWND hWnd() const { return hwnd_; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& caption);
  std::string Tag;
  const std::string& Icon() const { return icon_; }
  // The icon's image file (empty: none).
  void Icon(const std::string& path);
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  bool KeyPreview = false;
  // Design time: a fixed border keeps the form's size and offers no
  // minimize or maximize button; none shows no caption bar either.
  int BorderStyle() const { return border_style_; }
  void BorderStyle(int style);
  // Design time: applied when the form first shows after a load.
  int StartUpPosition() const { return start_up_position_; }
  void StartUpPosition(int position);
  // Normal, minimized or maximized, as the user or the program left it.
  int WindowState() const;
  void WindowState(int state);
  // The outer place and size: the window with its menu bar.
  int Left() const { return geometry_.left; }
  int Top() const { return geometry_.top; }
  int Width() const { return geometry_.width; }
  int Height() const { return geometry_.height; }
  void Move(int left, int top, int width, int height);
  // The inner size, where the controls sit: below the menu bar, with the
  // aligned bars inside it.
  int ScaleWidth() const;
  int ScaleHeight() const;
  // The control with the focus; null when none of them has it.
  Control* ActiveControl() const;
  // The controls in the order they were made.
  std::vector<Control*> Controls() const;
  // The control of that name (and index, for arrays); null when none.
  Control* FindControl(const std::string& name, int index = -1) const;
  // The controls inside the container, at any depth.
  std::vector<Control*> ControlsInside(const Control& container) const;
  // The default (Enter) and cancel (Esc) buttons; null when none.
  CommandButton* DefaultButton() const { return default_button_; }
  CommandButton* CancelButton() const { return cancel_button_; }

  // The window underneath; for the runtime's own files only.
  FormWindow* Window() const { return window_; }

 protected:
  // Makes the controls with their design-time properties, in tab order.
  virtual void Design() = 0;
  virtual void Form_Initialize() {}
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel, (void)UnloadMode; }
  virtual void Form_Unload(int& Cancel) { (void)Cancel; }
  virtual void Form_Resize() {}
  // With KeyPreview, before the control's own events.
  virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
  virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }

  // Makes a control in Design. The container is a frame or picture box of
  // this form (null: the form); index >= 0 makes it an element of the
  // control array of that name.
  template <class T>
  T* Add(const std::string& name, const Twips& at, Control* container = nullptr, int index = -1) {
    static_assert(std::is_base_of_v<Control, T>);
    auto control = std::unique_ptr<T>(new T());
    T* raw = control.get();
    Adopt(std::move(control), name, at, container, index);
    return raw;
  }

  LRESULT WindowMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class FormWindow;
  friend class CommandButton;
  friend class Control;
  friend bool RouteMenuKey(HWND, int, int);
  friend void ActivateForm(Form*);
  friend void NotifyFormActivated(Form*);
  void Adopt(std::unique_ptr<Control> control, const std::string& name, const Twips& at, Control* container,
             int index);
  void TearDown();
  void ApplyTabOrder();
  // Whether Enter and Esc press a button of the form (its Default or
  // Cancel button, usable); else they are the focused control's keys.
  bool PressesOnEnter() const;
  bool PressesOnEscape() const;
  // The live control of the window; null for none.
  Control* ControlOfHandle(HWND hwnd) const;
  // The id of the next control made on the form.
  int NextControlId() { return next_control_id_++; }
  void SetDefaultButton(CommandButton* button, bool on);
  void SetCancelButton(CommandButton* button, bool on);
  void RaiseFormEvent(const std::function<void()>& event);
  // Takes the place and size the window system gave the window.
  void TakeWindowGeometry();
  // Puts each visible aligned control along its edge of the inner area, in
  // the order the controls were made.
  void DockAlignedControls();
  void ApplyBorder();
  void PlaceAtStartUp();
  void EndModal();

  std::string name_;
  bool initialized_ = false;
  bool loaded_ = false;
  bool unloading_ = false;
  bool designing_ = false;
  bool visible_ = false;
  bool enabled_ = true;
  int border_style_ = vbSizable;
  int start_up_position_ = vbStartUpWindowsDefault;
  bool placed_ = false;  // shown since its load
  std::string caption_;
  std::string icon_;
  Twips geometry_{0, 0, 4800, 3600};
  bool applying_geometry_ = false;  // a Move is moving the window
  bool docking_ = false;            // the aligned controls are being placed
  HWND hwnd_ = nullptr;
  FormWindow* window_ = nullptr;
  Form* owner_ = nullptr;
  ModalFrame* modal_ = nullptr;
  CommandButton* default_button_ = nullptr;
  CommandButton* cancel_button_ = nullptr;
  std::vector<std::unique_ptr<Control>> controls_;
  // Above the standard buttons' ids (IDOK, IDCANCEL, ...), which the dialog
  // keyboard sends for the Default and Cancel buttons.
  int next_control_id_ = 100;
  std::shared_ptr<bool> exists_;
};

// The loaded forms, in load order.
std::vector<Form*> Forms();

// Hands a form made for one showing to the runtime, after its Show: the
// runtime frees it once it has unloaded and the event that unloaded it has
// returned (at once when idle and no longer loaded); nobody else keeps it.
Form& AdoptForm(std::unique_ptr<Form> form);
// How many adopted forms the runtime still holds.
size_t AdoptedForms();

// An element list for a control array, with events that get the element's
// index, as the forms runtime hands them.
template <class T>
class ControlArray {
 public:
  void Add(T* element) { elements_.push_back(element); }
  T& operator()(int index) const {
    for (T* element : elements_)
      if (element->Index() == index) return *element;
    RaiseError(340);
  }
  size_t Count() const { return elements_.size(); }
  const std::vector<T*>& Elements() const { return elements_; }
  void Clear() { elements_.clear(); }
  void OnClick(std::function<void(int Index)> handler) {
    for (T* element : elements_) element->Click = [handler, element] { handler(element->Index()); };
  }
  void OnKeyPress(std::function<void(int Index, int& KeyAscii)> handler) {
    for (T* element : elements_)
      element->KeyPress = [handler, element](int& key) { handler(element->Index(), key); };
  }

 private:
  std::vector<T*> elements_;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
