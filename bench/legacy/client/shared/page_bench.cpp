// A standard page of typed text through the client's page code, each step
// beside the base library's step it rests on, in the same run: the stored
// form to a kit bitmap beside decompressing the same bytes alone (target:
// within 1.5x), the kit bitmap to the stored form beside compressing the
// same rows (within 1.5x), and a turn by 90 degrees beside a copy of the
// page (within 8x), each pair in interleaved rounds: the counters give the
// median ratio with its spread beside the target.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench/paired_counters.h"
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

void Decompress() {
  const auto& stored = Page().stored;
  unsigned char* block = nullptr;
  int32_t length = 0;
  lc_DecompressMem(stored.data(), static_cast<int32_t>(stored.size()), &block, &length);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

BITMAPHANDLE KitPage() {
  const auto& stored = Page().stored;
  BITMAPHANDLE kit;
  ConvertCompressedFaxToLead(nullptr, reinterpret_cast<const char*>(stored.data()), static_cast<long>(stored.size()),
                             &kit);
  return kit;
}

void StoredToKit() {
  BITMAPHANDLE kit = KitPage();
  benchmark::DoNotOptimize(kit.Data);
  FreeBitmap(&kit);
}

void Compress() {
  const auto& form = Page().form;
  unsigned char* block = nullptr;
  int32_t length = 0;
  lc_CompressMem(form.data(), static_cast<int32_t>(form.size()), &block, &length);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

void KitToStored(BITMAPHANDLE& kit) {
  page_dat out{};
  ConvertLeadToCompressedFax(&out, &kit, 0);
  benchmark::DoNotOptimize(out.page_dat_val);
  std::free(out.page_dat_val);
}

void Copy(BITMAPHANDLE& kit) {
  BITMAPHANDLE copy;
  L_CopyBitmap(&copy, &kit);
  benchmark::DoNotOptimize(copy.Data);
  L_FreeBitmap(&copy);
}


void BM_StoredToKitBesideDecompress(benchmark::State& state) {
  for (auto _ : state) zt::bench::ReportPairs(state, zt::bench::TimePairs(41, StoredToKit, Decompress), 1.5);
}
BENCHMARK(BM_StoredToKitBesideDecompress)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_KitToStoredBesideCompress(benchmark::State& state) {
  BITMAPHANDLE kit = KitPage();
  for (auto _ : state)
    zt::bench::ReportPairs(state, zt::bench::TimePairs(41, [&] { KitToStored(kit); }, Compress), 1.5);
  FreeBitmap(&kit);
}
BENCHMARK(BM_KitToStoredBesideCompress)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TurnBesideCopy(benchmark::State& state) {
  BITMAPHANDLE kit = KitPage();
  for (auto _ : state)
    zt::bench::ReportPairs(state, zt::bench::TimePairs(101, [&] { L_TurnBitmap(&kit, 90, 1); }, [&] { Copy(kit); }),
                           8.0);
  FreeBitmap(&kit);
}
BENCHMARK(BM_TurnBesideCopy)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
