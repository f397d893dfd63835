/*
 * Checks that a LastErrorSaver puts the earlier value back when its scope ends, and that threads
 * do not see each other's values.
 */
#include "platform/base/last_error.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(LastError, SaverRestoresTheValueOfItsScopeStart) {
  LastErrorSet(1234);
  {
    LastErrorSaver keep;
    LastErrorSet(5);
    EXPECT_EQ(LastErrorGet(), 5);
  }
  EXPECT_EQ(LastErrorGet(), 1234);
}

TEST(LastError, IsPerThread) {
  LastErrorSet(77);
  std::thread([] {
    LastErrorSet(3);
    EXPECT_EQ(LastErrorGet(), 3);
  }).join();
  EXPECT_EQ(LastErrorGet(), 77);
}

}  // namespace
