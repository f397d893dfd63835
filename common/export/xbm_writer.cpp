/*
 * Prints a bitmap as C source text: two size macros, then the bytes in their stored order as a
 * hexadecimal array, sixteen to a line. The text is gathered line by line and written with stdio,
 * whose write errors are looked at once, at the end.
 */
#include "common/export/xbm_writer.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "common/export/export_support.h"

int WriteXbm(Bitmap* bitmap, const char* path) {
  bm_errno = 0;
  if (bitmap == nullptr || path == nullptr || bitmap->width < 0 || bitmap->height < 0) {
    bm_errno = EINVAL;
    return -1;
  }
  std::FILE* file = std::fopen(path, "w");
  if (file == nullptr) {
    bm_errno = errno;
    return -1;
  }
  std::fprintf(file, "#define bitmap_width %d\n", bitmap->width);
  std::fprintf(file, "#define bitmap_height %d\n", bitmap->height);
  std::fputs("static unsigned char bitmap_bits[] = {", file);

  static const char kDigits[] = "0123456789abcdef";
  const std::size_t bytes = RowBytesOf(bitmap) * static_cast<std::size_t>(bitmap->height);
  std::string line;
  for (std::size_t i = 0; i < bytes; ++i) {
    // Writes out the line gathered so far, which is still empty the first time. With 18 bytes, the
    // last 2 are left for the write after the loop.
    if (i % 16 == 0) {
      std::fwrite(line.data(), 1, line.size(), file);
      line.assign("\n");
    }
    const unsigned char value = bitmap->bits[i];
    line.append({'0', 'x', kDigits[value >> 4], kDigits[value & 15]});
    if (i + 1 < bytes) line.push_back(',');
  }
  line.append("};\n");
  std::fwrite(line.data(), 1, line.size(), file);

  bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
  if (failed) bm_errno = errno != 0 ? errno : EIO;
  // fclose runs in either case, but its error is recorded only when no earlier one was.
  if (std::fclose(file) != 0 && !failed) {
    failed = true;
    bm_errno = errno != 0 ? errno : EIO;
  }
  return failed ? -1 : 0;
}
