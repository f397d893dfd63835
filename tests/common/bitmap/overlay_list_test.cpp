// The overlay list: adding, removing, rendering, and the serialised form
// with buffers that are cut short or lie.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_pixels.h"
#include "common/bitmap/overlay_list.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The data comes from malloc and goes to bm_CreateCompBitmap. The tests hand the result to
// mg_AddCompBitmap and release it through mg_Free on the list, never on its own. The three bytes
// are not a valid compressed stream, so they suit storing and serialising but make rendering fail.
CompBitmap* ThreeBytes() {
  auto* data = static_cast<unsigned char*>(malloc(3));
  data[0] = 0xA1;
  data[1] = 0xB2;
  data[2] = 0xC3;
  return bm_CreateCompBitmap(data, 3);
}

// Zeroed memory is a valid empty list: count 0 and items null. The tests release the list itself
// through mg_Free too.
MgList* NewList() { return static_cast<MgList*>(calloc(1, sizeof(MgList))); }

// Item one takes bytes 0 to 15: kind 0, x at 1, y at 5, data length at 9, data at 13. Item two
// takes bytes 16 to 32: kind 1, then x, y, width and height at 17, 21, 25 and 29. The bad buffers
// below depend on these offsets.
const Bytes kExample = {0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0xA1, 0xB2, 0xC3,
                        1, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6};

TEST(OverlaySerialised, IsItemsBackToBackInBigEndian) {
  MgList* list = NewList();
  ASSERT_EQ(mg_AddCompBitmap(list, 1, 2, ThreeBytes()), 0);
  ASSERT_EQ(mg_AddRect(list, 3, 4, 5, 6), 0);
  EXPECT_EQ(mg_Count(list), 2);
  unsigned char* buffer = nullptr;
  int32_t length = 0;
  ASSERT_EQ(mg_Serialize(list, &buffer, &length), 0);
  EXPECT_EQ(Bytes(buffer, buffer + length), kExample);
  free(buffer);
  mg_Free(list);
}

TEST(OverlaySerialised, ReadsBackWhatWasWritten) {
  MgList* list = mg_Deserialize(kExample.data(), static_cast<int32_t>(kExample.size()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(bm_errno, 0);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(list->items[0].kind, kMgBitmap);
  EXPECT_EQ(list->items[0].x, 1);
  EXPECT_EQ(list->items[0].y, 2);
  ASSERT_EQ(list->items[0].bitmap->length, 3);
  EXPECT_EQ(Bytes(list->items[0].bitmap->data, list->items[0].bitmap->data + 3), (Bytes{0xA1, 0xB2, 0xC3}));
  EXPECT_NE(list->items[0].bitmap->data, kExample.data() + 13) << "data is copied";
  EXPECT_EQ(list->items[1].kind, kMgRect);
  EXPECT_EQ(list->items[1].width, 5);
  EXPECT_EQ(list->items[1].height, 6);
  mg_Free(list);
}

// A damaged form of kExample and the number of leading items that must survive reading it.
struct BadBuffer {
  const char* name;
  Bytes bytes;
  int32_t itemsKept;
};

// GoogleTest finds this by argument lookup and prints the case's name where it would otherwise
// dump the struct.
void PrintTo(const BadBuffer& c, std::ostream* os) { *os << c.name; }

class OverlayDeserialise : public testing::TestWithParam<BadBuffer> {};

// A damaged buffer still gives a list, so a null check does not reveal the damage; bm_errno does.
// The partial list has to be freed like a complete one.
TEST_P(OverlayDeserialise, KeepsTheItemsThatFitAndReports22) {
  const BadBuffer& c = GetParam();
  MgList* list = mg_Deserialize(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(bm_errno, 22);
  EXPECT_EQ(mg_Count(list), c.itemsKept);
  mg_Free(list);
}

// Keeps the first n bytes; n must not exceed the 33 bytes of kExample.
Bytes Cut(size_t n) { return Bytes(kExample.begin(), kExample.begin() + static_cast<long>(n)); }

// Overwrites the first item's big-endian data length at bytes 9 to 12 and leaves the data alone.
// For 1000 the field becomes 0, 0, 3, 0xE8 while 3 data bytes still follow.
Bytes WithLength(int32_t n) {
  Bytes b = kExample;
  b[9] = static_cast<unsigned char>(static_cast<uint32_t>(n) >> 24);
  b[10] = static_cast<unsigned char>(n >> 16);
  b[11] = static_cast<unsigned char>(n >> 8);
  b[12] = static_cast<unsigned char>(n);
  return b;
}

// The first item ends at byte 16, so a cut at 20 or 30 keeps it and loses the rectangle, while a
// cut at 7 or 15 keeps nothing. A bad length in the first item also keeps nothing, although the
// rectangle's bytes are intact: reading stops at the first bad item.
INSTANTIATE_TEST_SUITE_P(
    Buffers, OverlayDeserialise,
    testing::Values(BadBuffer{"CutAfter20", Cut(20), 1}, BadBuffer{"CutInFirstHeader", Cut(7), 0},
                    BadBuffer{"CutInFirstData", Cut(15), 0}, BadBuffer{"CutInLastField", Cut(30), 1},
                    BadBuffer{"LengthBeyondTheBuffer", WithLength(1000), 0},
                    BadBuffer{"HugeLength", WithLength(0x7FFFFFFF), 0},
                    BadBuffer{"NegativeLength", WithLength(-4), 0},
                    BadBuffer{"UnknownKind",
                              [] {
                                Bytes b = kExample;
                                // Byte 16 is the second item's kind, so the bitmap before it is
                                // kept.
                                b[16] = 7;
                                return b;
                              }(),
                              1}),
    [](const testing::TestParamInfo<BadBuffer>& info) { return std::string(info.param.name); });

// A zero or negative length counts as an empty list, not as damage: bm_errno is 0 here, where a
// cut buffer gives 22.
TEST(OverlayDeserialise, NothingToReadGivesAnEmptyList) {
  for (int32_t length : {0, -5}) {
    MgList* list = mg_Deserialize(kExample.data(), length);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->items, nullptr);
    EXPECT_EQ(bm_errno, 0);
    mg_Free(list);
  }
}

TEST(OverlayList, EmptyOrMissingListsAreRefused) {
  // The pointer starts non-null so that the null check below proves mg_Serialize wrote to it.
  unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
  int32_t length = 9;
  MgList* empty = NewList();
  // A stale error shows that serialising an empty list resets bm_errno to 0 even though it returns
  // -1. Callers can tell this case from a real failure by that.
  bm_errno = 5;
  EXPECT_EQ(mg_Serialize(empty, &buffer, &length), -1);
  EXPECT_EQ(bm_errno, 0);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(mg_Serialize(nullptr, &buffer, &length), -1);
  mg_RemoveLast(empty);
  EXPECT_EQ(bm_errno, 22);

  EXPECT_EQ(mg_AddRect(nullptr, 0, 0, 1, 1), -1);
  EXPECT_EQ(bm_errno, 22);
  EXPECT_EQ(mg_AddBitmap(nullptr, 0, 0, bm_CreateBitmap(8, 8)), -1);  // the bitmap is freed anyway
  EXPECT_EQ(mg_AddCompBitmap(nullptr, 0, 0, nullptr), -1);
  EXPECT_EQ(mg_Count(nullptr), 0);
  mg_RemoveLast(nullptr);
  EXPECT_EQ(bm_errno, 22);
  mg_Free(nullptr);
  mg_Free(empty);
}

// A record that claims more bytes than one serialised buffer can count is
// refused before anything is allocated or read.
TEST(OverlaySerialised, ListTooLongForOneBufferIsRefused) {
  MgList* list = NewList();
  CompBitmap* lying = ThreeBytes();
  // The item's 13 header bytes plus INT32_MAX - 5 pass the int32_t limit by 8. The block really
  // holds 3 bytes, so copying by this length would read far outside it.
  lying->length = INT32_MAX - 5;
  ASSERT_EQ(mg_AddCompBitmap(list, 0, 0, lying), 0);
  unsigned char* buffer = reinterpret_cast<unsigned char*>(1);
  int32_t length = 9;
  EXPECT_EQ(mg_Serialize(list, &buffer, &length), -1);
  EXPECT_EQ(bm_errno, EOVERFLOW);
  EXPECT_EQ(buffer, nullptr);
  EXPECT_EQ(length, 0);
  mg_Free(list);
}

// The three kinds of add are mixed so that removal has to release bitmap items as well as
// rectangles. Items must be null once the count reaches 0, the same state as a fresh list.
TEST(OverlayList, RemoveLastShrinksAndFreesAtZero) {
  MgList* list = NewList();
  mg_AddBitmap(list, 0, 0, bm_CreateBitmap(16, 16));
  mg_AddCompBitmap(list, 0, 0, ThreeBytes());
  mg_AddRect(list, 1, 1, 2, 2);
  for (int32_t expected : {2, 1, 0}) {
    mg_RemoveLast(list);
    EXPECT_EQ(bm_errno, 0);
    EXPECT_EQ(mg_Count(list), expected);
  }
  EXPECT_EQ(list->items, nullptr);
  mg_Free(list);
}

TEST(OverlayList, RendersBitmapsAndRectanglesInOrder) {
  Bitmap* stamp = bm_CreateBitmap(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) bm_SetPixel(stamp, x, y);
  MgList* list = NewList();
  ASSERT_EQ(mg_AddBitmap(list, 5, 5, stamp), 0);     // black 5..24 x 5..14
  ASSERT_EQ(mg_AddRect(list, 10, 0, 4, 100), 0);     // then white columns 10..13
  ASSERT_EQ(mg_AddRect(list, -50, 14, 500, 500), 0);  // and row 14 on, clipped
  Bitmap* page = bm_CreateBitmap(40, 30);
  EXPECT_EQ(mg_Render(list, page), 0);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      // Rows stop at 13, not 14, because the last rectangle whitens the stamp's bottom row. So
      // (9,5) is black, (10,5) is white from the column rectangle, and (5,14) is white again.
      // Drawing the rectangles before the stamp would leave all of it black.
      bool black = x >= 5 && x <= 24 && y >= 5 && y <= 13 && !(x >= 10 && x <= 13);
      ASSERT_EQ(bm_GetPixel(page, x, y) != 0, black) << x << "," << y;
    }
  bm_FreeBitmap(page);
  mg_Free(list);
}

TEST(OverlayList, RenderStopsAtABitmapThatDoesNotDecompress) {
  Bitmap* stamp = bm_CreateBitmap(8, 1);
  bm_SetPixel(stamp, 0, 0);
  MgList* list = NewList();
  mg_AddBitmap(list, 2, 2, stamp);
  mg_AddCompBitmap(list, 0, 0, ThreeBytes());  // not a stream
  mg_AddRect(list, 0, 0, 100, 100);            // never reached
  Bitmap* page = bm_CreateBitmap(16, 8);
  // Keeps anything the failing render writes to stderr out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_EQ(mg_Render(list, page), -1);
  testing::internal::GetCapturedStderr();
  // This pixel also shows that rendering stopped: the rectangle after the bad item covers the
  // whole page and would have cleared it.
  EXPECT_NE(bm_GetPixel(page, 2, 2), 0) << "the item before stays drawn";
  bm_FreeBitmap(page);
  mg_Free(list);
}

TEST(OverlayList, SerialisedBitmapsRenderTheSameAfterReading) {
  Bitmap* stamp = bm_CreateBitmap(33, 7);
  for (int i = 0; i < 33; ++i) bm_SetPixel(stamp, i, i % 7);
  MgList* list = NewList();
  // The negative x pushes the stamp's first three columns off the page, so the sign has to survive
  // serialising and the clipping has to match in both renders.
  mg_AddBitmap(list, -3, 4, stamp);
  mg_AddRect(list, 0, 6, 10, 1);
  unsigned char* buffer = nullptr;
  int32_t length = 0;
  ASSERT_EQ(mg_Serialize(list, &buffer, &length), 0);
  MgList* back = mg_Deserialize(buffer, length);
  Bitmap* a = bm_CreateBitmap(50, 20);
  Bitmap* b = bm_CreateBitmap(50, 20);
  mg_Render(list, a);
  mg_Render(back, b);
  // Compares the whole blocks, not just the pixels, which works because both pages have the same
  // size.
  EXPECT_EQ(std::memcmp(a, b, static_cast<size_t>(kBitmapBlockOverhead + BitmapImageBytes(50, 20))), 0);
  // The stamp covers rows 4 to 10, so rows 11 to 19 stay blank.
  EXPECT_GT(bm_CountBlankLinesBottom(a, 100), 0);
  free(buffer);
  bm_FreeBitmap(a);
  bm_FreeBitmap(b);
  mg_Free(list);
  mg_Free(back);
}

TEST(SetWord, StoresBigEndianAndGivesThePointer) {
  unsigned char p[4];
  EXPECT_EQ(bm_SetWord(p, 0x01020304), p);
  EXPECT_EQ(Bytes(p, p + 4), (Bytes{1, 2, 3, 4}));
  // Negative values are stored in two's complement, as an item's x or y may need.
  bm_SetWord(p, -2);
  EXPECT_EQ(Bytes(p, p + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
}

}  // namespace
