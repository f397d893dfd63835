/*
 * Shows the control as a QFrame, a sunken panel for any nonzero style and frameless for zero;
 * border_style_ keeps the style for CreateWidget.
 */
#include <QFrame>

#include "platform/ui/controls.h"

namespace zt::ui {

QWidget* PictureBox::CreateWidget(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(border_style_ ? QFrame::Panel : QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Sunken);
  return frame;
}

void PictureBox::BorderStyle(int style) {
  border_style_ = style;
  if (auto* frame = qobject_cast<QFrame*>(widget_)) frame->setFrameShape(style ? QFrame::Panel : QFrame::NoFrame);
}

}  // namespace zt::ui
