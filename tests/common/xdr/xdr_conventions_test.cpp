// The encoding conventions, from the edge cases the record tables fix.
#include "common/xdr/xdr_conventions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/common/xdr/xdr_buffer.h"

namespace {

using xdrtest::Bytes;
using xdrtest::Decode;
using xdrtest::Encode;
using xdrtest::Units;

// ------------------------------------------------------------ fixed strings

struct StringCase {
  const char* name;
  std::vector<uint8_t> array;  // the in-memory array, n bytes
  std::vector<uint32_t> units;
};

// googletest picks this up when it prints a parameter; without it a failing case would be shown as
// a dump of the struct's raw bytes.
void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }

class FixedStringEncoding : public ::testing::TestWithParam<StringCase> {};

TEST_P(FixedStringEncoding, SendsOneSignExtendedUnitPerByte) {
  std::vector<uint8_t> array = GetParam().array;
  const auto bytes = Encode([&](XDR* x) {
    return ztxdr::FixedString(x, reinterpret_cast<char*>(array.data()), static_cast<u_int>(array.size()));
  });
  EXPECT_EQ(Units(bytes), GetParam().units);
  // Units drops a trailing group of fewer than four bytes, so the length is checked on its own.
  EXPECT_EQ(bytes.size(), 4 * array.size());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FixedStringEncoding,
    ::testing::Values(
        StringCase{"AbcInEleven", {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0},
                   {0x61, 0x62, 0x63, 0, 0, 0, 0, 0, 0, 0, 0}},
        StringCase{"HighBytesSignExtended", {0xE4, 0x80, 0x7F, 0}, {0xFFFFFFE4, 0xFFFFFF80, 0x7F, 0}},
        StringCase{"BytesBehindTheNulTravelToo", {'x', 0, 'y', 0xFF}, {0x78, 0, 0x79, 0xFFFFFFFF}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FixedStringDecoding, KeepsTheLowEightBitsOfEachUnit) {
  char s[4] = {1, 1, 1, 1};
  // 0x00000141 becomes 0x41: the upper 24 bits are dropped without an error, whether or not they
  // are a sign extension.
  ASSERT_TRUE(Decode(Bytes({0xFFFFFFE4, 0x00000141, 0x7F, 0}), [&](XDR* x) { return ztxdr::FixedString(x, s); }));
  EXPECT_EQ(static_cast<uint8_t>(s[0]), 0xE4);
  EXPECT_EQ(s[1], 0x41);
  EXPECT_EQ(s[2], 0x7F);
}

TEST(FixedStringDecoding, TerminatesAStringThatFillsItsArray) {
  char s[4];
  // The four units hold no NUL. The decoder gives up the last character for one, so z is lost and
  // the result can be read as a C string.
  ASSERT_TRUE(Decode(Bytes({'w', 'x', 'y', 'z'}), [&](XDR* x) { return ztxdr::FixedString(x, s); }));
  EXPECT_STREQ(s, "wxy");
}

TEST(FixedStringDecoding, FailsOnAShortStream) {
  char s[11];
  EXPECT_FALSE(Decode(Bytes({'a', 'b', 'c'}), [&](XDR* x) { return ztxdr::FixedString(x, s); }));
}

// ------------------------------------------------------ shorts and bools

TEST(ShortEncoding, TravelsAsFourBytesSignExtendedAndDecodesTheLow16Bits) {
  struct Case {
    short value;
    uint32_t unit;
  } const cases[] = {{-2, 0xFFFFFFFE}, {0x7FFF, 0x7FFF}, {-32768, 0xFFFF8000}};
  for (const Case& c : cases) {
    short v = c.value;
    EXPECT_EQ(Units(Encode([&](XDR* x) { return xdr_short(x, &v); })), std::vector<uint32_t>{c.unit});
  }
  short decoded = 0;
  // The unit doesn't fit a short; 0x12345 loses its upper half and decodes as 0x2345 instead of
  // failing.
  ASSERT_TRUE(Decode(Bytes({0x00012345}), [&](XDR* x) { return xdr_short(x, &decoded); }));
  EXPECT_EQ(decoded, 0x2345);
}

TEST(BoolEncoding, SendsOneForAnyNonZeroAndDecodesAnyNonZeroAsTrue) {
  bool_t v = 5;
  EXPECT_EQ(Units(Encode([&](XDR* x) { return xdr_bool(x, &v); })), std::vector<uint32_t>{1});
  bool_t decoded = FALSE;
  ASSERT_TRUE(Decode(Bytes({7}), [&](XDR* x) { return xdr_bool(x, &decoded); }));
  EXPECT_TRUE(decoded);
}

// ------------------------------------------------------------ byte arrays

TEST(ByteArray, FiveBytesTakeTwelveOnTheWire) {
  char data[] = {1, 2, 3, 4, 5};
  char* bytes = data;
  u_int length = 5;
  const auto wire = Encode([&](XDR* x) { return ztxdr::ByteArray(x, &bytes, &length); });
  // Four bytes of length, five of data and three zero bytes that pad the data to a multiple of
  // four.
  EXPECT_EQ(wire, (std::vector<uint8_t>{0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0}));
}

TEST(ByteArray, EmptyArrayIsItsLengthAloneAndDecodesToNull) {
  char* bytes = nullptr;
  u_int length = 0;
  EXPECT_EQ(Encode([&](XDR* x) { return ztxdr::ByteArray(x, &bytes, &length); }).size(), 4u);
  ASSERT_TRUE(Decode(Bytes({0}), [&](XDR* x) { return ztxdr::ByteArray(x, &bytes, &length); }));
  // The pointer was null before the decode too, so this shows that a zero length allocates
  // nothing.
  EXPECT_EQ(bytes, nullptr);
}

TEST(ByteArray, LargeArrayRoundTrips) {
  std::vector<char> data(300001);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
  char* bytes = data.data();
  u_int length = static_cast<u_int>(data.size());
  bool ok = false;
  // 300001 bytes need 300008 on the wire with the length and three bytes of padding, more than
  // Encode's default of 65536, so the capacity is given.
  const auto wire = Encode([&](XDR* x) { return ztxdr::ByteArray(x, &bytes, &length); }, &ok, 400000);
  ASSERT_TRUE(ok);
  char* decoded = nullptr;
  u_int decoded_length = 0;
  ASSERT_TRUE(Decode(wire, [&](XDR* x) { return ztxdr::ByteArray(x, &decoded, &decoded_length); }));
  ASSERT_EQ(decoded_length, length);
  EXPECT_EQ(std::memcmp(decoded, data.data(), length), 0);
  std::free(decoded);
}

TEST(ByteArray, AbsurdLengthInAShortStreamFailsWithoutKeepingMemory) {
  // Eight bytes follow the length. 0xFFFFFFF0 is close enough to the 32-bit limit for an added
  // size to wrap, 0x7FFFFFFF rounds up to 0x80000000, and 100000 is plausible but still more than
  // the stream holds. After the failure the caller must have nothing to free.
  for (uint32_t claimed : {0xFFFFFFF0u, 0x7FFFFFFFu, 100000u}) {
    char* bytes = nullptr;
    u_int length = 0;
    EXPECT_FALSE(Decode(Bytes({claimed, 0x01020304, 0x05060708}),
                        [&](XDR* x) { return ztxdr::ByteArray(x, &bytes, &length); }))
        << claimed;
    EXPECT_EQ(bytes, nullptr);
    EXPECT_EQ(length, 0u);
  }
}

// ------------------------------------------------------------------ lists

struct Item {
  Item* next;
  int32_t value;
};

// Codes the payload alone; the list routines handle the links. It also serves FreeList, where
// xdr_int32_t has nothing to release.
bool_t ItemFields(XDR* x, Item* item) { return xdr_int32_t(x, &item->value); }

// tail points at the link to fill next, the head at first, so the first node needs no special
// case. calloc leaves next null, which ends the list, and an empty input gives a null head.
Item* MakeList(const std::vector<int32_t>& values) {
  Item* head = nullptr;
  Item** tail = &head;
  for (int32_t v : values) {
    *tail = static_cast<Item*>(std::calloc(1, sizeof(Item)));
    (*tail)->value = v;
    tail = &(*tail)->next;
  }
  return head;
}

std::vector<int32_t> Values(const Item* head) {
  std::vector<int32_t> values;
  for (; head != nullptr; head = head->next) values.push_back(head->value);
  return values;
}

void FreeItems(Item** head) {
  XDR x;
  // Freeing uses no stream, so the operation is the one field set; a field routine passed here
  // must not rely on another.
  x.x_op = XDR_FREE;
  ztxdr::FreeList(&x, head, ItemFields);
}

struct ListCase {
  const char* name;
  bool next_first;
  std::vector<int32_t> values;
  std::vector<uint32_t> wire;
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class ListLayout : public ::testing::TestWithParam<ListCase> {
 protected:
  bool_t Run(XDR* x, Item** head) {
    return GetParam().next_first ? ztxdr::NextFirstList(x, head, ItemFields)
                                 : ztxdr::ValueFirstList(x, head, ItemFields);
  }
};

TEST_P(ListLayout, EncodesInItsWireOrder) {
  Item* head = MakeList(GetParam().values);
  EXPECT_EQ(Units(Encode([&](XDR* x) { return Run(x, &head); })), GetParam().wire);
  FreeItems(&head);
}

TEST_P(ListLayout, DecodingRestoresTheFirstOrder) {
  Item* head = nullptr;
  ASSERT_TRUE(Decode(Bytes(GetParam().wire), [&](XDR* x) { return Run(x, &head); }));
  // The next-first wire 1 1 1 0 30 20 10 has all the markers first and then the values from the
  // last node back, so the decoder has to turn them round to give 10, 20, 30. Value-first data
  // arrives in list order.
  EXPECT_EQ(Values(head), GetParam().values);
  FreeItems(&head);
}

TEST_P(ListLayout, EveryTruncationFailsAndLeavesAFreeableList) {
  const auto wire = Bytes(GetParam().wire);
  // Steps of one unit, from nothing up to one unit short of the whole: a seven-unit wire gives
  // seven cuts. A failed decode must leave the nodes it made reachable from head, or FreeItems
  // could not release them.
  for (std::size_t cut = 0; cut < wire.size(); cut += 4) {
    Item* head = nullptr;
    const std::vector<uint8_t> shorter(wire.begin(), wire.begin() + static_cast<long>(cut));
    EXPECT_FALSE(Decode(shorter, [&](XDR* x) { return Run(x, &head); })) << cut;
    FreeItems(&head);  // the sanitizer reports what is left
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListLayout,
    ::testing::Values(ListCase{"NextFirstThree", true, {10, 20, 30}, {1, 1, 1, 0, 30, 20, 10}},
                      ListCase{"NextFirstOne", true, {10}, {1, 0, 10}},
                      ListCase{"NextFirstEmpty", true, {}, {0}},
                      ListCase{"ValueFirstThree", false, {10, 20, 30}, {1, 10, 1, 20, 1, 30, 0}},
                      ListCase{"ValueFirstEmpty", false, {}, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// A list as long as a big server answer: one level of recursion per element
// would exhaust the stack long before its end.
TEST(LongLists, DecodeWithoutRecursion) {
  constexpr int32_t kCount = 500000;
  for (const bool next_first : {true, false}) {
    std::vector<int32_t> values(kCount);
    for (int32_t i = 0; i < kCount; ++i) values[i] = i;
    Item* head = MakeList(values);
    bool ok = false;
    // An element takes eight bytes, marker and value, and the end marker four, so 4000004 bytes
    // are written into a buffer of 4000008.
    const auto wire = Encode(
        [&](XDR* x) {
          return next_first ? ztxdr::NextFirstList(x, &head, ItemFields) : ztxdr::ValueFirstList(x, &head, ItemFields);
        },
        &ok, 8u * kCount + 8);
    ASSERT_TRUE(ok);
    FreeItems(&head);
    ASSERT_TRUE(Decode(wire, [&](XDR* x) {
      return next_first ? ztxdr::NextFirstList(x, &head, ItemFields) : ztxdr::ValueFirstList(x, &head, ItemFields);
    }));
    EXPECT_EQ(Values(head), values);
    FreeItems(&head);
  }
}

// ------------------------------------------------------- versioned records

struct Versioned {
  int32_t version;
  union {
    int32_t v1;
  } u;
};

// The entry with a null routine ends the table. A version that matches nothing before it goes to
// the default routine, which VersionedRoutine passes as null, and xdr_union then returns false.
const xdr_discrim kOnlyOne[] = {{1, ztxdr::Proc(xdr_int32_t)}, {__dontcare__, nullptr}};

bool_t VersionedRoutine(XDR* x, Versioned* r) {
  return xdr_union(x, &r->version, reinterpret_cast<char*>(&r->u), kOnlyOne, nullptr);
}

TEST(VersionedRecords, AcceptedVersionTravelsBeforeItsRecord) {
  Versioned r{1, {42}};
  EXPECT_EQ(Units(Encode([&](XDR* x) { return VersionedRoutine(x, &r); })), (std::vector<uint32_t>{1, 42}));
}

TEST(VersionedRecords, VersionOutsideTheSetFailsBothWays) {
  Versioned r{2, {42}};
  bool ok = true;
  Encode([&](XDR* x) { return VersionedRoutine(x, &r); }, &ok);
  EXPECT_FALSE(ok);
  // The stream is complete, so the version is what makes this fail.
  EXPECT_FALSE(Decode(Bytes({2, 42}), [&](XDR* x) { return VersionedRoutine(x, &r); }));
}

}  // namespace
