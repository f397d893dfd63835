// A full fax page through bm_Reduce4 and bm_Or (on a byte boundary and off
// it) and bm_Overlay, each against a plain memcpy of the page in the same
// run; the ratio to memcpy is printed at the end (target: within 4x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_blit.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/bitmap/bitmap_reduce.h"

namespace {

constexpr size_t kPageBytes = 12 + 216 * 2286;

// A page of typed text: rows of glyphs across the whole page.
Bitmap* TextPage() {
  Bitmap* page = bm_CreateFaxPage();
  for (int32_t y = 100; y < 2200; y += 30)
    bm_DrawText(page, 60, y, 3, 0, 0, "Sehr geehrte Damen und Herren, anbei die Unterlagen zu Ihrer Anfrage vom 12.");
  return page;
}

void BM_MemcpyPage(benchmark::State& state) {
  Bitmap* page = TextPage();
  std::vector<unsigned char> copy(kPageBytes);
  for (auto _ : state) {
    memcpy(copy.data(), page, kPageBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(kPageBytes) * state.iterations());
  bm_FreeBitmap(page);
}

void BM_Reduce4Page(benchmark::State& state) {
  Bitmap* page = TextPage();
  for (auto _ : state) {
    Bitmap* preview = bm_Reduce4(page);
    benchmark::DoNotOptimize(preview);
    bm_FreeBitmap(preview);
  }
  state.SetBytesProcessed(static_cast<int64_t>(kPageBytes) * state.iterations());
  bm_FreeBitmap(page);
}

// x 0: the byte-replacing placement; 3: the shifted OR.
void BM_OrPage(benchmark::State& state) {
  Bitmap* page = TextPage();
  Bitmap* target = bm_CreateFaxPage();
  const int32_t x = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    bm_Or(target, x, 0, page);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(kPageBytes) * state.iterations());
  bm_FreeBitmap(target);
  bm_FreeBitmap(page);
}

void BM_OverlayPage(benchmark::State& state) {
  Bitmap* page = TextPage();
  Bitmap* target = bm_CreateFaxPage();
  for (auto _ : state) {
    bm_Overlay(target, 0, 0, page);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(kPageBytes) * state.iterations());
  bm_FreeBitmap(target);
  bm_FreeBitmap(page);
}

BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Reduce4Page)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrPage)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverlayPage)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each page operation's time over memcpy's.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Plain runs, or the median where runs are repeated.
      std::string name = run.benchmark_name();
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name != "median") continue;
        name = run.run_name.str();
      }
      times_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto memcpy = times_.find("BM_MemcpyPage");
    if (memcpy == times_.end()) return;
    std::printf("\ntime per page against memcpy of the page (%.1f us):\n", memcpy->second);
    for (const auto& [name, time] : times_)
      if (name != memcpy->first) std::printf("  %-22s %8.1f us  %5.2fx\n", name.c_str(), time, time / memcpy->second);
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
