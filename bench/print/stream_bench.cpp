// The print processor's parse of a 100-page document (the stand-in
// driver's stream of Ghostscript's pages) into the file-mode page buffer,
// beside Ghostscript's rendering of the same pages, in interleaved rounds
// of the same run (target: at most a tenth of Ghostscript's time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/paired_runs.h"
#include "print/driver/driver_stream.h"
#include "print/mailbox/mailbox.h"
#include "print/processor/stream_parser.h"
#include "tests/print/ghostscript_pages.h"

namespace {

class Pages : public ParserEvents {
 public:
  bool BeforeCommand() override { return true; }
  // Keeps the number of the latest page reported rather than a count, so repeated parses do not
  // add up.
  bool PageEnded(MailBox*, int32_t page) override {
    pages = page;
    return true;
  }
  int32_t pages = 0;
};

// A 100-page PostScript document of typed lines, in a temporary file.
std::string Document() {
  // The static makes the first call write the file and later calls return its path alone, so
  // calling this inside the timed rendering adds next to nothing.
  static const std::string path = [] {
    char name[] = "/tmp/zt_print_bench_XXXXXX.ps";
    // The 3 is the length of the .ps suffix, which mkstemps has to leave as it is.
    const int fd = mkstemps(name, 3);
    std::string ps = "%!PS\n/Courier findfont 11 scalefont setfont\n";
    for (int page = 1; page <= 100; ++page) {
      // The 60 lines run down the page 12 points apart, from 780 to 780 - 12 * 59 = 72.
      for (int line = 0; line < 60; ++line)
        ps += "40 " + std::to_string(780 - 12 * line) + " moveto (Page " + std::to_string(page) + ", line " +
              std::to_string(line) + ": the quick brown fox jumps over the lazy dog 0123456789) show\n";
      ps += "showpage\n";
    }
    if (fd < 0 || write(fd, ps.data(), ps.size()) != static_cast<ssize_t>(ps.size())) std::perror("bench document");
    if (fd >= 0) close(fd);
    return std::string(name);
  }();
  return path;
}

void BM_ParseBesideGhostscript(benchmark::State& state) {
  std::string pbm;
  // This first rendering only supplies the input: its pages become the driver's stream, built once
  // outside the timing.
  if (!GhostscriptPages(Document(), &pbm)) {
    state.SkipWithError("Ghostscript did not render the document");
    return;
  }
  std::vector<ztdriver::PbmPage> pages;
  std::string error;
  if (!ztdriver::ReadPbmPages(pbm, &pages, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string stream = ztdriver::RasterStream(pages);
  MailBoxHandle buffer{};
  OpenMailBox(&buffer, true, true);
  Pages parsed;
  // A new source, reader and parser start each run at the first byte of the same stream. The
  // mailbox and parsed are shared by all runs, so both have to outlive the pairs.
  auto parse = [&] {
    MemorySource source(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
    StreamReader reader(&source);
    StreamParser parser(&reader, buffer.box, &parsed);
    parser.Run();
  };
  // Ghostscript renders the document anew in each run, into a string of its own.
  auto render = [&] {
    std::string again;
    GhostscriptPages(Document(), &again);
    benchmark::DoNotOptimize(again.data());
  };
  for (auto _ : state) {
    const zt::bench::Pairs pairs = zt::bench::TimePairs(3, parse, render);
    state.counters["ratio"] = pairs.ratio.median;
    state.counters["ratio_low"] = pairs.ratio.low;
    state.counters["ratio_high"] = pairs.ratio.high;
    // The target is reported beside the ratio for the reader; nothing here compares the two.
    state.counters["target"] = 0.1;
    state.counters["parse_ms"] = pairs.a.median * 1e3;
    state.counters["ghostscript_ms"] = pairs.b.median * 1e3;
    state.counters["pages"] = parsed.pages;
  }
  CloseMailBox(&buffer);
  unlink(Document().c_str());
}
BENCHMARK(BM_ParseBesideGhostscript)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
