/*
 * Copies the bitmap pixel by pixel into a two-colour libgd image in memory, then has libgd encode
 * that image into the already opened file.
 */
#include "common/export/gif_writer.h"

#include <gd.h>

#include <cerrno>
#include <cstdio>

#include "common/export/export_support.h"

int WriteGif(Bitmap* bitmap, const char* path) {
  bm_errno = 0;
  if (bitmap == nullptr || path == nullptr) {
    bm_errno = EINVAL;
    return -1;
  }
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    bm_errno = errno;
    ExportPrintError("fopen ");
    return -1;
  }
  errno = EINVAL;  // what a bitmap without pixels reports
  gdImagePtr image = bitmap->width > 0 && bitmap->height > 0
                         ? gdImageCreate(bitmap->width, bitmap->height)
                         : nullptr;
  if (image == nullptr) {
    bm_errno = errno != 0 ? errno : ENOMEM;
    ExportPrintError("gdImageCreate ");
    std::fclose(file);
    return -1;
  }
  const int black = gdImageColorAllocate(image, 0, 0, 0);
  const int white = gdImageColorAllocate(image, 255, 255, 255);
  const std::size_t rowBytes = RowBytesOf(bitmap);
  for (int y = 0; y < bitmap->height; ++y) {
    const unsigned char* row = bitmap->bits + y * rowBytes;
    unsigned char* pixels = image->pixels[y];
    for (int x = 0; x < bitmap->width; ++x) {
      // The leftmost pixel is the least significant bit, so x = 10 reads bit 2 of row[1].
      pixels[x] = static_cast<unsigned char>((row[x >> 3] >> (x & 7)) & 1 ? black : white);
    }
  }
  gdImageGif(image, file);
  int result = 0;
  // gdImageGif returns no status, so a failed write is found only through the stream: the flush
  // forces out buffered data and ferror catches earlier errors.
  if (std::fflush(file) != 0 || std::ferror(file) != 0) {
    bm_errno = errno != 0 ? errno : EIO;
    ExportPrintError("gdImageGif ");
    result = -1;
  }
  gdImageDestroy(image);
  // Closing can fail too, but it is reported only if no error was reported before.
  if (std::fclose(file) != 0 && result == 0) {
    bm_errno = errno != 0 ? errno : EIO;
    ExportPrintError("gdImageGif ");
    result = -1;
  }
  return result;
}
