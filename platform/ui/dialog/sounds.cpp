/*
 * Rings the display's bell and notes each beep's type in one locked list, which TakeMessageBeeps
 * empties.
 */
#include "platform/ui/dialog/sounds.h"

#include <QApplication>
#include <mutex>

#include "platform/ui/qt_internal.h"

namespace zt::ui {

namespace {

std::mutex g_beeps_lock;
std::vector<UINT>& Beeps() {
  static auto* beeps = new std::vector<UINT>;
  return *beeps;
}

}  // namespace

BOOL MessageBeep(UINT type) {
  {
    std::lock_guard<std::mutex> hold(g_beeps_lock);
    Beeps().push_back(type);
  }
  // Offscreen nobody hears it.
  if (qApp && !IsOffscreen()) QApplication::beep();
  return TRUE;
}

std::vector<UINT> TakeMessageBeeps() {
  std::lock_guard<std::mutex> hold(g_beeps_lock);
  std::vector<UINT> taken;
  // Reading and clearing are one swap under the lock, so no beep falls between them.
  taken.swap(Beeps());
  return taken;
}

}  // namespace zt::ui
