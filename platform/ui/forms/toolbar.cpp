/*
 * Keeps a list of buttons and mirrors it into a Qt tool bar. The list is the source: adding a
 * button rebuilds the bar from it, and the setters here store a value and push it into the
 * button's action through Apply. Clicks come back through Press, which changes the pressed state
 * first and raises ButtonClick after, so a handler reads the new state.
 */
#include <QAction>
#include <QIcon>
#include <QToolBar>

#include "platform/ui/forms/bars.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/forms/image_list.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* Toolbar::CreateWidget(QWidget* parent) {
  auto* bar = new QToolBar(parent);
  bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  widget_ = bar;
  Rebuild();
  return bar;
}

Button* Toolbar::Add(int index, const std::string& key, const std::string& caption, int style,
                     const std::string& image) {
  if (!key.empty())
    for (auto& b : buttons_)
      if (b->key_ == key) RaiseError(ccKeyNotUnique);
  if (index > Count() + 1 || index < -1) RaiseError(ccIndexOutOfBounds);
  auto button = std::make_unique<Button>();
  button->owner_ = this;
  button->key_ = key;
  button->caption_ = caption;
  button->style_ = style;
  button->image_ = image;
  Button* raw = button.get();
  // The index is 1-based, with 0 and -1 meaning the end. With three buttons, index 2 inserts at
  // offset 1, and index 4 at offset 3, which is the end too.
  buttons_.insert(buttons_.begin() + (index <= 0 ? Count() : index - 1), std::move(button));
  Rebuild();
  return raw;
}

void Toolbar::Rebuild() {
  // Renumbered even without a widget, because Button::Value finds a button's neighbours through
  // index_.
  for (int i = 0; i < Count(); ++i) buttons_[i]->index_ = i + 1;
  auto* bar = qobject_cast<QToolBar*>(widget_);
  if (!bar) return;
  bar->clear();
  for (auto& button : buttons_) {
    Button* b = button.get();
    if (b->style_ == tbrSeparator || b->style_ == tbrPlaceholder) {
      b->action_ = bar->addSeparator();
    } else {
      b->action_ = bar->addAction(Q(b->caption_));
      // The bare pointer holds while the list grows: the vector moves its unique_ptrs, not the
      // buttons they own.
      QObject::connect(b->action_, &QAction::triggered, b->action_, [this, b] { Press(*b); });
      // Named after its key, so a person's click can find it.
      if (QWidget* tool = bar->widgetForAction(b->action_)) tool->setObjectName(Q(b->key_));
    }
    b->Apply();
  }
  if (hWnd()) AttachWidget(bar, hWnd());
  Redock();
}

Button& Toolbar::Item(int index) const {
  if (index < 1 || index > Count()) RaiseError(ccIndexOutOfBounds);
  return *buttons_[index - 1];
}

Button& Toolbar::Item(const std::string& key) const {
  for (auto& b : buttons_)
    if (b->key_ == key) return *b;
  RaiseError(ccElementNotFound);
}

void Toolbar::Press(Button& button) {
  if (!Alive() || !button.enabled_ || !button.visible_ || !Enabled()) return;
  if (button.style_ == tbrSeparator || button.style_ == tbrPlaceholder) return;
  if (button.style_ == tbrCheck) button.Value(button.value_ == tbrPressed ? tbrUnpressed : tbrPressed);
  // Qt has already toggled the checkable action by now. A click on a pressed group button unchecks
  // it, and Value checks it again through Apply, so the group keeps its pressed button.
  if (button.style_ == tbrButtonGroup) button.Value(tbrPressed);
  if (ButtonClick) Raise([this, &button] { ButtonClick(button); });
}

std::string Toolbar::DumpState() const {
  std::string out = "buttons=[";
  for (int i = 0; i < Count(); ++i) {
    const Button& b = *buttons_[i];
    out += (i ? "|" : "") + b.key_;
    if (!b.enabled_) out += " disabled";
    if (b.value_ == tbrPressed) out += " pressed";
  }
  return out + "]";
}

void Button::Apply() {
  // Before the bar exists the fields just hold the state; Rebuild applies them later.
  if (!action_) return;
  action_->setToolTip(Q(tool_tip_));
  action_->setEnabled(enabled_);
  action_->setVisible(visible_);
  // Set before the checked state, which an action shows only when it is checkable.
  action_->setCheckable(style_ == tbrCheck || style_ == tbrButtonGroup);
  action_->setChecked(value_ == tbrPressed);
  if (owner_->Images && !image_.empty() && owner_->Images->Exists(image_))
    action_->setIcon(QIcon(Q(owner_->Images->Picture(image_))));
}

void Button::ToolTipText(const std::string& text) {
  tool_tip_ = text;
  Apply();
}

void Button::Image(const std::string& key) {
  image_ = key;
  Apply();
}

void Button::Value(int value) {
  if (value != tbrPressed && value != tbrUnpressed) RaiseError(vbErrInvalidPropertyValue);
  value_ = value;
  // One pressed button in a group: pressing one releases its neighbours.
  if (style_ == tbrButtonGroup && value == tbrPressed) {
    // A group is an unbroken run of group buttons. In the order group, group, separator, group,
    // pressing the first releases the second and leaves the fourth alone.
    const int at = index_ - 1;
    for (int i = at - 1; i >= 0 && owner_->buttons_[i]->style_ == tbrButtonGroup; --i) {
      owner_->buttons_[i]->value_ = tbrUnpressed;
      owner_->buttons_[i]->Apply();
    }
    for (int i = at + 1; i < owner_->Count() && owner_->buttons_[i]->style_ == tbrButtonGroup; ++i) {
      owner_->buttons_[i]->value_ = tbrUnpressed;
      owner_->buttons_[i]->Apply();
    }
  }
  Apply();
}

void Button::Enabled(bool enabled) {
  enabled_ = enabled;
  Apply();
}

void Button::Visible(bool visible) {
  visible_ = visible;
  Apply();
}

}  // namespace zt::ui
