#include <QCheckBox>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>

#include "platform/ui/forms/controls.h"
#include "platform/ui/forms/err.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {
namespace {

// A click anywhere on the control counts, not only on its box and caption.
class WholeCheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }

  // Right-justified, the mirrored layout puts the box at the right; the
  // caption still starts at the left edge and reads left to right.
  void paintEvent(QPaintEvent* event) override {
    if (layoutDirection() != Qt::RightToLeft) {
      QCheckBox::paintEvent(event);
      return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton box = option;
    box.rect = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
    const int spacing = style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
    const QRect caption(0, 0, std::max(0, box.rect.left() - spacing), height());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter |
                      (style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? Qt::TextShowMnemonic
                                                                                       : Qt::TextHideMnemonic);
    painter.setLayoutDirection(Qt::LeftToRight);
    style()->drawItemText(&painter, caption, flags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (!hasFocus()) return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = painter.boundingRect(caption, flags, text()).adjusted(-1, 0, 1, 0);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
};

}  // namespace

QWidget* CheckBox::CreateWidget(QWidget* parent) {
  auto* box = new WholeCheckBox(Q(caption_), parent);
  widget_ = box;
  Apply();
  return box;
}

void CheckBox::Connect() {
  auto* box = static_cast<QCheckBox*>(widget_);
  // The user's click: checked and unchecked only, as the forms runtime does
  // (grayed is set by code).
  QObject::connect(box, &QCheckBox::clicked, box, [this, box] {
    const int value = value_ == vbChecked ? vbUnchecked : vbChecked;
    (void)box;
    Value(value);
  });
}

void CheckBox::Apply() {
  auto* box = qobject_cast<QCheckBox*>(widget_);
  if (!box) return;
  box->setLayoutDirection(alignment_ == vbRightJustify ? Qt::RightToLeft : Qt::LeftToRight);
  box->setTristate(value_ == vbGrayed);
  box->setCheckState(value_ == vbChecked ? Qt::Checked : value_ == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::ShowCaption() {
  if (auto* box = qobject_cast<QCheckBox*>(widget_)) box->setText(Q(caption_));
}

void CheckBox::Value(int value) {
  if (value < vbUnchecked || value > vbGrayed) RaiseError(vbErrInvalidPropertyValue);
  const bool changed = value != value_;
  value_ = value;
  Apply();  // also after a user's click, so the widget shows our value
  if (changed) Raise(Click);
}

void CheckBox::Alignment(int alignment) {
  alignment_ = alignment;
  Apply();
}

std::string CheckBox::DumpState() const { return "\"" + caption_ + "\" value=" + std::to_string(value_); }

}  // namespace zt::ui
