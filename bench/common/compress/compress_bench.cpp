// Throughput of the page compressor on the fax page corpus, per page kind;
// and the memory sink's growth, which must stay linear in the output size.
// With --versus-compress, compares whole processes with the compress program
// instead (see versus_compress.cpp).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/common/compress/page_corpus.h"
#include "common/compress/lib_comp.h"

namespace {

// The pointers lead into the static vector behind Corpus(), which is const and lives until the
// program ends, so callers may hold them without copying pages. The twelve pages of a kind come
// out in seed order.
std::vector<const CorpusPage*> PagesOf(FaxPageKind kind) {
  std::vector<const CorpusPage*> out;
  for (const CorpusPage& p : Corpus())
    if (p.kind == kind) out.push_back(&p);
  return out;
}

// One iteration compresses all pages of the kind. The rate counts the bytes going in, not the
// smaller or larger stream coming out.
void BM_CompressPages(benchmark::State& state) {
  auto pages = PagesOf(static_cast<FaxPageKind>(state.range(0)));
  state.SetLabel(FaxPageKindName(static_cast<FaxPageKind>(state.range(0))));
  size_t bytes = 0;
  for (auto _ : state) {
    for (const CorpusPage* p : pages) {
      unsigned char* block = nullptr;
      int32_t length = 0;
      lc_CompressMem(p->block.data(), static_cast<int32_t>(p->block.size()), &block, &length);
      benchmark::DoNotOptimize(block);
      // The block is the caller's to free; doing so here keeps memory flat over the iterations and
      // puts the release inside the measured time.
      free(block);
      bytes += p->block.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The streams are made once, ahead of the timed loop, so that only decoding is measured.
// streams[i] belongs to pages[i], and the rate counts page bytes, which makes it comparable with
// the compression figure.
void BM_DecompressPages(benchmark::State& state) {
  auto pages = PagesOf(static_cast<FaxPageKind>(state.range(0)));
  state.SetLabel(FaxPageKindName(static_cast<FaxPageKind>(state.range(0))));
  std::vector<std::vector<unsigned char>> streams;
  for (const CorpusPage* p : pages) {
    unsigned char* block = nullptr;
    int32_t length = 0;
    lc_CompressMem(p->block.data(), static_cast<int32_t>(p->block.size()), &block, &length);
    streams.emplace_back(block, block + length);
    free(block);
  }
  size_t bytes = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < streams.size(); ++i) {
      unsigned char* block = nullptr;
      int32_t length = 0;
      lc_DecompressMem(streams[i].data(), static_cast<int32_t>(streams[i].size()), &block, &length);
      benchmark::DoNotOptimize(block);
      free(block);
      bytes += pages[i]->block.size();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// Decoding into a growing memory block: time per output byte must not rise
// with the output size.
void BM_MemorySinkGrowth(benchmark::State& state) {
  // The argument is in MiB: 8 gives 8 << 20 = 8,388,608 bytes. The largest, 64, gives 67,108,864,
  // which still fits the int32_t length.
  std::vector<unsigned char> white(static_cast<size_t>(state.range(0)) << 20, 0);
  for (size_t i = 0; i < white.size(); i += 4099) white[i] = 1;  // many short strings too
  unsigned char* stream = nullptr;
  int32_t streamLength = 0;
  lc_CompressMem(white.data(), static_cast<int32_t>(white.size()), &stream, &streamLength);
  for (auto _ : state) {
    unsigned char* block = nullptr;
    int32_t length = 0;
    lc_DecompressMem(stream, streamLength, &block, &length);
    benchmark::DoNotOptimize(block);
    free(block);
  }
  free(stream);
  // Bytes of output, so linear growth shows as about the same rate at 1, 8 and 64 MiB.
  state.SetBytesProcessed(static_cast<int64_t>(white.size()) * state.iterations());
}

// Registers one run per kind; the benchmarks cast the number back from state.range(0).
void Kinds(benchmark::internal::Benchmark* b) {
  for (FaxPageKind kind : kCorpusKinds) b->Arg(static_cast<int>(kind));
}

BENCHMARK(BM_CompressPages)->Apply(Kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompressPages)->Apply(Kinds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemorySinkGrowth)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Tested before Initialize, since ReportUnrecognizedArguments would otherwise reject the option.
  if (argc > 1 && std::strcmp(argv[1], "--versus-compress") == 0) return RunVersusCompress(ZT_LZW_STREAM_PATH);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
