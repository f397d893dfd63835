// Any bytes as a stored page, as a stored page file and as an X bitmap file:
// each is read or refused; a page that is read has a size within the bound,
// is 1 bit, and (up to a megabyte) stores again as a stream that reads back
// to the same size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "legacy/client/shared/page_files.h"

namespace {

void Check(BITMAPHANDLE& b) {
  if (b.BitsPerPixel != 1 || b.Width <= 0 || b.Height <= 0 ||
      kBitmapBlockOverhead + BitmapImageBytes(b.Width, b.Height) > kBitmapMaxBlockBytes)
    __builtin_trap();
  // The round trip only for pages of ordinary size: a huge one costs
  // seconds and checks nothing more.
  if (BitmapImageBytes(b.Width, b.Height) > (int64_t{1} << 20)) {
    FreeBitmap(&b);
    return;
  }
  page_dat out{};
  if (!ConvertLeadToCompressedFax(&out, &b, 0)) __builtin_trap();
  BITMAPHANDLE again;
  if (!ConvertCompressedFaxToLead(nullptr, out.page_dat_val, static_cast<long>(out.page_dat_len), &again))
    __builtin_trap();
  if (again.Width != b.Width || again.Height != b.Height) __builtin_trap();
  std::free(out.page_dat_val);
  FreeBitmap(&again);
  FreeBitmap(&b);
}

const std::string& FilePath() {
  static const std::string path = "/tmp/zt_fuzz_page_" + std::to_string(getpid());
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  BITMAPHANDLE b;
  if (ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(data), static_cast<long>(size), &b)) Check(b);
  FILE* file = std::fopen(FilePath().c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  if (ReadCBM(nullptr, FilePath().c_str(), &b)) Check(b);
  if (ReadXBM(FilePath().c_str(), &b)) Check(b);
  std::remove(FilePath().c_str());
  return 0;
}
