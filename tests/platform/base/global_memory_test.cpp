// Movable memory and the system's scaling: blocks by handle, locks that
// count, growth that keeps the bytes, the handle of a locked address.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "platform/base/global_memory.h"
#include "platform/base/mul_div.h"

namespace {

TEST(GlobalMemory, LocksCountAndGrowthKeepsTheBytesAndZeroesTheRest) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, 4);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  // Four bytes take in the terminator and fill the block exactly, so the string comparison after
  // the growth also proves the terminator was kept.
  std::memcpy(bytes, "abc", 4);
  EXPECT_EQ(GlobalHandle(bytes), block);
  EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr) << "a locked block stays";
  EXPECT_EQ(GlobalUnlock(block), FALSE) << "the last lock";
  EXPECT_EQ(GlobalHandle(bytes), nullptr) << "an unlocked block has no address";
  ASSERT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), block);
  EXPECT_EQ(GlobalSize(block), 8u);
  // The handle stays the same through the growth but the address need not, so the block is locked
  // again before it is read.
  bytes = static_cast<char*>(GlobalLock(block));
  EXPECT_STREQ(bytes, "abc");
  EXPECT_EQ(std::memcmp(bytes + 4, "\0\0\0\0", 4), 0);
  EXPECT_EQ(GlobalUnlock(block), FALSE);
  EXPECT_EQ(GlobalFree(block), nullptr);
  // GlobalFree answers null on success and gives the handle back on failure.
  EXPECT_EQ(GlobalFree(block), block) << "no longer ours";
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GlobalAlloc(GHND, 0), nullptr);
}

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesWhatDoesNotFit) {
  struct Case {
    int number, numerator, denominator, expected;
  };
  // 50 * 32767 / 100 is 16383.5 and becomes 16384, its negative -16384, and 7 / -2 = -3.5 becomes
  // -4. A zero denominator or a result beyond int gives -1. The last case fits although its
  // product does not, so the product needs more than 32 bits.
  const Case cases[] = {{100, 32767, 100, 32767}, {50, 32767, 100, 16384}, {1, 32767, 100, 328},
                        {0, 32767, 100, 0},       {-50, 32767, 100, -16384}, {7, 1, -2, -4},
                        {5, 3, 0, -1},            {INT_MAX, 2, 1, -1},     {INT_MAX, INT_MAX, INT_MAX, INT_MAX}};
  for (const Case& c : cases)
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

}  // namespace
