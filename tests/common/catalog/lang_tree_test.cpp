/*
 * Builds trees of ints through the LangTree functions and checks their shape, their walk order and
 * their lookups. The parameterised test adds a list of keys, measures the tree from its root, then
 * compares a full walk with the sorted list. The plain tests cover equal keys, the comparison
 * context, and empty or null trees. The tests compare addresses, not just values, so the ints must
 * stay in place until the tree is freed.
 */
#include "common/catalog/lang_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

int CompareInts(const void* a, const void* b, void* context) {
  // A null context means nobody is counting; otherwise it points to an int that goes up once per
  // comparison.
  if (context != nullptr) ++*static_cast<int*>(context);
  int left = *static_cast<const int*>(a);
  int right = *static_cast<const int*>(b);
  return left < right ? -1 : left > right ? 1 : 0;
}

// Height of a subtree; fails the test when a balance field is wrong or the
// subtree is out of balance.
int CheckedHeight(const LangTreeNode* node) {
  if (node == nullptr) return 0;
  int left = CheckedHeight(node->left);
  int right = CheckedHeight(node->right);
  // The sign matters: balance is right minus left, so a node with one right child and no left
  // child must hold 1.
  EXPECT_EQ(node->balance, right - left);
  EXPECT_LE(std::abs(right - left), 1);
  return 1 + std::max(left, right);
}

void Collect(void* entry, void* context) {
  static_cast<std::vector<int>*>(context)->push_back(*static_cast<int*>(entry));
}

struct OrderCase {
  const char* name;
  std::vector<int> keys;
};

class LangTreeOrder : public testing::TestWithParam<OrderCase> {};

TEST_P(LangTreeOrder, StaysBalancedAndWalksInOrder) {
  std::vector<int> keys = GetParam().keys;
  LangTreeHead* head = LangTreeNew(CompareInts, nullptr);
  ASSERT_NE(head, nullptr);
  // The tree hands back the address it was given, so keys must not grow or be reordered from here
  // on.
  for (int& key : keys) EXPECT_EQ(LangTreeAdd(head, &key), &key);
  CheckedHeight(head->root);

  std::vector<int> walked;
  LangTreeForEach(head, Collect, &walked);
  std::vector<int> sorted = GetParam().keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(walked, sorted);

  for (const int& key : keys) EXPECT_EQ(LangTreeLookup(head, &key), &key);
  // The key lists hold positive numbers, so -1 is in none of them.
  int absent = -1;
  EXPECT_EQ(LangTreeLookup(head, &absent), nullptr);
  LangTreeFree(head);
}

std::vector<int> Range(int n, bool descending) {
  std::vector<int> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = descending ? n - i : i + 1;
  return keys;
}

std::vector<int> Shuffled(int n) {
  std::vector<int> keys = Range(n, false);
  std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
  return keys;
}

// Added without rebalancing, 30, 10, 20 would leave the root with left height 2 and right height
// 0; 10, 30, 20 is the mirror image.
INSTANTIATE_TEST_SUITE_P(
    Orders, LangTreeOrder,
    testing::Values(OrderCase{"Single", {7}},
                    OrderCase{"DoubleRotationLeftRight", {30, 10, 20}},
                    OrderCase{"DoubleRotationRightLeft", {10, 30, 20}},
                    OrderCase{"Ascending", Range(1000, false)},
                    OrderCase{"Descending", Range(1000, true)},
                    OrderCase{"Shuffled", Shuffled(5000)}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

TEST(LangTree, AddingAnEqualKeyReturnsTheStoredEntry) {
  LangTreeHead* head = LangTreeNew(CompareInts, nullptr);
  int first = 5, second = 5;
  EXPECT_EQ(LangTreeAdd(head, &first), &first);
  EXPECT_EQ(LangTreeAdd(head, &second), &first);
  std::vector<int> walked;
  LangTreeForEach(head, Collect, &walked);
  EXPECT_EQ(walked.size(), 1u);
  LangTreeFree(head);
}

TEST(LangTree, PassesItsContextToTheComparison) {
  int calls = 0;
  LangTreeHead* head = LangTreeNew(CompareInts, &calls);
  int a = 1, b = 2;
  LangTreeAdd(head, &a);
  LangTreeAdd(head, &b);
  LangTreeLookup(head, &b);
  // Adding b compares it with a, and looking b up compares it with a and then with itself: three
  // calls.
  EXPECT_GE(calls, 3);
  LangTreeFree(head);
}

TEST(LangTree, EmptyAndNullTreesFindNothing) {
  LangTreeHead* head = LangTreeNew(CompareInts, nullptr);
  int key = 1;
  EXPECT_EQ(LangTreeLookup(head, &key), nullptr);
  EXPECT_EQ(LangTreeLookup(nullptr, &key), nullptr);
  EXPECT_EQ(LangTreeAdd(nullptr, &key), nullptr);
  LangTreeForEach(nullptr, Collect, nullptr);
  LangTreeFree(head);
  LangTreeFree(nullptr);
}

}  // namespace
