/*
 * Backs each menu with a QAction, placed in the parent menu's QMenu or on the form's menu bar.
 * Setters keep their value in members and pass it on once the action exists. A click comes from
 * the action itself, from a shortcut through RouteMenuShortcut and Choose, or from a popup through
 * ChooseInPopup; all three end in Raise(Click).
 */
#include "platform/ui/forms/menu.h"

#include <QAction>
#include <QCursor>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/forms/form.h"
#include "platform/ui/forms/form_window.h"
#include "platform/ui/qt_internal.h"
#include "platform/ui/forms/forms_responder.h"

namespace zt::ui {

Menu::Menu() = default;
Menu::~Menu() = default;

QWidget* Menu::CreateWidget(QWidget*) {
  // A menu is an action in its parent menu or on the menu bar.
  auto* parent_menu = dynamic_cast<Menu*>(Container());
  // The parent menu has to be created before its items: while it has no action, SubMenu returns
  // null.
  if (parent_menu) {
    action_ = parent_menu->SubMenu()->addAction(QString());
  } else {
    action_ = Parent().Window()->MenuBar()->addAction(QString());
  }
  ShowCaption();
  action_->setCheckable(checkable_);
  action_->setChecked(checked_);
  // Qt toggles a checkable action before it sends triggered, so the mark is put back before Click
  // runs and the handler finds the program's own state.
  QObject::connect(action_, &QAction::triggered, action_, [this] {
    if (action_) action_->setChecked(checked_);  // Checked is the program's to set
    Raise(Click);
  });
  return nullptr;
}

void Menu::Detached() {
  // Both objects have Qt parents that delete them, so they are only forgotten here. With null
  // pointers the setters go on storing values.
  action_ = nullptr;
  sub_menu_ = nullptr;
}

QMenu* Menu::SubMenu() {
  if (!sub_menu_ && action_) {
    // setMenu takes no ownership; the form's window, as parent, deletes the menu.
    sub_menu_ = new QMenu(Parent().Window());
    action_->setMenu(sub_menu_);
  }
  return sub_menu_;
}

void Menu::Caption(const std::string& caption) {
  caption_ = caption;
  ShowCaption();
}

// The item shows its shortcut after a tab; the form routes the key itself,
// before any window sees it, as accelerators are. A rule is a line, no text.
void Menu::ShowCaption() {
  if (!action_) return;
  action_->setSeparator(IsRule());
  if (IsRule()) action_->setText(QString());
  else action_->setText(shortcut_.empty() ? Q(caption_) : Q(caption_) + "\t" + Q(shortcut_));
}

void Menu::Checked(bool checked) {
  checked_ = checked;
  // An item shows its check box once the program uses it.
  checkable_ = true;
  if (!action_) return;
  action_->setCheckable(true);
  action_->setChecked(checked);
}

void Menu::Enabled(bool enabled) {
  Control::Enabled(enabled);
  if (action_) action_->setEnabled(enabled);
}

void Menu::Show(bool visible) {
  Control::Visible(visible);
  if (action_) action_->setVisible(visible);
}

void Menu::Shortcut(const std::string& keys) {
  shortcut_ = keys;
  // Cleared first, as 0 matches no key in HasShortcut. "Ctrl+X" yields one key with vbCtrlMask; a
  // sequence of two keys is shown in the menu but stays at 0 and is not routed.
  shortcut_vk_ = 0;
  shortcut_shift_ = 0;
  const QKeySequence sequence(Q(keys));
  if (!keys.empty() && sequence.count() == 1) {
    const QKeyCombination combination = sequence[0];
    shortcut_vk_ = VirtualKeyOf(combination.key());
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ShiftModifier) shortcut_shift_ |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shortcut_shift_ |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shortcut_shift_ |= vbAltMask;
  }
  ShowCaption();
}

std::vector<Menu*> Menu::Items() const {
  std::vector<Menu*> items;
  for (Control* control : Parent().Controls())
    if (control->Container() == this)
      if (auto* menu = dynamic_cast<Menu*>(control)) items.push_back(menu);
  return items;
}

void Menu::Choose() {
  if (!Alive()) return;
  // The menus above count too: a shortcut does nothing while a parent menu is disabled or hidden.
  for (const Control* at = this; at; at = at->Container())
    if (!at->Enabled() || !at->Visible()) return;
  Raise(Click);
}

void Menu::ChooseInPopup(const Menu& popup) {
  if (!Alive()) return;
  // For Copy inside Edit inside the popup, Copy and Edit are tested and the popup is not.
  for (const Control* at = this; at && at != &popup; at = at->Container())
    if (!at->Enabled() || !at->Visible()) return;
  Raise(Click);
}

bool RouteMenuShortcut(Form& form, int vk, int shift) {
  for (Control* control : form.Controls()) {
    auto* menu = dynamic_cast<Menu*>(control);
    if (!menu || !menu->HasShortcut(vk, shift)) continue;
    menu->Choose();
    // The key counts as handled even if Choose held the click back, and only the first menu with
    // the shortcut is tried.
    return true;
  }
  return false;
}

std::string Menu::DumpState() const {
  std::string state = "\"" + caption_ + "\"";
  if (checked_) state += " checked";
  if (!shortcut_.empty()) state += " shortcut=" + shortcut_;
  return state;
}

void PopupMenu(Menu& menu) {
  if (!menu.Alive()) return;
  DispatchScope scope;
  Menu* chosen = CurrentFormsResponder().ChoosePopup(menu);
  // Things may have changed while the popup was open, so the chosen item is tested as well; null
  // means none was picked.
  if (chosen && chosen->Alive()) chosen->ChooseInPopup(menu);
}

}  // namespace zt::ui
