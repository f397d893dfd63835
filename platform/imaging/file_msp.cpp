// Microsoft Paint: a 32-byte header, then the rows, plain (the first
// version) or each run-length coded after a map of their coded sizes (the
// second). A 1 bit is white, as in the window system's monochrome bitmaps.
#include <cstring>

#include "platform/imaging/file_formats.h"

namespace zt::imaging::files {
namespace {

constexpr size_t kHeader = 32;

bool First(Bytes data) { return StartsWith(data, "DanM"); }
bool Second(Bytes data) { return StartsWith(data, "LinS"); }

// One coded row: a 0 starts a run (count, byte), any other n n literal
// bytes.
bool ReadRow(Bytes coded, uint8_t* out, size_t n) {
  Cursor c(coded);
  size_t done = 0;
  while (done < n && c.Left()) {
    const size_t head = c.U8();
    if (head == 0) {
      const size_t count = c.U8();
      const uint8_t value = c.U8();
      if (!c.Ok() || count > n - done) return false;
      std::memset(out + done, value, count);
      done += count;
    } else {
      if (head > n - done || !c.Copy(out + done, head)) return false;
      done += head;
    }
  }
  return done == n;
}

}  // namespace

bool ProbeMsp(Bytes data, std::string_view, FILEINFO* info) {
  if (data.size() < kHeader || (!First(data) && !Second(data))) return false;
  Describe(info, FILE_MSP, Le16At(data, 4), Le16At(data, 6), 1);
  return true;
}

int ReadMsp(Bytes data, Picture* p) {
  if (data.size() < kHeader) return ERROR_FILE_CORRUPT;
  const int width = Le16At(data, 4), height = Le16At(data, 6);
  if (!SizeAllowed(width, height)) return ERROR_FILE_CORRUPT;
  const size_t row = (static_cast<size_t>(width) + 7) / 8;
  const size_t map = Second(data) ? 2 * static_cast<size_t>(height) : 0;
  const size_t least = Second(data) ? map : row * static_cast<size_t>(height);
  if (data.size() - kHeader < least) return ERROR_FILE_CORRUPT;
  int rc = p->Allocate(width, height, 1);
  if (rc != SUCCESS) return rc;
  p->palette = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
  size_t at = kHeader + map;
  for (int y = 0; y < height; ++y) {
    if (First(data)) {
      std::memcpy(p->Row(y), data.data() + at, row);
      at += row;
      continue;
    }
    // A row of coded size 0 is white.
    const size_t size = Le16At(data, kHeader + 2 * static_cast<size_t>(y));
    if (size == 0) {
      std::memset(p->Row(y), 0xFF, row);
      continue;
    }
    if (size > data.size() - at || !ReadRow(data.subspan(at, size), p->Row(y), row)) return ERROR_FILE_CORRUPT;
    at += size;
  }
  return SUCCESS;
}

}  // namespace zt::imaging::files
