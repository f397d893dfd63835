// MacPaint: a 576 by 720 page of packed-bits rows behind a 512-byte header
// (itself behind a 128-byte file header when the file came over as one
// binary of the Macintosh's, which names its type). 1 is black.
#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

constexpr int kWidth = 576;
constexpr int kHeight = 720;
constexpr size_t kHeader = 512;
constexpr size_t kWrapper = 128;

// The wrapper names the file's type at 65; its name is 1 to 63 bytes.
bool Wrapped(Bytes data) {
  return data.size() > kWrapper + kHeader && data[0] == 0 && data[1] >= 1 && data[1] <= 63 &&
         StartsWith(data, "PNTG", 65);
}

}  // namespace

bool ProbeMacPaint(Bytes data, std::string_view extension, FILEINFO* info) {
  if (!Wrapped(data)) {
    // Known only by the name; the header's first word is a version 0, 2 or 3.
    const uint32_t version = Be32At(data, 0);
    if (extension != ".mac" || data.size() <= kHeader || (version != 0 && version != 2 && version != 3)) return false;
  }
  Describe(info, FILE_MACPAINT, kWidth, kHeight, 1);
  return true;
}

int ReadMacPaint(Bytes data, Picture* p) {
  const size_t start = (Wrapped(data) ? kWrapper : 0) + kHeader;
  if (data.size() <= start) return ERROR_FILE_CORRUPT;
  int rc = p->Allocate(kWidth, kHeight, 1);
  if (rc != SUCCESS) return rc;
  Cursor c(data, start);
  const size_t row = kWidth / 8;
  for (int y = 0; y < kHeight; ++y)
    if (!UnpackBits(c, p->Row(y), row)) return ERROR_FILE_CORRUPT;
  return SUCCESS;
}

}  // namespace zt::imaging::files
