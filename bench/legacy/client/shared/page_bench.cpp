// A standard page of typed text through the client's page code, each step
// beside the base library's step it rests on, in the same run: the stored
// form to a kit bitmap beside decompressing the same bytes alone (target:
// within 1.5x), the kit bitmap to the stored form beside compressing the
// same rows (within 1.5x), and a turn by 90 degrees beside a copy of the
// page (within 8x). The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/compress/lib_comp.h"
#include "legacy/client/shared/page_bitmap.h"

namespace {

using namespace zt::imaging;

// The stored form (header and rows) of a page of typed text.
struct TextPage {
  TextPage() {
    Bitmap* page = bm_CreateFaxPage();
    for (int32_t y = 100; y < 2200; y += 30)
      bm_DrawText(page, 60, y, 3, 0, 0, "Sehr geehrte Damen und Herren, anbei die Unterlagen zu Ihrer Anfrage vom 12.");
    CompBitmap* written = bm_CreateCompBitmapFromBitmap(page);
    BITMAPHANDLE kit;
    ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(written->data), written->length, &kit);
    page_dat ours{};
    ConvertLeadToCompressedFax(&ours, &kit, 0);
    stored.assign(ours.page_dat_val, ours.page_dat_val + ours.page_dat_len);
    std::free(ours.page_dat_val);
    unsigned char* block = nullptr;
    int32_t length = 0;
    lc_DecompressMem(stored.data(), static_cast<int32_t>(stored.size()), &block, &length);
    form.assign(block, block + length);
    std::free(block);
    FreeBitmap(&kit);
    bm_FreeCompBitmap(written);
    bm_FreeBitmap(page);
  }
  std::vector<unsigned char> stored;  // compressed
  std::vector<unsigned char> form;    // uncompressed
};

const TextPage& Page() {
  static const TextPage page;
  return page;
}

void BM_Decompress(benchmark::State& state) {
  const auto& stored = Page().stored;
  for (auto _ : state) {
    unsigned char* block = nullptr;
    int32_t length = 0;
    lc_DecompressMem(stored.data(), static_cast<int32_t>(stored.size()), &block, &length);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}

void BM_StoredToKit(benchmark::State& state) {
  const auto& stored = Page().stored;
  for (auto _ : state) {
    BITMAPHANDLE kit;
    ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(stored.data()), static_cast<long>(stored.size()),
                               &kit);
    benchmark::DoNotOptimize(kit.Data);
    FreeBitmap(&kit);
  }
}

void BM_Compress(benchmark::State& state) {
  const auto& form = Page().form;
  for (auto _ : state) {
    unsigned char* block = nullptr;
    int32_t length = 0;
    lc_CompressMem(form.data(), static_cast<int32_t>(form.size()), &block, &length);
    benchmark::DoNotOptimize(block);
    std::free(block);
  }
}

BITMAPHANDLE KitPage() {
  const auto& stored = Page().stored;
  BITMAPHANDLE kit;
  ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(stored.data()), static_cast<long>(stored.size()),
                             &kit);
  return kit;
}

void BM_KitToStored(benchmark::State& state) {
  BITMAPHANDLE kit = KitPage();
  for (auto _ : state) {
    page_dat out{};
    ConvertLeadToCompressedFax(&out, &kit, 0);
    benchmark::DoNotOptimize(out.page_dat_val);
    std::free(out.page_dat_val);
  }
  FreeBitmap(&kit);
}

void BM_CopyBitmap(benchmark::State& state) {
  BITMAPHANDLE kit = KitPage();
  for (auto _ : state) {
    BITMAPHANDLE copy;
    L_CopyBitmap(&copy, &kit);
    benchmark::DoNotOptimize(copy.Data);
    L_FreeBitmap(&copy);
  }
  FreeBitmap(&kit);
}

void BM_Turn90(benchmark::State& state) {
  BITMAPHANDLE kit = KitPage();
  for (auto _ : state) {
    L_TurnBitmap(&kit, 90, 1);
    benchmark::DoNotOptimize(kit.Data);
  }
  FreeBitmap(&kit);
}

BENCHMARK(BM_Decompress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoredToKit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Compress)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KitToStored)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Turn90)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then each step over the one it rests on.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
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
    struct Pair {
      const char* step;
      const char* base;
      double target;
    };
    std::printf("\nper page, against the step beneath:\n");
    for (const Pair& p : {Pair{"BM_StoredToKit", "BM_Decompress", 1.5}, Pair{"BM_KitToStored", "BM_Compress", 1.5},
                          Pair{"BM_Turn90", "BM_CopyBitmap", 8.0}}) {
      if (!times_.count(p.step) || !times_.count(p.base)) continue;
      const double ratio = times_[p.step] / times_[p.base];
      std::printf("  %-16s %9.1f us over %-14s %9.1f us: %5.2fx (target %.1fx) %s\n", p.step, times_[p.step], p.base,
                  times_[p.base], ratio, p.target, ratio <= p.target ? "ok" : "OVER");
    }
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
