/*
 * Shows a picture box as a sunken frame; border and background colour are kept in fields, so they
 * can be set before the widget exists.
 */
#include <QFrame>

#include "platform/ui/forms/controls.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* PictureBox::CreateWidget(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(border_style_ ? QFrame::Panel : QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Sunken);
  widget_ = frame;
  // Goes through the setter so that the stored colour reaches the new frame.
  BackColor(back_color_);
  return frame;
}

void PictureBox::BackColor(long colour) {
  back_color_ = colour;
  if (!widget_) return;
  SetWidgetColour(widget_, QPalette::Window, colour);
  widget_->setAutoFillBackground(colour != vbButtonFace);
}

void PictureBox::BorderStyle(int style) {
  border_style_ = style;
  if (auto* frame = qobject_cast<QFrame*>(widget_)) frame->setFrameShape(style ? QFrame::Panel : QFrame::NoFrame);
}

}  // namespace zt::ui
