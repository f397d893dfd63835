// Time per page of exporting a full text page, side by side with its peers
// in the same run: TIFF Group 4 against "tiffcp -c g4" of the same page, and
// EPS hex against a plain hex dump of the page bytes; and the cost per page
// of a long document, written into one TIFF or into the PDF route's
// temporary (pages fetched from a test server on loopback), against a short
// one. Prints the ratios.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/bitmap/bitmap.h"
#include "common/export/eps_writer.h"
#include "common/export/page_export.h"
#include "common/export/tiff_writer.h"
#include "common/rpc/rpc_client.h"
#include "common/rpc/rpc_program.h"
#include "common/rpc/rpc_runtime.h"
#include "common/stubs/program_numbers.h"
#include "platform/base/process.h"
#include "tests/server/test_server.h"

namespace {

// A fax page of typed text: lines of glyph-sized marks, 24 rows of text in
// every 40, margins white.
Bitmap* TextPage() {
  Bitmap* page = bm_CreateFaxPage();
  const int rowBytes = (page->width + 7) / 8;
  uint32_t seed = 99;
  for (int y = 120; y < page->height - 120; ++y) {
    if (y % 40 >= 24) continue;
    for (int x = 100; x + 12 < page->width - 100; x += 14) {
      seed = seed * 1103515245 + 12345;
      if ((seed >> 16) % 6 == 0) continue;
      const uint32_t strokes = seed >> 8;
      for (int i = 0; i < 10; ++i) {
        if ((strokes >> i) & 1) page->bits[y * rowBytes + (x + i) / 8] |= 1 << ((x + i) & 7);
      }
    }
  }
  return page;
}

struct Fixture {
  Bitmap* page = TextPage();
  std::string folder;
  std::string plainTiff;
  Fixture() {
    char pattern[] = "/tmp/zt_export_bench_XXXXXX";
    folder = mkdtemp(pattern);
    plainTiff = folder + "/plain.tif";
    WriteTiffSimple(page, plainTiff.c_str(), 0);
  }
  ~Fixture() {
    for (const char* name : {"plain.tif", "g4.tif", "tiffcp.tif", "page.eps", "page.hex", "document.pdf.tmp"}) {
      std::remove((folder + "/" + name).c_str());
    }
    rmdir(folder.c_str());
    bm_FreeBitmap(page);
  }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_WriteTiffG4(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/g4.tif";
  for (auto _ : state) {
    if (WriteTiffSimple(f.page, out.c_str(), kTiffCompressG4) != 0) state.SkipWithError("WriteTiff");
  }
}
BENCHMARK(BM_WriteTiffG4)->Unit(benchmark::kMillisecond);

void BM_TiffcpG4(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<std::string> argv = {"tiffcp", "-c", "g4", f.plainTiff, f.folder + "/tiffcp.tif"};
  for (auto _ : state) {
    ProcessPipe child;
    if (!ProcessStartPiped(argv, true, &child)) {
      state.SkipWithError("tiffcp does not start");
      break;
    }
    char discard[256];
    while (read(child.fd, discard, sizeof discard) > 0) {
    }
    close(child.fd);
    if (ProcessWait(child.pid) != 0) state.SkipWithError("tiffcp failed");
  }
}
BENCHMARK(BM_TiffcpG4)->Unit(benchmark::kMillisecond);

void BM_WriteEpsHex(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/page.eps";
  for (auto _ : state) {
    if (WriteEps(f.page, out.c_str(), kEpsHexImage) != 0) state.SkipWithError("WriteEps");
  }
}
BENCHMARK(BM_WriteEpsHex)->Unit(benchmark::kMillisecond);

// The peer of the EPS image: every page byte as two hex digits, a line per
// row, through stdio.
void BM_PlainHexDump(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/page.hex";
  const int rowBytes = (f.page->width + 7) / 8;
  static const char kDigits[] = "0123456789ABCDEF";
  std::string line;
  for (auto _ : state) {
    std::FILE* file = std::fopen(out.c_str(), "wb");
    for (int y = 0; y < f.page->height; ++y) {
      line.clear();
      for (int i = 0; i < rowBytes; ++i) {
        const unsigned char b = f.page->bits[y * rowBytes + i];
        line.push_back(kDigits[b >> 4]);
        line.push_back(kDigits[b & 15]);
      }
      line.push_back('\n');
      std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
  }
}
BENCHMARK(BM_PlainHexDump)->Unit(benchmark::kMillisecond);

// A document of n small G4 pages (a strip of a fax page, so the file's
// own cost shows) into one file: each page reopening the file (arg 0) or
// the file kept open (arg 1). Reopened, a page costs more the more pages
// the file already holds.
void BM_TiffDocumentPages(benchmark::State& state) {
  Fixture& f = Shared();
  const std::string out = f.folder + "/g4.tif";
  Bitmap* strip = bm_CreateBitmap(f.page->width, 8);
  const int32_t pages = static_cast<int32_t>(state.range(0));
  const bool keptOpen = state.range(1) != 0;
  for (auto _ : state) {
    TiffDocument document;
    for (int32_t page = 1; page <= pages; ++page) {
      int32_t counter = page;
      const int result = keptOpen ? document.WritePage(strip, out.c_str(), kTiffCompressG4, &counter, pages, "", "",
                                                       "", "", 0, 0)
                                  : WriteTiff(strip, out.c_str(), kTiffCompressG4, &counter, pages, "", "", "", "", 0, 0);
      if (result != 0) state.SkipWithError("WriteTiff");
    }
  }
  state.SetItemsProcessed(state.iterations() * pages);
  bm_FreeBitmap(strip);
}
BENCHMARK(BM_TiffDocumentPages)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({2000, 0})
    ->Args({2000, 1})
    ->Unit(benchmark::kMillisecond);

// A test server at 127.0.0.1 holding one document of kPdfPages small pages,
// and a client of its user program.
constexpr int32_t kPdfPages = 2000;

struct PdfServer {
  std::unique_ptr<zttest::TestServer> server;
  RpcClient* client = nullptr;
  a_get_pageb_i page{};
  PdfServer() {
    zttest::UseProcessOffset();
    RpcInit();
    std::string error;
    server = zttest::TestServer::Start(zttest::ServerOptions{{"127.0.0.1"}, zttest::ProcessOffset()}, &error);
    if (!server) {
      std::fprintf(stderr, "the test server does not start: %s\n", error.c_str());
      return;
    }
    Bitmap* strip = bm_CreateBitmap(1728, 8);
    CompBitmap* comp = bm_CreateCompBitmapFromBitmap(strip);
    const std::vector<unsigned char> stored(comp->data, comp->data + comp->length);
    bm_FreeCompBitmap(comp);
    bm_FreeBitmap(strip);
    std::strcpy(page.user, "BENCH");
    page.pot = zttest::kPotReceived;
    server->WithHost("127.0.0.1", [&](zttest::HostState& h) {
      page.faxid = h.store.AddDocument(page.user, page.pot);
      for (int32_t n = 1; n <= kPdfPages; ++n) h.store.Find(page.user, page.faxid)->pages[{static_cast<short>(n), 0}] = stored;
    });
    client = RpcClntCreate("127.0.0.1", RpcProgramNumber(ALPHA_PROGRAM), 1, "tcp");
  }
  ~PdfServer() { RpcClntDestroy(client); }
};

PdfServer& SharedServer() {
  static PdfServer server;
  return server;
}

// A document of n small pages exported page by page as a PDF whose last page
// never comes (total 0), so only the temporary's pages are timed.
void BM_PdfTemporaryPages(benchmark::State& state) {
  Fixture& f = Shared();
  PdfServer& s = SharedServer();
  if (s.client == nullptr) {
    state.SkipWithError("no test server");
    return;
  }
  const std::string out = f.folder + "/document.pdf";
  const int32_t pages = static_cast<int32_t>(state.range(0));
  a_get_pageb_i page = s.page;
  for (auto _ : state) {
    for (int32_t n = 1; n <= pages; ++n) {
      page.page = static_cast<short>(n);
      int32_t counter = n;
      if (ExportPage(&page, s.client, out.c_str(), kExportPdf, &counter, 0, "", "", "", "", 0, 0) != kExportWritten)
        state.SkipWithError("ExportPage");
    }
  }
  state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_PdfTemporaryPages)->Arg(20)->Arg(kPdfPages)->Unit(benchmark::kMillisecond);

// Collects each benchmark's time per iteration to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.iterations > 0) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintRatio(const char* ours, const char* peer) const {
    auto a = times_.find(ours), b = times_.find(peer);
    if (a == times_.end() || b == times_.end() || b->second <= 0) return;
    std::printf("%s / %s = %.2f (target at most 1.50)\n", ours, peer, a->second / b->second);
  }
  // a's time over b's, b's scaled by bPerA (b doing 1/bPerA of a's work).
  void PrintPerPage(const char* a, const char* b, double bPerA, const char* what) const {
    auto x = times_.find(a), y = times_.find(b);
    if (x == times_.end() || y == times_.end() || y->second <= 0) return;
    std::printf("%s = %.2f\n", what, x->second / (y->second * bPerA));
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("BM_WriteTiffG4", "BM_TiffcpG4");
  reporter.PrintRatio("BM_WriteEpsHex", "BM_PlainHexDump");
  reporter.PrintPerPage("BM_TiffDocumentPages/2000/0", "BM_TiffDocumentPages/20/0", 100,
                        "2000 pages reopened, per page / 20 pages reopened, per page");
  reporter.PrintPerPage("BM_TiffDocumentPages/2000/1", "BM_TiffDocumentPages/20/1", 100,
                        "2000 pages kept open, per page / 20 pages kept open, per page (target at most 1.20)");
  reporter.PrintPerPage("BM_TiffDocumentPages/2000/1", "BM_TiffDocumentPages/2000/0", 1,
                        "2000 pages kept open / 2000 pages reopened");
  reporter.PrintPerPage("BM_PdfTemporaryPages/2000", "BM_PdfTemporaryPages/20", 100,
                        "2000 PDF pages, per page / 20 PDF pages, per page (target at most 1.20)");
  benchmark::Shutdown();
  return 0;
}
