/*
 * Builds the group box and keeps the caption in a field, so that it can be set before the widget
 * exists and dumped without it.
 */
#include <QGroupBox>

#include "platform/ui/controls.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* Frame::CreateWidget(QWidget* parent) {
  auto* box = new QGroupBox(parent);
  box->setTitle(Q(caption_));
  return box;
}

void Frame::Caption(const std::string& caption) {
  caption_ = caption;
  if (auto* box = qobject_cast<QGroupBox*>(widget_)) box->setTitle(Q(caption));
}

std::string Frame::DumpState() const { return "\"" + caption_ + "\""; }

}  // namespace zt::ui
