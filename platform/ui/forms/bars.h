// The toolbar and the status bar of a form.
#ifndef ZT_PLATFORM_UI_FORMS_BARS_H
#define ZT_PLATFORM_UI_FORMS_BARS_H
#pragma GCC visibility push(default)

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/forms/control.h"

class QAction;

namespace zt::ui {

class ImageList;
class Toolbar;

// Button styles.
inline constexpr int tbrDefault = 0;
inline constexpr int tbrCheck = 1;
inline constexpr int tbrButtonGroup = 2;
inline constexpr int tbrSeparator = 3;
inline constexpr int tbrPlaceholder = 4;
// Button values.
inline constexpr int tbrUnpressed = 0;
inline constexpr int tbrPressed = 1;

class Button {
 public:
  int Index() const { return index_; }
  const std::string& Key() const { return key_; }
  const std::string& ToolTipText() const { return tool_tip_; }
  void ToolTipText(const std::string& text);
  const std::string& Image() const { return image_; }
  void Image(const std::string& key);
  int Style() const { return style_; }
  int Value() const { return value_; }
  void Value(int value);
  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);
  bool Visible() const { return visible_; }
  void Visible(bool visible);
  std::string Tag;

 private:
  friend class Toolbar;
  void Apply();
  Toolbar* owner_ = nullptr;
  QAction* action_ = nullptr;
  int index_ = 0;
  std::string key_;
  std::string caption_;
  std::string tool_tip_;
  std::string image_;
  int style_ = tbrDefault;
  int value_ = tbrUnpressed;
  bool enabled_ = true;
  bool visible_ = true;
};

class Toolbar : public Control {
 public:
  Toolbar() { Align(vbAlignTop); }
  std::string TypeName() const override { return "Toolbar"; }
  // Buttons.Add; error 35602 for a key in use.
  Button* Add(int index = -1, const std::string& key = {}, const std::string& caption = {}, int style = tbrDefault,
              const std::string& image = {});
  // Buttons(i) 1-based (35600), Buttons(key) (35601).
  Button& Item(int index) const;
  Button& Item(const std::string& key) const;
  int Count() const { return static_cast<int>(buttons_.size()); }
  ImageList* Images = nullptr;

  std::function<void(Button& button)> ButtonClick;

  // Presses the button as the user does (nothing when it is disabled or
  // hidden); used by tests and keyboard shortcuts.
  void Press(Button& button);

  std::string DumpState() const override;
  // As deep as its buttons.
  int DockDepth() const override { return 0; }

 protected:
  QWidget* CreateWidget(QWidget* parent) override;

 private:
  friend class Button;
  void Rebuild();
  std::vector<std::unique_ptr<Button>> buttons_;
};

// Panel styles.
inline constexpr int sbrText = 0;
inline constexpr int sbrTime = 5;
inline constexpr int sbrDate = 6;
// Bar styles.
inline constexpr int sbrNormal = 0;
inline constexpr int sbrSimple = 1;

class StatusBar;

class Panel {
 public:
  int Index() const { return index_; }
  const std::string& Key() const { return key_; }
  const std::string& Text() const { return text_; }
  void Text(const std::string& text);
  int Style() const { return style_; }

 private:
  friend class StatusBar;
  StatusBar* owner_ = nullptr;
  int index_ = 0;
  std::string key_;
  std::string text_;
  int style_ = sbrText;
};

class StatusBar : public Control {
 public:
  StatusBar() { Align(vbAlignBottom); }
  std::string TypeName() const override { return "StatusBar"; }
  Panel* Add(int index = -1, const std::string& key = {}, const std::string& text = {}, int style = sbrText);
  Panel& Item(int index) const;
  Panel& Item(const std::string& key) const;
  int Count() const { return static_cast<int>(panels_.size()); }
  int Style() const { return style_; }
  void Style(int style);
  const std::string& SimpleText() const { return simple_text_; }
  void SimpleText(const std::string& text);
  std::string DumpState() const override;
  // The text a panel shows now (time and date panels from the platform clock).
  std::string Shown(const Panel& panel) const;
  // A line of its font in a panel, with or without panels.
  int DockDepth() const override;

 protected:
  QWidget* CreateWidget(QWidget* parent) override;

 private:
  friend class Panel;
  void Detached() override;
  // The panels' labels made anew (the panels or the style changed), and
  // their texts put on the labels there are.
  void Rebuild();
  void ShowTexts();
  // The time and date panels follow the platform clock while the bar lives.
  void FollowClock();
  std::vector<std::unique_ptr<Panel>> panels_;
  int style_ = sbrNormal;
  std::string simple_text_;
  int clock_timer_ = 0;
};

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
