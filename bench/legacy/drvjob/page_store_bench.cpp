// A standard page of typed text as the fax printer driver hands it over,
// through the page store's conversion without the server call, beside
// compressing the same stored bytes with the page compressor alone, in the
// same run: a portrait page (target: within 1.5x) and a landscape page
// turned through the imaging kit (within 4x), each pair in interleaved
// rounds, each side timed by the CPU time of the thread that runs it (both
// run on it alone), so a loaded machine's preemptions do not land in one
// side only; the counters give the median ratio with its spread beside the
// target.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/paired_counters.h"
#include "common/bitmap/bitmap.h"
#include "common/bitmap/bitmap_fonts.h"
#include "common/compress/lib_comp.h"
#include "common/export/bit_order.h"
#include "legacy/drvjob/page_form.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The driver's form of a stored page held the other way round when
// `landscape`: rows bottom first, leftmost pixel high, 1 white.
Bytes DriverForm(const Bitmap* page, bool landscape) {
  const int32_t w = landscape ? page->height : page->width, h = landscape ? page->width : page->height;
  const std::size_t in_row = static_cast<std::size_t>((page->width + 7) / 8), out_row = static_cast<std::size_t>(w / 8);
  Bytes form(8 + out_row * static_cast<std::size_t>(h), 0xFF);
  const uint32_t header[2] = {htonl(static_cast<uint32_t>(w)), htonl(static_cast<uint32_t>(h))};
  std::memcpy(form.data(), header, 8);
  const auto ink = [&](int x, int y) {
    return (page->bits[static_cast<std::size_t>(y) * in_row + x / 8] >> (x % 8)) & 1;
  };
  for (int y = 0; y < h; ++y) {
    unsigned char* row = form.data() + 8 + static_cast<std::size_t>(h - 1 - y) * out_row;
    if (!landscape) {
      for (std::size_t i = 0; i < out_row; ++i)
        row[i] = static_cast<unsigned char>(~kReversedBits[page->bits[static_cast<std::size_t>(y) * in_row + i]]);
      continue;
    }
    // Turned clockwise, so the library's turn back gives the page upright.
    for (int x = 0; x < w; ++x)
      if (ink(y, page->height - 1 - x)) row[x / 8] &= static_cast<unsigned char>(~(0x80 >> (x % 8)));
  }
  return form;
}

struct DriverPages {
  DriverPages() {
    Bitmap* page = bm_CreateFaxPage();
    for (int32_t y = 100; y < 2200; y += 30)
      bm_DrawText(page, 60, y, 3, 0, 0, "Sehr geehrte Damen und Herren, anbei die Unterlagen zu Ihrer Anfrage vom 12.");
    portrait = DriverForm(page, false);
    landscape = DriverForm(page, true);
    bm_FreeBitmap(page);
    for (const Bytes* form : {&portrait, &landscape}) {
      ztdrv::DriverPageSize size;
      ztdrv::ReadDriverPage(form->data(), static_cast<long>(form->size()), &size);
      stored.push_back(ztdrv::WorkingCopy(form->data(), size));
    }
  }
  Bytes portrait, landscape;
  std::vector<Bytes> stored;  // the working copies: the bytes the compressor gets
};

const DriverPages& Pages() {
  static const DriverPages pages;
  return pages;
}

void Convert(const Bytes& form) {
  ztdrv::DriverPageSize size;
  ztdrv::ReadDriverPage(form.data(), static_cast<long>(form.size()), &size);
  Bytes copy = ztdrv::WorkingCopy(form.data(), size);
  page_dat out{};
  ztdrv::ConvertPlainPage(copy, &out);
  benchmark::DoNotOptimize(out.page_dat_val);
  std::free(out.page_dat_val);
}

void Compress(const Bytes& form) {
  unsigned char* block = nullptr;
  int32_t length = 0;
  lc_CompressMem(form.data(), static_cast<int32_t>(form.size()), &block, &length);
  benchmark::DoNotOptimize(block);
  std::free(block);
}


void BM_PortraitPageBesideCompress(benchmark::State& state) {
  const DriverPages& pages = Pages();
  for (auto _ : state) {
    const auto pairs = zt::bench::TimePairs(41, [&] { Convert(pages.portrait); }, [&] { Compress(pages.stored[0]); },
                                          zt::bench::ThreadClock{});
    zt::bench::ReportPairs(state, pairs, 1.5);
  }
}
BENCHMARK(BM_PortraitPageBesideCompress)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LandscapePageBesideCompress(benchmark::State& state) {
  const DriverPages& pages = Pages();
  for (auto _ : state) {
    const auto pairs = zt::bench::TimePairs(41, [&] { Convert(pages.landscape); }, [&] { Compress(pages.stored[1]); },
                                          zt::bench::ThreadClock{});
    zt::bench::ReportPairs(state, pairs, 4.0);
  }
}
BENCHMARK(BM_LandscapePageBesideCompress)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
