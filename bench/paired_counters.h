// A step timed beside its base in interleaved pairs (paired_runs.h), as a
// benchmark's counters: the median ratio with its spread beside the
// target, and both medians in microseconds.
#ifndef ZT_BENCH_PAIRED_COUNTERS_H
#define ZT_BENCH_PAIRED_COUNTERS_H

#include <benchmark/benchmark.h>

#include "bench/paired_runs.h"

namespace zt::bench {

inline void ReportPairs(benchmark::State& state, const Pairs& pairs, double target) {
  state.counters["ratio"] = pairs.ratio.median;
  state.counters["ratio_low"] = pairs.ratio.low;
  state.counters["ratio_high"] = pairs.ratio.high;
  state.counters["target"] = target;
  state.counters["step_us"] = pairs.a.median * 1e6;
  state.counters["base_us"] = pairs.b.median * 1e6;
}

}  // namespace zt::bench

#endif
