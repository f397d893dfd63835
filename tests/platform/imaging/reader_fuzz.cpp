// Any bytes to one of the kit's hand-written readers (chosen when the
// target is built): it refuses them or makes a picture within the bound
// whose pixels fill exactly its rows.
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/imaging/file_formats.h"

#define ZT_JOIN(a, b) a##b
#define ZT_FORMAT_FN(prefix, format) ZT_JOIN(prefix, format)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zt::imaging;
  using namespace zt::imaging::files;
  const Bytes bytes(data, size);
  // The formats known by their extension probe with it as well.
  for (const char* extension : {"", ".tga", ".mac", ".img"}) {
    FILEINFO info;
    ZT_FORMAT_FN(Probe, ZT_FUZZ_FORMAT)(bytes, extension, &info);
  }
  Picture p;
  try {
    if (ZT_FORMAT_FN(Read, ZT_FUZZ_FORMAT)(bytes, &p) != SUCCESS) return 0;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (!SizeAllowed(p.width, p.height) || p.pixels.size() != p.stride * static_cast<size_t>(p.height) ||
      p.palette.size() > 256)
    __builtin_trap();
  return 0;
}
