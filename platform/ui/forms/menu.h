// Menus of a form: a menu without a parent sits on the form's menu bar, one
// with a parent menu in that menu; "-" as caption makes a rule (a
// separator line). Only an item whose Checked is set shows a check box. Menus
// have no window. A popup menu goes through the responder, so a test
// picks the item the user would.
#ifndef ZT_PLATFORM_UI_FORMS_MENU_H
#define ZT_PLATFORM_UI_FORMS_MENU_H
#pragma GCC visibility push(default)

#include <string>

#include "platform/ui/forms/control.h"

class QAction;
class QMenu;

namespace zt::ui {

class Menu : public Control {
 public:
  Menu();
  ~Menu() override;
  std::string TypeName() const override { return "Menu"; }
  const std::string& Caption() const { return caption_; }
  void Caption(const std::string& caption);
  // A rule: the caption "-".
  bool IsRule() const { return caption_ == "-"; }
  bool Checked() const { return checked_; }
  void Checked(bool checked);
  using Control::Enabled;
  void Enabled(bool enabled) override;
  using Control::Visible;
  // The visible state of the menu item (hiding also hides it on the bar).
  void Show(bool visible);
  // A key sequence such as "Ctrl+X", "Del" or "F3"; empty for none.
  const std::string& Shortcut() const { return shortcut_; }
  void Shortcut(const std::string& keys);
  // Whether the key (virtual key code and Shift argument) is the shortcut.
  bool HasShortcut(int vk, int shift) const { return shortcut_vk_ && vk == shortcut_vk_ && shift == shortcut_shift_; }
  // The items directly under this menu, in order.
  std::vector<Menu*> Items() const;
  bool IsContainer() const override { return true; }
  std::string DumpState() const override;

  // The toolkit side (runtime files only).
  QMenu* SubMenu();
  QAction* Action() const { return action_; }
  // Clicks the item as the user does (Click, unless it is disabled).
  void Choose();
  // Clicks the item picked in the popup it belongs to: the popup itself is
  // a hidden menu of the form, which does not hold the item back.
  void ChooseInPopup(const Menu& popup);

 protected:
  QWidget* CreateWidget(QWidget* parent) override;
  void Detached() override;

 private:
  void ShowCaption();
  QAction* action_ = nullptr;
  QMenu* sub_menu_ = nullptr;
  std::string caption_;
  std::string shortcut_;
  bool checked_ = false;
  bool checkable_ = false;
  int shortcut_vk_ = 0;
  int shortcut_shift_ = 0;
};

// PopupMenu: shows the menu's items at the mouse and raises the Click of
// the item chosen (none when the user closes it).
void PopupMenu(Menu& menu);

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
