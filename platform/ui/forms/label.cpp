/*
 * Shows a caption as rich text in a QLabel. The setters here store their value first and touch the
 * label only if there is one, so what was set before CreateWidget is kept and replayed by it.
 */
#include <QLabel>

#include "platform/ui/forms/controls.h"
#include "platform/ui/mnemonics.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* Label::CreateWidget(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::RichText);
  // Has to come before the calls below: they reach the label through widget_ and skip it while
  // that is null.
  widget_ = label;
  Caption(caption_);
  Alignment(alignment_);
  WordWrap(word_wrap_);
  return label;
}

void Label::ShowCaption() {
  if (auto* label = qobject_cast<QLabel*>(widget_)) label->setText(LabelRichText(caption_, use_mnemonic_));
}

void Label::UseMnemonic(bool use) {
  use_mnemonic_ = use;
  ShowCaption();
}

void Label::Alignment(int alignment) {
  alignment_ = alignment;
  auto* label = qobject_cast<QLabel*>(widget_);
  if (!label) return;
  const Qt::Alignment horizontal =
      alignment == 1 ? Qt::AlignRight : alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
  label->setAlignment(horizontal | Qt::AlignTop);
}

void Label::WordWrap(bool wrap) {
  word_wrap_ = wrap;
  if (auto* label = qobject_cast<QLabel*>(widget_)) label->setWordWrap(wrap);
}

std::string Label::DumpState() const { return "\"" + DrawnCaption(caption_, use_mnemonic_) + "\""; }

UINT Label::DialogCode(int vk) const { return use_mnemonic_ ? DLGC_STATIC : Control::DialogCode(vk); }

}  // namespace zt::ui
