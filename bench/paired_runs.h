// Interleaved pairs of two timed runs, the order swapped every round, so
// that a comparison holds on a machine whose speed drifts: the median of
// each side and of the pairs' ratios, with the ratios' spread.
#ifndef ZT_BENCH_PAIRED_RUNS_H
#define ZT_BENCH_PAIRED_RUNS_H

#include <algorithm>
#include <chrono>
#include <vector>

namespace zt::bench {

struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return {values[values.size() / 2], values.front(), values.back()};
}

struct Pairs {
  Spread a, b, ratio;  // seconds of each side; a / b
};

// Seconds that run takes.
template <class Run>
double Seconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

template <class RunA, class RunB>
Pairs TimePairs(int rounds, RunA&& a, RunB&& b) {
  std::vector<double> as, bs, ratios;
  for (int round = 0; round < rounds; ++round) {
    double ta, tb;
    if (round % 2 == 0) {
      ta = Seconds(a);
      tb = Seconds(b);
    } else {
      tb = Seconds(b);
      ta = Seconds(a);
    }
    as.push_back(ta);
    bs.push_back(tb);
    ratios.push_back(ta / tb);
  }
  return {SpreadOf(as), SpreadOf(bs), SpreadOf(ratios)};
}

}  // namespace zt::bench

#endif
