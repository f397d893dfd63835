// Feeds arbitrary files to the TIFF page reader and the fax-TIFF test: none
// may crash, leak or read outside its buffers.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/bitmap/tiff_reader.h"
#include "common/bitmap/tiffutil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = [] {
    char name[] = "/tmp/zt_tiff_fuzz_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  FILE* f = fopen(path.c_str(), "wb");
  if (f == nullptr) std::abort();
  if (size > 0 && fwrite(data, 1, size, f) != size) std::abort();
  fclose(f);

  for (int32_t page : {0, 1, 2, 3}) {
    char text[16];
    int32_t number = page;
    Bitmap* b = bm_CreateBitmapFromTiffEx(path.c_str(), &number, text, text, text, text, sizeof text);
    if (b != nullptr && (b->width < 0 || b->height < 0)) std::abort();
    bm_FreeBitmap(b);
  }
  int32_t isFax = -1;
  CheckFaxTiff(path.c_str(), &isFax);
  if (isFax != 0 && isFax != 1) std::abort();
  return 0;
}
