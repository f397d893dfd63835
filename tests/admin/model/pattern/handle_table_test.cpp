/*
 * Tests that HandleTable gives each registered non-null pointer a positive 32-bit key, finds the
 * pointer again by that key, and stops doing so once the key is withdrawn. The two structs have
 * the same shape, so only the template argument tells one kind of key from the other. Each test
 * withdraws the keys it registers.
 */
#include "admin/model/pattern/handle_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace zt::admin {
namespace {

struct Client {
  int id;
};
struct Table {
  int id;
};

TEST(HandleTable, KeysFitA32BitLongAndResolveToTheObject) {
  Client a{1}, b{2};
  int32_t ka = HandleTable<Client>::Register(&a);
  int32_t kb = HandleTable<Client>::Register(&b);
  EXPECT_GT(ka, 0);
  EXPECT_GT(kb, 0);
  EXPECT_NE(ka, kb);
  EXPECT_EQ(HandleTable<Client>::Resolve(ka), &a);
  EXPECT_EQ(HandleTable<Client>::Resolve(kb), &b);
  HandleTable<Client>::Withdraw(ka);
  HandleTable<Client>::Withdraw(kb);
}

TEST(HandleTable, WithdrawnUnknownAndNullKeysResolveToNull) {
  Client a{1};
  int32_t key = HandleTable<Client>::Register(&a);
  HandleTable<Client>::Withdraw(key);
  EXPECT_EQ(HandleTable<Client>::Resolve(key), nullptr);
  EXPECT_EQ(HandleTable<Client>::Resolve(0), nullptr);
  EXPECT_EQ(HandleTable<Client>::Resolve(-5), nullptr);
  EXPECT_EQ(HandleTable<Client>::Register(nullptr), 0);
  HandleTable<Client>::Withdraw(0);  // ignored
}

TEST(HandleTable, AKeyOfOneKindNeverResolvesAsAnother) {
  Client c{1};
  int32_t key = HandleTable<Client>::Register(&c);
  EXPECT_EQ(HandleTable<Table>::Resolve(key), nullptr);
  HandleTable<Client>::Withdraw(key);
}

TEST(HandleTable, KeysAreNotReusedAfterWithdrawal) {
  Client c{1};
  std::set<int32_t> seen;
  // The same object is registered each round, so its address cannot make the keys differ; insert
  // answers false on a repeated key.
  for (int i = 0; i < 100; ++i) {
    int32_t key = HandleTable<Client>::Register(&c);
    EXPECT_TRUE(seen.insert(key).second);
    HandleTable<Client>::Withdraw(key);
  }
  EXPECT_EQ(LiveHandles(), 0u);
}

}  // namespace
}  // namespace zt::admin
