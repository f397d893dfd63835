#include <QRadioButton>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/form.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// A click anywhere on the control counts, not only on its circle and caption.
class WholeRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

}  // namespace

QWidget* OptionButton::CreateWidget(QWidget* parent) {
  auto* button = new WholeRadioButton(Q(caption_), parent);
  // Exclusivity is ours (per container, and "none selected" must be possible).
  button->setAutoExclusive(false);
  widget_ = button;
  Apply();
  return button;
}

void OptionButton::Connect() {
  auto* button = static_cast<QRadioButton*>(widget_);
  QObject::connect(button, &QRadioButton::clicked, button, [this] {
    // A click never clears an option: it selects it (again).
    Apply();
    Value(true);
  });
}

void OptionButton::Apply() {
  if (auto* button = qobject_cast<QRadioButton*>(widget_)) button->setChecked(value_);
}

void OptionButton::ShowCaption() {
  if (auto* button = qobject_cast<QRadioButton*>(widget_)) button->setText(Q(caption_));
}

void OptionButton::Value(bool value) {
  const bool changed = value != value_;
  value_ = value;
  Apply();
  if (!value || !Alive()) return;
  for (Control* other : Parent().Controls()) {
    auto* option = dynamic_cast<OptionButton*>(other);
    if (option && option != this && option->Container() == Container() && option->value_) {
      option->value_ = false;
      option->Apply();
    }
  }
  if (changed) Raise(Click);
}

std::string OptionButton::DumpState() const {
  return "\"" + caption_ + "\" value=" + (value_ ? "True" : "False");
}

}  // namespace zt::ui
