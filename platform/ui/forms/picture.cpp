/*
 * Turns a picture into a pixmap, preferring the drawn one to the file; Width and Height each build
 * that pixmap anew.
 */
#include "platform/ui/forms/picture.h"

#include "platform/ui/forms/forms_internal.h"

namespace zt::ui {

QPixmap PixmapOf(const Picture& picture) {
  if (picture.Drawing()) return picture.Drawing()->pixmap;
  if (picture.File().empty()) return {};
  EnsureApplication();
  return QPixmap(Q(picture.File()));
}

int Picture::Width() const { return PixmapOf(*this).width(); }

int Picture::Height() const { return PixmapOf(*this).height(); }

}  // namespace zt::ui
