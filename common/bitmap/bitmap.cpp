/*
 * Allocates bitmaps and compressed records as plain heap blocks and converts between the two.
 * Compression sends a big-endian width and height and then the rows through an lc_ run;
 * decompression gets one block back and turns those two numbers into native order in place.
 * Failures return null and leave the reason in bm_errno, which successful calls and the free
 * functions set to 0.
 */
#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_internal.h"

#include <cerrno>
#include <cstdlib>

#include "common/compress/lc_run.h"
#include "common/compress/lib_comp.h"

// One per thread, so a failure in one thread does not show in another. Read it before freeing
// anything, since the free functions clear it.
thread_local int bm_errno = 0;

namespace {

void PutBigEndian32(unsigned char* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
}

int32_t GetBigEndian32(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                              (uint32_t{p[2]} << 8) | uint32_t{p[3]});
}

// The size is held in 64 bits and checked against the limit before anything is allocated. Without
// clearing, the rows hold arbitrary bytes until the caller fills them.
Bitmap* NewBitmap(int32_t width, int32_t height, bool cleared) {
  int64_t size = kBitmapBlockOverhead + BitmapImageBytes(width, height);
  if (size > kBitmapMaxBlockBytes) {
    bm_errno = EOVERFLOW;
    return nullptr;
  }
  void* block = cleared ? calloc(static_cast<size_t>(size), 1) : malloc(static_cast<size_t>(size));
  auto* bitmap = static_cast<Bitmap*>(block);
  if (bitmap == nullptr) {
    bm_errno = errno != 0 ? errno : ENOMEM;
    return nullptr;
  }
  bitmap->width = width;
  bitmap->height = height;
  bm_errno = 0;
  return bitmap;
}

}  // namespace

Bitmap* bm_CreateBitmap(int32_t width, int32_t height) { return NewBitmap(width, height, true); }
Bitmap* bm_CreateBitmapUncleared(int32_t width, int32_t height) { return NewBitmap(width, height, false); }

Bitmap* bm_CreateFaxPage() { return bm_CreateBitmap(kFaxPageWidth, kFaxPageHeight); }
int32_t bm_GetFaxPageWidth() { return kFaxPageWidth; }
int32_t bm_GetFaxPageHeight() { return kFaxPageHeight; }

void bm_FreeBitmap(Bitmap* bitmap) {
  free(bitmap);
  bm_errno = 0;
}

// The record takes over data without copying it, and bm_FreeCompBitmap passes it to free, so it
// must come from malloc. On failure it still belongs to the caller.
CompBitmap* bm_CreateCompBitmap(unsigned char* data, int32_t length) {
  auto* record = static_cast<CompBitmap*>(malloc(sizeof(CompBitmap)));
  if (record == nullptr) {
    bm_errno = errno != 0 ? errno : ENOMEM;
    return nullptr;
  }
  record->length = length;
  record->data = data;
  bm_errno = 0;
  return record;
}

void bm_FreeCompBitmap(CompBitmap* record) {
  if (record != nullptr) {
    free(record->data);
    free(record);
  }
  bm_errno = 0;
}

CompBitmap* bm_CreateCompBitmapFromBitmap(const Bitmap* bitmap) {
  if (bitmap == nullptr) {
    bm_errno = EINVAL;
    return nullptr;
  }
  auto* record = static_cast<CompBitmap*>(malloc(sizeof(CompBitmap)));
  if (record == nullptr) {
    bm_errno = errno != 0 ? errno : ENOMEM;
    return nullptr;
  }
  // The stream carries width and height in network order; they go in front
  // of the rows from a copy, so the caller's bitmap is never changed.
  unsigned char header[kBitmapHeaderBytes];
  PutBigEndian32(header, bitmap->width);
  PutBigEndian32(header + 4, bitmap->height);
  // Four bytes beyond the rows are compressed as well, so the block behind a bitmap has to reach
  // that far.
  size_t rows = static_cast<size_t>(BitmapImageBytes(bitmap->width, bitmap->height)) + 4;

  LcRun run;
  int result = lc_Enter(&run, LcMode::kCompress);
  if (result == 0) {
    lc_SetMemIo(&run, bitmap->bits, rows);
    lc_SetHeadBytes(&run, header, sizeof header);
    result = lc_Run(&run);
  }
  if (result != 0) {
    // The error is taken out of run before lc_Leave ends it.
    bm_errno = run.error != 0 ? run.error : EINVAL;
    lc_Leave(&run);
    free(record);
    return nullptr;
  }
  size_t length = 0;
  record->data = lc_TakeBlock(&run, &length);
  record->length = static_cast<int32_t>(length);
  lc_Leave(&run);
  bm_errno = 0;
  return record;
}

Bitmap* bm_CreateBitmapFromCompBitmap(const CompBitmap* record) {
  if (record == nullptr) {
    bm_errno = EINVAL;
    return nullptr;
  }
  Bitmap* bitmap = nullptr;
  int32_t length = 0;
  // errno keeps its value from earlier calls, so without this a failure that sets none would
  // report an old one.
  errno = 0;
  if (lc_DecompressMemToBitmap(record->data, record->length, &bitmap, &length) != 0) {
    bm_errno = errno != 0 ? errno : EINVAL;
    return nullptr;
  }
  if (bitmap == nullptr) {
    bm_errno = EINVAL;
    return nullptr;
  }
  // header points into bitmap itself: its first eight bytes are still in stream order, a width of
  // 1728 being 00 00 06 C0. The conversion must happen exactly once.
  const auto* header = reinterpret_cast<const unsigned char*>(bitmap);
  int32_t width = GetBigEndian32(header);
  int32_t height = GetBigEndian32(header + 4);
  bitmap->width = width;
  bitmap->height = height;
  bm_errno = 0;
  return bitmap;
}

// The weights add up to 1000, and dividing by 1000 * 256 brings 16-bit channels down to 0 to 255.
// White gives 65535000 / 256000 = 255 and full red 76; the largest sum fits 32 bits.
int bm_Luminance(uint16_t red, uint16_t green, uint16_t blue) {
  return static_cast<int>((299u * red + 587u * green + 114u * blue) / 256000u);
}
