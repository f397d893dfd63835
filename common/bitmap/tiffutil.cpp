/*
 * Decides whether a TIFF file looks like a fax by walking its pages, and sends libtiff's messages
 * to the trace while it does. The annotation test works through a side channel: TiffWarningHandler
 * sets the annotated flag when libtiff complains about the tag, and CheckFaxTiff reads the flag
 * after loading each directory. Flag and handlers are process-wide, so the TIFF lock is held
 * throughout.
 */
#include "common/bitmap/tiffutil.h"

#include <tiffio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/tiff_lock.h"
#include "common/trace/trace.h"

namespace {

// Set by the warning handler; read and cleared under the TIFF lock.
bool annotated = false;

// libtiff has written this message with either capitalisation.
constexpr const char* kAnnotationWarning = "unknown field with tag 32932";

void TraceMessage(int level, const char* module, const char* format, va_list args, bool* annotation) {
  char message[TRACE_LINE_CHARS];
  vsnprintf(message, sizeof message, format, args);
  // Error messages come with a null pointer, so only warnings can set the flag.
  if (annotation != nullptr && strcasestr(message, kAnnotationWarning) != nullptr) *annotation = true;
  TracePrintfPlain(__FILE__, __LINE__, level, "%s:%s\n", module != nullptr ? module : "", message);
}

}  // namespace

void TiffErrorHandler(const char* module, const char* format, va_list args) {
  TraceMessage(TRACE_ERROR, module, format, args, nullptr);
}

void TiffWarningHandler(const char* module, const char* format, va_list args) {
  TraceMessage(TRACE_WARNING, module, format, args, &annotated);
}

HRESULT CheckFaxTiff(const char* path, int32_t* isFaxTiff) {
  if (isFaxTiff == nullptr) return E_POINTER;
  std::lock_guard<std::recursive_mutex> guard(TiffLock());
  annotated = false;
  *isFaxTiff = 1;
  TIFFErrorHandler oldError = TIFFSetErrorHandler(TiffErrorHandler);
  TIFFErrorHandler oldWarning = TIFFSetWarningHandler(TiffWarningHandler);

  HRESULT result = S_OK;
  errno = 0;
  TIFF* tif = path != nullptr ? TIFFOpen(path, "r") : nullptr;
  if (tif == nullptr) {
    int error = errno;
    // A null path, or a failure that left errno at 0, ends up as E_FAIL.
    result = error != 0 ? HRESULT_FROM_WIN32(error) : E_FAIL;
    TracePrintf(__FILE__, __LINE__, TRACE_ERROR, "TIFFOpen() failed, hResult = %lx\n",
                static_cast<unsigned long>(static_cast<uint32_t>(result)));
    // Nothing was read, so nothing is known to be a fax page.
    *isFaxTiff = 0;
  } else {
    // TIFFSetDirectory fails past the last page, which ends the loop; the first page that does not
    // qualify ends it too. The result stays S_OK either way.
    for (tdir_t dir = 0; *isFaxTiff == 1 && TIFFSetDirectory(tif, dir) == 1; ++dir) {
      uint32_t width = 0;
      TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGEWIDTH, &width);
      if (width != static_cast<uint32_t>(kFaxPageWidth) || annotated) *isFaxTiff = 0;
    }
    TIFFClose(tif);
  }

  // Restored before the guard goes out of scope, so the next holder of the lock finds the earlier
  // handlers.
  TIFFSetErrorHandler(oldError);
  TIFFSetWarningHandler(oldWarning);
  return result;
}
