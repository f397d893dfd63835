/*
 * Keeps an ordered, growing array of overlay items, draws it onto a page bitmap and converts it to
 * and from a flat byte buffer. Added items, including those mg_Deserialize reads back, go through
 * Append, so insertion order is also drawing and storage order. A bitmap item owns its compressed
 * record; mg_RemoveLast and mg_Free release it through mg_FreeItem. Outcomes are reported through
 * the return value together with bm_errno.
 */
#include "common/bitmap/overlay_list.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_blit.h"

namespace {

constexpr int kMissing = 22;  // EINVAL
constexpr int64_t kItemHead = 9;  // kind, x, y

int Fail(int error) {
  bm_errno = error;
  return -1;
}

// Each byte is widened to unsigned before the shift, because moving 0x80 or more into the top byte
// of a signed int would overflow. FF FF FF FE comes back as -2.
int32_t GetWord(const unsigned char* p) {
  return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) |
                              uint32_t{p[3]});
}

// Appends an item; a failure to grow leaves the list as it was.
int Append(MgList* list, const MgItem& item) {
  size_t size = (static_cast<size_t>(list->count) + 1) * sizeof(MgItem);
  // The new block goes into a separate pointer first: storing a failed realloc straight into
  // list->items would lose the old array. count rises only once the slot exists.
  void* grown = list->items != nullptr ? realloc(list->items, size) : malloc(size);
  if (grown == nullptr) return Fail(ENOMEM);
  list->items = static_cast<MgItem*>(grown);
  list->items[list->count++] = item;
  bm_errno = 0;
  return 0;
}

MgItem BitmapItem(int32_t x, int32_t y, CompBitmap* bitmap) { return MgItem{kMgBitmap, x, y, bitmap, 0, 0}; }

// Must agree byte for byte with what mg_Serialize writes, which sizes its buffer from this. A
// rectangle takes 9 + 8 = 17 bytes, a bitmap of 5 compressed bytes 9 + 4 + 5 = 18, and a bitmap
// that is null or has no length 13.
int64_t ItemBytes(const MgItem& item) {
  if (item.kind == kMgRect) return kItemHead + 8;
  return kItemHead + 4 + (item.bitmap != nullptr && item.bitmap->length > 0 ? item.bitmap->length : 0);
}

}  // namespace

unsigned char* bm_SetWord(unsigned char* p, int32_t value) {
  uint32_t v = static_cast<uint32_t>(value);
  p[0] = static_cast<unsigned char>(v >> 24);
  p[1] = static_cast<unsigned char>(v >> 16);
  p[2] = static_cast<unsigned char>(v >> 8);
  p[3] = static_cast<unsigned char>(v);
  return p;
}

int mg_AddBitmap(MgList* list, int32_t x, int32_t y, Bitmap* bitmap) {
  if (list == nullptr || bitmap == nullptr) {
    bm_FreeBitmap(bitmap);
    return Fail(kMissing);
  }
  CompBitmap* compressed = bm_CreateCompBitmapFromBitmap(bitmap);
  // Saved before the bitmap is freed, so the reason reported is the compression's whatever happens
  // to bm_errno in between.
  int error = bm_errno;
  bm_FreeBitmap(bitmap);
  if (compressed == nullptr) return Fail(error);
  if (Append(list, BitmapItem(x, y, compressed)) != 0) {
    // No item took the record over, so it has to be freed here.
    bm_FreeCompBitmap(compressed);
    return Fail(ENOMEM);
  }
  return 0;
}

int mg_AddCompBitmap(MgList* list, int32_t x, int32_t y, CompBitmap* bitmap) {
  if (list == nullptr || bitmap == nullptr) return Fail(kMissing);
  return Append(list, BitmapItem(x, y, bitmap));
}

int mg_AddRect(MgList* list, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (list == nullptr) return Fail(kMissing);
  return Append(list, MgItem{kMgRect, x, y, nullptr, width, height});
}

int32_t mg_Count(const MgList* list) { return list != nullptr ? list->count : 0; }

void mg_RemoveLast(MgList* list) {
  if (list == nullptr || list->count <= 0) {
    bm_errno = kMissing;
    return;
  }
  mg_FreeItem(&list->items[--list->count]);
  // An emptied list gives up its array and goes back to a null pointer, which Append answers with
  // a fresh malloc; this also avoids a realloc to size 0.
  if (list->count == 0) {
    free(list->items);
    list->items = nullptr;
  } else if (void* shrunk = realloc(list->items, static_cast<size_t>(list->count) * sizeof(MgItem))) {
    list->items = static_cast<MgItem*>(shrunk);  // (a failed shrink keeps the larger block)
  }
  bm_errno = 0;
}

int mg_Render(const MgList* list, Bitmap* destination) {
  if (list == nullptr || destination == nullptr) return Fail(kMissing);
  // Order matters: a rectangle clears what earlier items drew beneath it but not what later ones
  // add. Bitmaps are decompressed one at a time and freed at once.
  for (int32_t i = 0; i < list->count; ++i) {
    const MgItem& item = list->items[i];
    if (item.kind == kMgRect) {
      bm_ClearRect(destination, item.x, item.y, item.width, item.height);
      continue;
    }
    Bitmap* bitmap = bm_CreateBitmapFromCompBitmap(item.bitmap);
    if (bitmap == nullptr) return -1;  // bm_errno from the decompression
    bm_Overlay(destination, item.x, item.y, bitmap);
    bm_FreeBitmap(bitmap);
  }
  bm_errno = 0;
  return 0;
}

int mg_Serialize(const MgList* list, unsigned char** buffer, int32_t* length) {
  if (buffer == nullptr || length == nullptr) return Fail(kMissing);
  *buffer = nullptr;
  *length = 0;
  if (list == nullptr || list->count <= 0) return Fail(0);
  int64_t total = 0;
  for (int32_t i = 0; i < list->count; ++i) total += ItemBytes(list->items[i]);
  // The sum is kept in 64 bits so that a list too large for the 32-bit length is refused here
  // instead of wrapping.
  if (total > INT32_MAX) return Fail(EOVERFLOW);
  auto* out = static_cast<unsigned char*>(calloc(static_cast<size_t>(total), 1));
  if (out == nullptr) return Fail(ENOMEM);
  unsigned char* p = out;
  for (int32_t i = 0; i < list->count; ++i) {
    const MgItem& item = list->items[i];
    *p++ = item.kind;
    bm_SetWord(p, item.x);
    bm_SetWord(p + 4, item.y);
    p += 8;
    if (item.kind == kMgRect) {
      bm_SetWord(p, item.width);
      bm_SetWord(p + 4, item.height);
      p += 8;
    } else {
      // Taking n from ItemBytes keeps the stored length equal to the space counted for it, and
      // gives 0 for a null bitmap, whose data is then not touched.
      int32_t n = static_cast<int32_t>(ItemBytes(item) - kItemHead - 4);
      bm_SetWord(p, n);
      if (n > 0) memcpy(p + 4, item.bitmap->data, static_cast<size_t>(n));
      p += 4 + n;
    }
  }
  *buffer = out;
  *length = static_cast<int32_t>(total);
  bm_errno = 0;
  return 0;
}

MgList* mg_Deserialize(const unsigned char* buffer, int32_t length) {
  auto* list = static_cast<MgList*>(calloc(1, sizeof(MgList)));
  if (list == nullptr) {
    bm_errno = ENOMEM;
    return nullptr;
  }
  bm_errno = 0;
  if (buffer == nullptr && length > 0) {
    bm_errno = kMissing;
    return list;
  }
  int64_t at = 0;
  const int64_t end = length > 0 ? length : 0;
  while (at < end) {
    // Each field is checked against what is left before it is read.
    const unsigned char kind = buffer[at];
    // An item needs at least 9 + 4 = 13 bytes, so kind, x, y and a bitmap's length can be read
    // after this one test. A rectangle needs 17 and is tested again below.
    if ((kind != kMgBitmap && kind != kMgRect) || end - at < kItemHead + 4) {
      bm_errno = kMissing;
      break;
    }
    const int32_t x = GetWord(buffer + at + 1), y = GetWord(buffer + at + 5);
    at += kItemHead;
    int result;
    if (kind == kMgRect) {
      if (end - at < 8) {
        bm_errno = kMissing;
        break;
      }
      result = mg_AddRect(list, x, y, GetWord(buffer + at), GetWord(buffer + at + 4));
      at += 8;
    } else {
      const int32_t n = GetWord(buffer + at);
      at += 4;
      // The negative case needs its own test, since it would pass the comparison with the bytes
      // left.
      if (n < 0 || end - at < n) {
        bm_errno = kMissing;
        break;
      }
      // malloc(0) may return null, which would look like a lack of memory, so an empty bitmap
      // still asks for one byte.
      auto* data = static_cast<unsigned char*>(malloc(n > 0 ? static_cast<size_t>(n) : 1));
      CompBitmap* record = data != nullptr ? bm_CreateCompBitmap(data, n) : nullptr;
      if (record == nullptr) {
        free(data);
        bm_errno = ENOMEM;
        break;
      }
      if (n > 0) memcpy(data, buffer + at, static_cast<size_t>(n));
      result = mg_AddCompBitmap(list, x, y, record);
      if (result != 0) bm_FreeCompBitmap(record);
      at += n;
    }
    if (result != 0) {
      bm_errno = ENOMEM;
      break;
    }
  }
  return list;
}

void mg_FreeItem(MgItem* item) {
  if (item == nullptr) return;
  // The pointer is cleared afterwards, so freeing the same item twice does no harm.
  if (item->kind == kMgBitmap && item->bitmap != nullptr) bm_FreeCompBitmap(item->bitmap);
  item->bitmap = nullptr;
}

void mg_Free(MgList* list) {
  if (list == nullptr) return;
  for (int32_t i = 0; i < list->count; ++i) mg_FreeItem(&list->items[i]);
  free(list->items);
  free(list);
}
