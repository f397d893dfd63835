/*
 * A user's click travels as a BN_CLICKED notification and comes back through Command, which raises
 * Click. The default and cancel roles are not stored here: the form names one button for each, so
 * giving a role to one button takes it from another.
 */
#include <QPushButton>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* CommandButton::CreateWidget(QWidget* parent) {
  auto* button = new QPushButton(Q(caption_), parent);
  button->setAutoDefault(false);  // Enter is routed by the form, not by the toolkit
  return button;
}

void CommandButton::Connect() {
  auto* button = static_cast<QPushButton*>(widget_);
  // The click reaches the form as WM_COMMAND, through the chains of both windows.
  QObject::connect(button, &QPushButton::clicked, button, [this] { Notify(BN_CLICKED); });
}

void CommandButton::Command(UINT code) {
  if (code == BN_CLICKED) Raise(Click);
}

// Claims no key, so Enter goes on to the dialog keyboard; the answer only tells whether this is
// the default button.
UINT CommandButton::DialogCode(int vk) const {
  (void)vk;
  return Default() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON;
}

void CommandButton::ShowCaption() {
  if (auto* button = qobject_cast<QPushButton*>(widget_)) button->setText(Q(caption_));
}

// Alive() comes first so that Parent() is not reached for a button that is not alive; such a
// button is simply not the default.
bool CommandButton::Default() const { return Alive() && Parent().DefaultButton() == this; }

void CommandButton::Default(bool on) {
  if (!Alive()) return;
  Parent().SetDefaultButton(this, on);
}

bool CommandButton::Cancel() const { return Alive() && Parent().CancelButton() == this; }

void CommandButton::Cancel(bool on) {
  if (!Alive()) return;
  Parent().SetCancelButton(this, on);
}

void CommandButton::Value(bool press) {
  // Raises Click directly, without the notification a user's click sends; false does nothing.
  if (press) Raise(Click);
}

std::string CommandButton::DumpState() const {
  std::string state = "\"" + caption_ + "\"";
  if (Default()) state += " default";
  if (Cancel()) state += " cancel";
  return state;
}

}  // namespace zt::ui
