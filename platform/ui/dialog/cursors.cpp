/*
 * Shows one cursor at a time over the whole program through Qt's override cursor. LoadCursor hands
 * out cached handles, SetCursor makes one current, logs it and lets Show put it on screen. The
 * wait cursor goes through SetCursor as well, so its begin and end appear in the history like
 * other changes. All of them share one state per process, without a lock.
 */
#include "platform/ui/dialog/cursors.h"

#include <QApplication>
#include <QCursor>
#include <QPixmap>
#include <map>
#include <memory>

#include "platform/ui/dialog/modules.h"
#include "platform/ui/qt_internal.h"

namespace zt::ui {

struct HCURSOR__ {
  int id;
  Qt::CursorShape shape;
  std::string bytes;  // a resource cursor's image
};

namespace {

struct Cursors {
  std::map<std::pair<HINSTANCE, int>, std::unique_ptr<HCURSOR__>> loaded;
  HCURSOR current = nullptr;
  HCURSOR before_wait = nullptr;
  int waits = 0;
  bool overridden = false;
  std::vector<HCURSOR> history;
};

Cursors& TheCursors() {
  static auto* cursors = new Cursors;
  return *cursors;
}

Qt::CursorShape StockShape(int id) {
  switch (id) {
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_CROSS: return Qt::CrossCursor;
    default: return Qt::ArrowCursor;
  }
}

// Shows the cursor over the program's windows.
void Show(HCURSOR cursor) {
  Cursors& c = TheCursors();
  if (!QCoreApplication::instance()) return;
  // Qt keeps override cursors on a stack, so the one set here earlier is popped first; otherwise
  // each change would leave another behind.
  if (c.overridden) QApplication::restoreOverrideCursor();
  c.overridden = false;
  if (!cursor) return;
  QPixmap image;
  if (!cursor->bytes.empty() &&
      image.loadFromData(reinterpret_cast<const uchar*>(cursor->bytes.data()), static_cast<uint>(cursor->bytes.size())))
    QApplication::setOverrideCursor(QCursor(image));
  else
    QApplication::setOverrideCursor(QCursor(cursor->shape));
  c.overridden = true;
}

}  // namespace

HCURSOR LoadCursor(HINSTANCE module, int id) {
  Cursors& c = TheCursors();
  std::string bytes;
  if (module) {
    bytes = ModuleResources(module) ? LoadCursorBytesOf(module, id) : std::string();
    if (bytes.empty()) return nullptr;
  } else if (id != IDC_ARROW && id != IDC_IBEAM && id != IDC_WAIT && id != IDC_CROSS) {
    return nullptr;
  }
  // The same module and id give the same handle again, so handles can be compared by pointer. The
  // map keeps them and nothing here removes them.
  auto& slot = c.loaded[{module, id}];
  if (!slot) slot = std::make_unique<HCURSOR__>(HCURSOR__{id, module ? Qt::ArrowCursor : StockShape(id), bytes});
  return slot.get();
}

HCURSOR SetCursor(HCURSOR cursor) {
  Cursors& c = TheCursors();
  HCURSOR before = c.current;
  c.current = cursor;
  c.history.push_back(cursor);
  Show(cursor);
  return before;
}

HCURSOR GetCursor() { return TheCursors().current; }

int CursorId(HCURSOR cursor) { return cursor ? cursor->id : 0; }

void BeginWaitCursor() {
  Cursors& c = TheCursors();
  // Only the outermost begin saves the cursor: after two begins and one end the count is 1 and the
  // wait cursor stays.
  if (c.waits++ == 0) c.before_wait = SetCursor(LoadCursor(nullptr, IDC_WAIT));
}

void EndWaitCursor() {
  Cursors& c = TheCursors();
  if (c.waits == 0) return;
  if (--c.waits == 0) SetCursor(c.before_wait);
}

int WaitCursorCount() { return TheCursors().waits; }

std::vector<HCURSOR> TakeCursorHistory() {
  std::vector<HCURSOR> taken;
  taken.swap(TheCursors().history);
  return taken;
}

}  // namespace zt::ui
