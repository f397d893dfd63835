/*
 * Shows a picture file in a label; the path and stretch setting are kept in the control, so both
 * can be set before the label exists.
 */
#include <QLabel>
#include <QPixmap>

#include "platform/ui/forms/controls.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

QWidget* Image::CreateWidget(QWidget* parent) {
  auto* label = new QLabel(parent);
  // Must come before the Picture call, which finds the label through widget_ and returns early
  // without it.
  widget_ = label;
  Picture(picture_);
  return label;
}

void Image::Picture(const std::string& path) {
  picture_ = path;
  auto* label = qobject_cast<QLabel*>(widget_);
  if (!label) return;
  label->setScaledContents(stretch_);
  label->setPixmap(path.empty() ? QPixmap() : QPixmap(Q(path)));
}

void Image::Stretch(bool stretch) {
  stretch_ = stretch;
  if (auto* label = qobject_cast<QLabel*>(widget_)) label->setScaledContents(stretch);
}

std::string Image::DumpState() const { return picture_.empty() ? std::string() : "picture=\"" + picture_ + "\""; }

}  // namespace zt::ui
