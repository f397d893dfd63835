// A full fax page through bm_Reduce4 and bm_Or (on a byte boundary and off
// it) and bm_Overlay, each against a plain memcpy of the page in the same
// run; the ratio to memcpy is printed at the end (goal: within 2x). Then
// with --widths the reductions and blits at widths from 8 to 4,864 pixels,
// each page of about a fax page's bytes, against memcpy of the same bytes in
// interleaved pairs (the worst median ratio over the widths is printed),
// and the fixed cost of a glyph-sized bm_Or.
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
#include "bench/paired_runs.h"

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

// A page of the width with about a fax page's bytes, typed text on it.
Bitmap* TextPageOfWidth(int32_t width, size_t* bytes) {
  const int32_t rowBytes = (width + 7) / 8;
  const int32_t height = static_cast<int32_t>(kPageBytes / static_cast<size_t>(rowBytes));
  Bitmap* page = bm_CreateBitmap(width, height);
  for (int32_t y = 10; y < height; y += 30) bm_DrawText(page, 2, y, 3, 0, 0, "Sehr geehrte Damen und Herren, anbei die Unterlagen");
  *bytes = static_cast<size_t>(rowBytes) * static_cast<size_t>(height);
  return page;
}

// Each operation at widths from 8 to 4,864 pixels on a page of about a fax
// page's bytes, against memcpy of the same bytes: interleaved pairs, timed
// in the thread's CPU time so that a loaded machine's preemptions stay out.
// A pair of memcpy against itself shows the spread the machine alone gives.
int RunWidths() {
  const int32_t widths[] = {8,   13,  16,  24,   32,   40,   61,   64,   100,  130,  200,
                            333, 500, 1000, 1727, 1728, 1729, 2000, 2432, 3000, 4095, 4864};
  enum Kind { kReduce2, kReduce4, kOrAligned, kOrShifted, kOverlay, kControl };
  struct Op {
    const char* name;
    Kind kind;
    double worst = 0;
    int32_t worstWidth = 0;
  } ops[] = {{"bm_Reduce2", kReduce2},      {"bm_Reduce4", kReduce4}, {"bm_Or x=0", kOrAligned},
             {"bm_Or x=3", kOrShifted},     {"bm_Overlay", kOverlay}, {"memcpy", kControl}};
  zt::bench::PrintLoad();
  std::printf("%-11s %6s %9s %9s %8s %13s\n", "operation", "width", "op us", "memcpy us", "ratio", "ratio spread");
  for (int32_t width : widths) {
    size_t bytes = 0;
    Bitmap* page = TextPageOfWidth(width, &bytes);
    Bitmap* target = bm_CreateBitmap(page->width, page->height);
    std::vector<unsigned char> copy(bytes), other(bytes);
    for (Op& op : ops) {
      constexpr int kCalls = 10;
      auto run = [&] {
        for (int i = 0; i < kCalls; ++i) {
          switch (op.kind) {
            case kReduce2: bm_FreeBitmap(bm_Reduce2(page)); break;
            case kReduce4: bm_FreeBitmap(bm_Reduce4(page)); break;
            case kOrAligned: bm_Or(target, 0, 0, page); break;
            case kOrShifted: bm_Or(target, 3, 0, page); break;
            case kOverlay: bm_Overlay(target, 0, 0, page); break;
            case kControl: memcpy(other.data(), page->bits, bytes); break;
          }
          benchmark::ClobberMemory();
        }
      };
      const zt::bench::Pairs pairs = zt::bench::TimePairs(
          21, run,
          [&] {
            for (int i = 0; i < kCalls; ++i) {
              memcpy(copy.data(), page->bits, bytes);
              benchmark::ClobberMemory();
            }
          },
          zt::bench::ThreadClock{});
      std::printf("%-11s %6d %9.1f %9.1f %7.2fx %6.2f-%-6.2f\n", op.name, width, pairs.a.median / kCalls * 1e6,
                  pairs.b.median / kCalls * 1e6, pairs.ratio.median, pairs.ratio.low, pairs.ratio.high);
      if (pairs.ratio.median > op.worst) {
        op.worst = pairs.ratio.median;
        op.worstWidth = width;
      }
    }
    bm_FreeBitmap(target);
    bm_FreeBitmap(page);
  }
  for (const Op& op : ops)
    std::printf("%-11s worst median ratio to memcpy %6.2fx (at %d pixels; goal 2x)\n", op.name, op.worst,
                op.worstWidth);

  // Glyph-sized ORs onto a page at an odd x, 24 rows and 1 row: the time a
  // call costs beyond its rows is the one-row call less one row's share.
  Bitmap* target = bm_CreateFaxPage();
  double perCall[2] = {};
  const int32_t glyphRows[2] = {24, 1};
  for (int k = 0; k < 2; ++k) {
    Bitmap* glyph = bm_CreateBitmap(16, glyphRows[k]);
    constexpr int kGlyphs = 100000;
    std::vector<double> times;
    for (int round = 0; round < 15; ++round)
      times.push_back(zt::bench::ThreadSeconds([&] {
                        for (int i = 0; i < kGlyphs; ++i) {
                          bm_Or(target, 3 + (i & 511), 40, glyph);
                          benchmark::ClobberMemory();
                        }
                      }) /
                      kGlyphs * 1e9);
    perCall[k] = zt::bench::SpreadOf(times).median;
    std::printf("bm_Or of a 16 x %d glyph at an odd x: %.1f ns a call (median)\n", glyphRows[k], perCall[k]);
    bm_FreeBitmap(glyph);
  }
  const double perRow = (perCall[0] - perCall[1]) / (glyphRows[0] - glyphRows[1]);
  std::printf("glyph call fixed cost: %.1f ns (goal 20 ns), %.1f ns a row\n", perCall[1] - perRow, perRow);
  bm_FreeBitmap(target);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--widths") == 0) return RunWidths();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
