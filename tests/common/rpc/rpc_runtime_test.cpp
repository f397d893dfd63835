// Start and end of the runtime, and its global lock.
#include "common/rpc/rpc_runtime.h"

#include <gtest/gtest.h>

namespace {

TEST(RpcRuntime, CleanupWithoutInitDoesNothing) {
  ASSERT_FALSE(RpcInitialised());
  RpcCleanup();
  EXPECT_FALSE(RpcInitialised());
}

TEST(RpcRuntime, CleanupThenInitStartsAgain) {
  for (int cycle = 0; cycle < 3; ++cycle) {
    RpcInit();
    EXPECT_TRUE(RpcInitialised());
    RpcLock();
    RpcLock();  // the global lock is recursive for its holder
    RpcUnlock();
    RpcUnlock();
    RpcCleanup();
    EXPECT_FALSE(RpcInitialised());
  }
}

TEST(RpcRuntimeDeathTest, SecondInitEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        RpcInit();
        RpcInit();
      },
      "!init");
}

}  // namespace
