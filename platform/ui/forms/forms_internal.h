// The toolkit side of the forms runtime, shared by its own files only.
#ifndef ZT_PLATFORM_UI_FORMS_FORMS_INTERNAL_H
#define ZT_PLATFORM_UI_FORMS_FORMS_INTERNAL_H
#pragma GCC visibility push(default)

#include <QPixmap>

#include "platform/ui/forms/control.h"
#include "platform/ui/forms/picture.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

// A picture a control drew, and the pixels of any picture (a null pixmap
// for none or a file that cannot be read).
struct Picture::Drawn {
  QPixmap pixmap;
};
QPixmap PixmapOf(const Picture& picture);

// The toolkit's cursor of a mouse pointer (app.h).
Qt::CursorShape CursorShapeOf(int pointer);

// A place or size the toolkit gave in pixels, taken into twips; twips that
// show as those pixels already stay exact, so nothing is lost to the grid.
inline void TakePixels(int& twips, int pixels) {
  if (PixelsFromTwips(twips) != pixels) twips = TwipsFromPixels(pixels);
}

}  // namespace zt::ui

#pragma GCC visibility pop
#endif
