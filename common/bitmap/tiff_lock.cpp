/*
 * Hands every caller the same recursive mutex, whose construction is thread-safe.
 */
#include "common/bitmap/tiff_lock.h"

std::recursive_mutex& TiffLock() {
  static std::recursive_mutex lock;
  return lock;
}
