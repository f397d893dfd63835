/*
 * Holds ReportKindClass to a fixed table in which statuses 0 to 17 fall into classes 1 to 4 and
 * the values tried outside that range give 0.
 */
#include "common/util/report_kind.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportKindClass, ClassOfEveryStatus) {
  struct Case {
    int status;
    int kind;
  };
  const Case cases[] = {{0, 1},  {1, 1},  {2, 2},  {3, 3},  {4, 3},  {5, 4},  {6, 3},  {7, 3},
                        {8, 3},  {9, 3},  {10, 3}, {11, 3}, {12, 2}, {13, 1}, {14, 1}, {15, 2},
                        {16, 1}, {17, 1}, {18, 0}, {-1, 0}, {65535, 0}, {1000, 0}};
  for (const Case& c : cases) EXPECT_EQ(ReportKindClass(c.status), c.kind) << "status " << c.status;
}

}  // namespace
