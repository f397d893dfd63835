/*
 * Tests how ItemArray grows by a fixed step and who owns the references in it. Append takes over
 * the caller's reference without adding one, while CopyFrom adds one per entry, and either array
 * gives its references back when destroyed.
 */
#include "admin/model/pattern/item_array.h"

#include <gtest/gtest.h>

namespace zt::admin {
namespace {

// Counts references like an interface, without COM.
struct Counted {
  int refs = 1;
  void AddRef() { ++refs; }
  void Release() { --refs; }
};

struct GrowthCase {
  uint32_t step;
  uint32_t entries;
  uint32_t capacity;
};

TEST(ItemArray, GrowsInWholeSteps) {
  // Capacity is the count rounded up to the step: 33 entries at step 32 give 64, and 33 at step 16
  // give 48, so growth adds steps and does not double.
  const GrowthCase cases[] = {{32, 0, 0}, {32, 1, 32}, {32, 32, 32}, {32, 33, 64},
                              {32, 64, 64}, {16, 17, 32}, {16, 33, 48}};
  for (const GrowthCase& c : cases) {
    std::vector<Counted> items(c.entries);
    {
      ItemArray<Counted> array(c.step);
      for (Counted& item : items) ASSERT_EQ(array.Append(&item), S_OK);
      EXPECT_EQ(array.count(), c.entries);
      EXPECT_EQ(array.capacity(), c.capacity) << c.step << "/" << c.entries;
    }
    for (const Counted& item : items) EXPECT_EQ(item.refs, 0);  // released with the array
  }
}

TEST(ItemArray, CopyHoldsExactlyTheEntriesWithAReferenceEach) {
  Counted items[3];
  ItemArray<Counted> array;
  for (Counted& item : items) array.Append(&item);
  {
    ItemArray<Counted> copy;
    ASSERT_EQ(copy.CopyFrom(array), S_OK);
    EXPECT_EQ(copy.count(), 3u);
    EXPECT_EQ(copy.capacity(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(copy.At(i), &items[i]);
      EXPECT_EQ(items[i].refs, 2);
    }
    EXPECT_EQ(copy.At(3), nullptr);
  }
  for (const Counted& item : items) EXPECT_EQ(item.refs, 1);
}

}  // namespace
}  // namespace zt::admin
