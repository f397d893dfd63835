/*
 * Scales in 64 bits, where the product of two ints cannot overflow.
 */
#include "platform/base/mul_div.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(number) * numerator;
  std::int64_t divisor = denominator;
  if (divisor < 0) product = -product, divisor = -divisor;
  const std::int64_t half = divisor / 2;
  // Division truncates, so half is added to the magnitude first: 7 × 1 ÷ 2 gives (7 + 1) / 2 = 4,
  // and -7 gives -4.
  const std::int64_t result = product >= 0 ? (product + half) / divisor : -((-product + half) / divisor);
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(result);
}
