// The overlay list: bitmaps and white rectangles to lay over a page in
// order, with a serialised form (items back to back, integers big-endian):
//   kind (1 byte) | x (4) | y (4) | kind 0: length n (4), n bytes of the
//   compressed bitmap | kind 1: width (4), height (4).
// Functions give 0, or -1 with the reason in bm_errno (22 for a missing
// list).
#ifndef ZT_COMMON_BITMAP_OVERLAY_LIST_H
#define ZT_COMMON_BITMAP_OVERLAY_LIST_H

#include <cstdint>

#include "common/bitmap/bitmap_record.h"

constexpr unsigned char kMgBitmap = 0;
constexpr unsigned char kMgRect = 1;

struct MgItem {
  unsigned char kind;
  int32_t x, y;
  CompBitmap* bitmap;     // kind 0: owned by the item
  int32_t width, height;  // kind 1
};

// Created empty (count 0, no items) by its owner or by mg_Deserialize.
struct MgList {
  int32_t count;
  MgItem* items;  // in order of insertion, null when empty
};

// Compresses the bitmap into a kind-0 item and frees the bitmap, also when
// anything fails.
int mg_AddBitmap(MgList* list, int32_t x, int32_t y, Bitmap* bitmap);
// Appends a kind-0 item that takes over the record (which stays the
// caller's when this fails).
int mg_AddCompBitmap(MgList* list, int32_t x, int32_t y, CompBitmap* bitmap);
int mg_AddRect(MgList* list, int32_t x, int32_t y, int32_t width, int32_t height);

int32_t mg_Count(const MgList* list);  // 0 for a null list

// Removes the last item (freeing its bitmap); bm_errno 22 when there is none.
void mg_RemoveLast(MgList* list);

// Draws the items in order: bitmaps OR-ed in, rectangles cleared. Stops with
// -1 at the first bitmap that does not decompress (the ones before stay).
int mg_Render(const MgList* list, Bitmap* destination);

// The serialised form in a new buffer the caller frees. An empty or null
// list gives -1 with bm_errno 0 and no buffer.
int mg_Serialize(const MgList* list, unsigned char** buffer, int32_t* length);

// A new list from a serialised form. Reading stops at the first item that
// does not fit in what is left of the buffer, or whose kind is unknown:
// bm_errno is then 22 and the list holds the items before it. A length
// below 1 gives an empty list. Null only when no list can be allocated.
MgList* mg_Deserialize(const unsigned char* buffer, int32_t length);

// Frees every item's bitmap, the items and the list; null is accepted.
void mg_Free(MgList* list);
// Frees the bitmap of a kind-0 item.
void mg_FreeItem(MgItem* item);

// Stores value at p as four big-endian bytes; gives p.
unsigned char* bm_SetWord(unsigned char* p, int32_t value);

#endif
