// The list view's key table against a plain map under the same steps:
// inserts, refusals of a key in use, finds, erases in any order and clears,
// from a few keys to hundreds (runs of slots that collide and wrap round).
#include "platform/ui/forms/key_table.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zt::ui {
namespace {

struct Keyed {
  std::string key;
  const std::string& Key() const { return key; }
};

TEST(KeyTableTest, KeepsTheSameItemsAsAMapThroughInsertsErasesAndClears) {
  const struct {
    int keys, steps;
    unsigned seed;
  } cases[] = {{3, 200, 1}, {12, 2000, 2}, {40, 5000, 3}, {600, 20000, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::vector<std::unique_ptr<Keyed>> items;
    for (int i = 0; i < c.keys; ++i) items.push_back(std::make_unique<Keyed>(Keyed{"K" + std::to_string(i)}));
    KeyTable<Keyed> table;
    std::map<std::string, Keyed*> expected;
    std::mt19937 random(c.seed);
    for (int step = 0; step < c.steps; ++step) {
      Keyed* item = items[random() % items.size()].get();
      switch (random() % 10) {
        case 0:
          if (step % 97 == 0) {
            table.Clear();
            expected.clear();
          }
          break;
        case 1:
        case 2:
        case 3:
          table.Erase(item->key);
          expected.erase(item->key);
          break;
        default:
          EXPECT_EQ(table.Insert(item), expected.emplace(item->key, item).second);
      }
      ASSERT_EQ(table.Size(), expected.size());
    }
    for (const auto& item : items) {
      auto it = expected.find(item->key);
      EXPECT_EQ(table.Find(item->key), it == expected.end() ? nullptr : it->second) << item->key;
    }
    EXPECT_EQ(table.Find("none"), nullptr);
  }
}

TEST(KeyTableTest, AnotherItemWithAKeyInUseIsRefusedAndTheFirstStays) {
  Keyed first{"same"}, second{"same"};
  KeyTable<Keyed> table;
  EXPECT_TRUE(table.Insert(&first));
  EXPECT_FALSE(table.Insert(&second));
  EXPECT_EQ(table.Find("same"), &first);
  table.Erase("same");
  EXPECT_EQ(table.Find("same"), nullptr);
  EXPECT_TRUE(table.Insert(&second));
  EXPECT_EQ(table.Find("same"), &second);
}

}  // namespace
}  // namespace zt::ui
