/*
 * Draws a frame as a group box titled with the stored caption; ShowCaption does nothing without a
 * widget, since CreateWidget applies the caption itself.
 */
#include <QGroupBox>

#include "platform/ui/forms/controls.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* Frame::CreateWidget(QWidget* parent) {
  auto* box = new QGroupBox(parent);
  box->setTitle(Q(caption_));
  return box;
}

void Frame::ShowCaption() {
  if (auto* box = qobject_cast<QGroupBox*>(widget_)) box->setTitle(Q(caption_));
}

std::string Frame::DumpState() const { return "\"" + caption_ + "\""; }

}  // namespace zt::ui
