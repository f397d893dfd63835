/*
 * Turns the picture resources of modules, and the toolkit's standard icons, into handles. Both
 * loaders pass resource bytes through one decoder, whose null image means failure. Icons are
 * cached by module and id and shared, while each bitmap load makes a new object for the caller to
 * delete. The remaining functions check a handle before reading its id or picture.
 */
#include "platform/ui/dialog/images.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <map>
#include <memory>

#include "platform/ui/dialog/bitmap_internal.h"
#include "platform/ui/dialog/dialog_internal.h"
#include "platform/ui/dialog/modules.h"

namespace zt::ui {

struct HICON__ {
  int resource_id;  // 0 for a stock icon
  QPixmap picture;
};

namespace {

// Owning pointers keep each icon's address fixed while the map grows. The map is never destroyed,
// so no pixmap is torn down at exit after the application object.
std::map<std::pair<HINSTANCE, int>, std::unique_ptr<HICON__>>& Icons() {
  static auto* icons = new std::map<std::pair<HINSTANCE, int>, std::unique_ptr<HICON__>>;
  return *icons;
}

// Compares addresses only, so a stale handle is never read through.
bool IsIcon(HICON icon) {
  if (!icon) return false;
  for (const auto& [key, loaded] : Icons())
    if (loaded.get() == icon) return true;
  return false;
}

QPixmap StockIcon(int id) {
  EnsureApplication();
  QStyle::StandardPixmap kind;
  switch (id) {
    case IDI_APPLICATION: kind = QStyle::SP_DesktopIcon; break;
    case IDI_HAND: kind = QStyle::SP_MessageBoxCritical; break;
    case IDI_QUESTION: kind = QStyle::SP_MessageBoxQuestion; break;
    case IDI_EXCLAMATION: kind = QStyle::SP_MessageBoxWarning; break;
    case IDI_ASTERISK: kind = QStyle::SP_MessageBoxInformation; break;
    default: return QPixmap();
  }
  return QApplication::style()->standardIcon(kind).pixmap(32, 32);
}

QImage Decoded(const std::string& bytes) {
  QImage image;
  if (!bytes.empty()) image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  return image;
}

}  // namespace

HICON LoadIcon(HINSTANCE module, int id) {
  // Only a null module with an id from 32512 to 32516 is stock; a null module with id 120 goes to
  // the current resource module.
  const bool stock = !module && id >= IDI_APPLICATION && id <= IDI_ASTERISK;
  // The module the icon comes from, so a later change of the current
  // resource module loads that module's icon of the id.
  const HINSTANCE from = stock ? nullptr : module ? module : AfxGetResourceHandle();
  if (!stock && !ModuleResources(from)) return nullptr;
  auto& slot = Icons()[{from, id}];
  if (slot) return slot.get();
  QPixmap picture = stock ? StockIcon(id) : QPixmap::fromImage(Decoded(LoadIconBytesOf(from, id)));
  if (picture.isNull()) {
    // The lookup above already made an empty entry, so a failed load takes it out again. The slot
    // reference is dead after this.
    Icons().erase({from, id});
    return nullptr;
  }
  slot = std::make_unique<HICON__>(HICON__{stock ? 0 : id, picture});
  return slot.get();
}

BOOL DestroyIcon(HICON icon) { return IsIcon(icon) ? TRUE : FALSE; }

HBITMAP LoadBitmap(HINSTANCE module, int id) {
  if (!ModuleResources(module)) return nullptr;
  const QImage picture = Decoded(LoadBitmapBytesOf(module, id));
  if (picture.isNull()) return nullptr;
  HBITMAP bitmap = dlg::BitmapOfImage(picture);
  if (!bitmap) return nullptr;
  bitmap->resource_id = id;
  // Keeps the colours that the 1-bit pixels lose; PixmapOfBitmap prefers this picture and falls
  // back to the bits when there is none.
  bitmap->picture = picture;
  return bitmap;
}

int IconResourceId(HICON icon) { return IsIcon(icon) ? icon->resource_id : 0; }

int BitmapResourceId(HBITMAP bitmap) { return dlg::IsBitmap(bitmap) ? bitmap->resource_id : 0; }

namespace dlg {

QPixmap PixmapOfIcon(HICON icon) { return IsIcon(icon) ? icon->picture : QPixmap(); }

QPixmap PixmapOfBitmap(HBITMAP bitmap) {
  if (!IsBitmap(bitmap)) return QPixmap();
  return QPixmap::fromImage(bitmap->picture.isNull() ? ImageOfBitmap(bitmap) : bitmap->picture);
}

}  // namespace dlg
}  // namespace zt::ui
