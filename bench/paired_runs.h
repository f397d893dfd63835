// Interleaved pairs of two timed runs, the order swapped every round, so
// that a comparison holds on a machine whose speed drifts: the median of
// each side and of the pairs' ratios, with the ratios' spread.
#ifndef ZT_BENCH_PAIRED_RUNS_H
#define ZT_BENCH_PAIRED_RUNS_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

// The machine's load averages over 1, 5 and 15 minutes, for the report:
// on a shared machine the ratios mean more beside them.
inline void PrintLoad() {
  double load[3] = {};
  if (getloadavg(load, 3) == 3) std::printf("machine load %.1f %.1f %.1f\n", load[0], load[1], load[2]);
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

// CPU seconds the calling thread spends in run: what a peer on a thread of
// its own (a server in the same process) spends is left out.
template <class Run>
double ThreadSeconds(Run&& run) {
  timespec start{}, end{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
  run();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &end);
  return static_cast<double>(end.tv_sec - start.tv_sec) + static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
}

struct WallClock {
  template <class Run>
  double operator()(Run&& run) const {
    return Seconds(run);
  }
};
struct ThreadClock {
  template <class Run>
  double operator()(Run&& run) const {
    return ThreadSeconds(run);
  }
};

template <class RunA, class RunB, class Clock = WallClock>
Pairs TimePairs(int rounds, RunA&& a, RunB&& b, Clock clock = {}) {
  std::vector<double> as, bs, ratios;
  for (int round = 0; round < rounds; ++round) {
    double ta, tb;
    if (round % 2 == 0) {
      ta = clock(a);
      tb = clock(b);
    } else {
      tb = clock(b);
      ta = clock(a);
    }
    as.push_back(ta);
    bs.push_back(tb);
    ratios.push_back(ta / tb);
  }
  return {SpreadOf(as), SpreadOf(bs), SpreadOf(ratios)};
}

}  // namespace zt::bench

#endif
