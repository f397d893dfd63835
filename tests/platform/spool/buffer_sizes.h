// The spooler's listings into the caller's buffer, tried with buffers of
// every size around the one they need.
#ifndef ZT_TESTS_PLATFORM_SPOOL_BUFFER_SIZES_H
#define ZT_TESTS_PLATFORM_SPOOL_BUFFER_SIZES_H

#include <gtest/gtest.h>

#include <vector>

#include "platform/spool/winspool.h"

// Calls list(buffer, size, &needed, &count) first without a buffer, for the
// size it needs, then with buffers of sizes around it, a guard byte past
// each. Too small a buffer is refused with ERROR_INSUFFICIENT_BUFFER and a
// count of 0; in the others check(buffer) sees the entries listed. Nothing
// may be written past the size given. The size needed.
template <class List, class Check>
DWORD ListIntoEverySize(DWORD entries, List list, Check check) {
  DWORD needed = 0, count = 7;
  EXPECT_FALSE(list(nullptr, 0, &needed, &count));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(count, 0u);
  const DWORD exact = needed;
  if (exact == 0) {
    ADD_FAILURE() << "nothing listed";
    return 0;
  }
  for (DWORD size : {exact - 1, exact, exact + 1, exact + 64}) {
    std::vector<BYTE> buffer(size + 1, 0xEE);
    const BOOL ok = list(buffer.data(), size, &needed, &count);
    EXPECT_EQ(needed, exact);
    EXPECT_EQ(buffer[size], 0xEE) << "nothing written past the buffer, size " << size;
    if (size < exact) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
      EXPECT_EQ(count, 0u);
      continue;
    }
    EXPECT_TRUE(ok) << size;
    EXPECT_EQ(count, entries) << size;
    if (ok && count == entries) check(buffer.data());
  }
  return exact;
}

#endif
