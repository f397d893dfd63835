// The intrinsic controls of the forms dialect, with the properties and
// events the programs use. Each is one file beside this header.
#ifndef ZT_PLATFORM_UI_FORMS_CONTROLS_H
#define ZT_PLATFORM_UI_FORMS_CONTROLS_H
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/forms/control.h"

namespace zt::ui {

// Alignment values.
inline constexpr int vbLeftJustify = 0;
inline constexpr int vbRightJustify = 1;
inline constexpr int vbCenter = 2;

// Check box values.
inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// Combo box styles.
inline constexpr int vbComboDropdown = 0;
inline constexpr int vbComboDropdownList = 2;

class TextBox : public Control {
 public:
  std::string TypeName() const override { return "TextBox"; }
  std::string Text() const;
  // Change follows when the text differs from before.
  void Text(const std::string& text);
  int MaxLength() const { return max_length_; }
  // 0: no limit.
  void MaxLength(int length);
  bool Locked() const { return locked_; }
  void Locked(bool locked);
  int Alignment() const { return alignment_; }
  void Alignment(int alignment);
  // Design time only: before the form's load finishes.
  bool MultiLine() const { return multi_line_; }
  void MultiLine(bool multi_line);
  const std::string& PasswordChar() const { return password_char_; }
  void PasswordChar(const std::string& mask);
  long BackColor() const { return back_color_; }
  void BackColor(long colour);
  // Selection, in characters.
  int SelStart() const;
  void SelStart(int start);
  int SelLength() const;
  void SelLength(int length);
  std::string SelText() const;
  void SelText(const std::string& text);

  std::function<void()> Change;

  std::string DumpState() const override;
  // A multi-line text keeps Enter.
  UINT DialogCode(int vk) const override;
  std::string WindowText() const override { return Text(); }
  // What the text shows: the mask for each character under a password char.
  std::string ShownText() const;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void Connect() override;

 private:
  void TextChanged();
  std::string last_text_;
  int max_length_ = 0;
  bool locked_ = false;
  int alignment_ = vbLeftJustify;
  bool multi_line_ = false;
  std::string password_char_;
  long back_color_ = vbWindowBackground;
};

// A control that shows a caption; each shows it on its own widget.
class CaptionControl : public Control {
 public:
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& caption) {
    caption_ = caption;
    ShowCaption();
  }
  std::string WindowText() const override { return caption_; }

 protected:
  // Puts caption_ on the widget, when there is one.
  virtual void ShowCaption() = 0;
  std::string caption_;
};

class Label : public CaptionControl {
 public:
  std::string TypeName() const override { return "Label"; }
  int Alignment() const { return alignment_; }
  void Alignment(int alignment);
  bool WordWrap() const { return word_wrap_; }
  void WordWrap(bool wrap);
  // An "&" of the caption marks the access key, shown underlined; Alt with
  // it moves the focus to the control after the label in tab order. "&&"
  // shows one "&". Off: every "&" shows as it is.
  bool UseMnemonic() const { return use_mnemonic_; }
  void UseMnemonic(bool use);
  std::string DumpState() const override;
  // A label whose caption marks an access key takes part in the dialog
  // keyboard's access keys.
  UINT DialogCode(int vk) const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ShowCaption() override;

 private:
  int alignment_ = vbLeftJustify;
  bool word_wrap_ = false;
  bool use_mnemonic_ = true;
};

class Frame : public CaptionControl {
 public:
  std::string TypeName() const override { return "Frame"; }
  bool IsContainer() const override { return true; }
  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ShowCaption() override;
};

class PictureBox : public Control {
 public:
  std::string TypeName() const override { return "PictureBox"; }
  int BorderStyle() const { return border_style_; }
  void BorderStyle(int style);
  long BackColor() const { return back_color_; }
  void BackColor(long colour);
  bool IsContainer() const override { return true; }

 protected:
  QWidget* CreateWidget(QWidget* parent) override;

 private:
  int border_style_ = 1;
  long back_color_ = vbButtonFace;
};

class Image : public Control {
 public:
  std::string TypeName() const override { return "Image"; }
  // The picture's file; empty: none. A file that cannot be read shows nothing.
  const std::string& Picture() const { return picture_; }
  void Picture(const std::string& path);
  bool Stretch() const { return stretch_; }
  void Stretch(bool stretch);
  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;

 private:
  std::string picture_;
  bool stretch_ = false;
};

class CommandButton : public CaptionControl {
 public:
  std::string TypeName() const override { return "CommandButton"; }
  // The form's Enter button (one at a time).
  bool Default() const;
  void Default(bool on);
  // The form's Esc button (one at a time).
  bool Cancel() const;
  void Cancel(bool on);
  // Setting True clicks the button.
  void Value(bool press);
  std::string DumpState() const override;
  // A push button: Enter presses it while it has the focus. Its access key
  // is the toolkit's own shortcut.
  UINT DialogCode(int vk) const override;
  void Command(UINT code) override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ShowCaption() override;
  void Connect() override;
};

class CheckBox : public CaptionControl {
 public:
  std::string TypeName() const override { return "CheckBox"; }
  int Value() const { return value_; }
  // Click follows every change, by code as by the user; error 380 beyond 0..2.
  void Value(int value);
  // vbRightJustify puts the box at the right, its caption at its left.
  int Alignment() const { return alignment_; }
  void Alignment(int alignment);
  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ShowCaption() override;
  void Connect() override;

 private:
  void Apply();
  int value_ = vbUnchecked;
  int alignment_ = vbLeftJustify;
};

class OptionButton : public CaptionControl {
 public:
  std::string TypeName() const override { return "OptionButton"; }
  bool Value() const { return value_; }
  // True clears the other option buttons of the same container and clicks;
  // False only clears this one (so none may be selected).
  void Value(bool value);
  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void ShowCaption() override;
  void Connect() override;

 private:
  void Apply();
  bool value_ = false;
};

// The list part shared by combo and list boxes.
class ListControl : public Control {
 public:
  // Appends, or inserts at index; NewIndex gives where it went.
  void AddItem(const std::string& item, int index = -1);
  // Error 5 for an index outside the list.
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  // Error 381 for an index outside the list.
  std::string List(int index) const;
  void List(int index, const std::string& text);
  std::intptr_t ItemData(int index) const;
  void ItemData(int index, std::intptr_t data);
  int NewIndex() const { return new_index_; }
  int ListIndex() const { return list_index_; }
  // -1 clears the selection; Click follows every change; error 380 outside.
  void ListIndex(int index);
  bool Sorted() const { return sorted_; }
  void Sorted(bool sorted) { sorted_ = sorted; }

 protected:
  struct Item {
    std::string text;
    std::intptr_t data = 0;
  };
  // Keeps the widget's rows in step with items_.
  virtual void WidgetInsert(int index, const std::string& text) = 0;
  virtual void WidgetRemove(int index) = 0;
  virtual void WidgetClear() = 0;
  virtual void WidgetSetText(int index, const std::string& text) = 0;
  virtual void WidgetSelect(int index) = 0;
  // The user picked a row in the widget.
  void UserSelected(int index);
  virtual void SelectionChanged() {}
  std::string ListDump() const;

  std::vector<Item> items_;
  int list_index_ = -1;
  int new_index_ = -1;
  bool sorted_ = false;
  bool syncing_ = false;
};

class ComboBox : public ListControl {
 public:
  std::string TypeName() const override { return "ComboBox"; }
  // Design time only.
  int Style() const { return style_; }
  void Style(int style);
  std::string Text() const;
  // Selects the matching entry when there is one (Click follows). The
  // drop-down list style refuses a text it does not list (error 383).
  void Text(const std::string& text);
  bool Locked() const { return locked_; }
  void Locked(bool locked);
  long BackColor() const { return back_color_; }
  void BackColor(long colour);
  // Whether the list is dropped down.
  bool DroppedDown() const;
  void DroppedDown(bool down);

  // Typing in the edit part of the drop-down combo style.
  std::function<void()> Change;
  std::function<void()> DropDown;

  std::string DumpState() const override;
  // A dropped-down list keeps Enter and Esc.
  UINT DialogCode(int vk) const override;
  std::string WindowText() const override { return Text(); }

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void Connect() override;
  void WidgetInsert(int index, const std::string& text) override;
  void WidgetRemove(int index) override;
  void WidgetClear() override;
  void WidgetSetText(int index, const std::string& text) override;
  void WidgetSelect(int index) override;

 private:
  int style_ = vbComboDropdown;
  bool locked_ = false;
  long back_color_ = vbWindowBackground;
  std::string last_text_;
};

class ListBox : public ListControl {
 public:
  std::string TypeName() const override { return "ListBox"; }
  std::string Text() const { return list_index_ >= 0 ? List(list_index_) : std::string(); }
  int TopIndex() const;
  std::string DumpState() const override;
  // The list keeps Enter.
  UINT DialogCode(int vk) const override { return vk == VK_RETURN ? DLGC_WANTMESSAGE : Control::DialogCode(vk); }
  std::string WindowText() const override { return Text(); }

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void Connect() override;
  void WidgetInsert(int index, const std::string& text) override;
  void WidgetRemove(int index) override;
  void WidgetClear() override;
  void WidgetSetText(int index, const std::string& text) override;
  void WidgetSelect(int index) override;
};

// A timer on the platform clock. Interval 0 stops it; error 380 beyond
// 65,535 ms. It fires every Interval while Enabled, also while a message box
// or a modal form is open.
class Timer : public Control {
 public:
  Timer();
  ~Timer() override;
  std::string TypeName() const override { return "Timer"; }
  int Interval() const { return interval_; }
  void Interval(int milliseconds);
  using Control::Enabled;
  void Enabled(bool enabled) override;

  std::function<void()> Tick;  // the Timer event

  std::string DumpState() const override;

 protected:
  QWidget* CreateWidget(QWidget*) override { return nullptr; }
  void Detached() override;

 private:
  void Reschedule();
  int interval_ = 0;
  int timer_id_ = 0;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
