// An allocation a test makes fail: the countdown is armed with the number
// of allocations that still succeed, and the next one after them fails.
#ifndef ZT_PLATFORM_BASE_FAILURE_COUNTDOWN_H
#define ZT_PLATFORM_BASE_FAILURE_COUNTDOWN_H
#pragma GCC visibility push(default)

#include <atomic>

namespace zt::base {

class FailureCountdown {
 public:
  // successes allocations succeed, the one after them fails; -1 for none.
  void Arm(int successes) { left_ = successes; }
  // Whether this allocation is the one to fail (counting it otherwise).
  bool FailsNow() {
    int left = left_.load();
    while (left >= 0 && !left_.compare_exchange_weak(left, left - 1)) {
    }
    return left == 0;
  }

 private:
  std::atomic<int> left_{-1};
};

}  // namespace zt::base

#pragma GCC visibility pop
#endif
