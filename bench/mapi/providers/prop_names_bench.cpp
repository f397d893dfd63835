// GetPropName, which halves the sorted table, against a linear scan of the
// same table, over every standard tag and as many unknown ones, in
// interleaved pairs whose order swaps every round.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/paired_runs.h"
#include "mapi/providers/trace_aids.h"

namespace {

constexpr int kRounds = 21;
constexpr int kPasses = 200;

const char* LinearName(ULONG tag) {
  for (const PropName& entry : StandardPropNames())
    if (entry.ulPropTag == tag) return entry.szName;
  return PROP_TYPE(tag) == PT_ERROR ? "ERROR" : "<unknown>";
}

// Each standard tag, and beside it the same identifier as UTF-16 (never in
// the table), in a scattered order.
std::vector<ULONG> Probes() {
  std::vector<ULONG> tags;
  for (const PropName& entry : StandardPropNames()) {
    tags.push_back(entry.ulPropTag);
    tags.push_back(CHANGE_PROP_TYPE(entry.ulPropTag, PT_UNICODE));
  }
  for (size_t i = 0; i < tags.size(); ++i) std::swap(tags[i], tags[(i * 7919) % tags.size()]);
  return tags;
}

}  // namespace

int main() {
  const std::vector<ULONG> probes = Probes();
  size_t sink = 0;
  const auto run = [&](const char* (*name)(ULONG)) {
    return [&, name] {
      for (int pass = 0; pass < kPasses; ++pass)
        for (ULONG tag : probes) sink += std::strlen(name(tag));
    };
  };
  const zt::bench::Pairs pairs = zt::bench::TimePairs(kRounds, run(LinearName), run(GetPropName));
  const double lookups = static_cast<double>(kPasses) * static_cast<double>(probes.size());
  std::printf("GetPropName against a linear scan, %zu tags, %d rounds of %d passes, pairs interleaved\n",
              probes.size(), kRounds, kPasses);
  std::printf("linear scan %.1f ns, GetPropName %.1f ns per look-up (medians)\n", pairs.a.median / lookups * 1e9,
              pairs.b.median / lookups * 1e9);
  std::printf("linear / GetPropName: %.2fx (spread %.2f-%.2f)\n", pairs.ratio.median, pairs.ratio.low,
              pairs.ratio.high);
  return sink == 0;
}
