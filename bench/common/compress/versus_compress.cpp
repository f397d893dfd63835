// Our compressor against the compress program on the same pages, in one
// run: both directions, time per page taken as the best of a few rounds, the
// program timed as a process per page (as a caller would run it) and also
// with its start-up cost taken off. Checks the streams while at it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/common/compress/page_corpus.h"
#include "common/compress/lc_run.h"
#include "common/compress/lib_comp.h"
#include "tests/platform/base/run_tool.h"

namespace {

using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Runs args with input as standard input; its standard output in out, and
// whether it ran.
bool RunCompress(const std::vector<std::string>& args, const std::string& input, Bytes& out) {
  const ToolResult run = RunTool(args, ProcessErrors::kInherit, input);
  out.assign(run.output.begin(), run.output.end());
  // compress exits with 2 when the stream is not smaller than its input.
  return run.status == 0 || run.status == 2;
}

void Write(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

struct PageRun {
  Bytes stream;
  int64_t fullAt = -1;
  double ours[2] = {1e9, 1e9};  // compress, decompress
  double tool[2] = {1e9, 1e9};
  bool identical = false;  // up to the dictionary's filling where it fills
  bool toolReadsOurs = false, weReadTools = false;
};

}  // namespace

int RunVersusCompress() {
  const std::vector<CorpusPage>& corpus = Corpus();
  char pattern[] = "/tmp/zt_versus_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const std::filesystem::path dir = pattern;
  std::vector<PageRun> runs(corpus.size());

  for (size_t i = 0; i < corpus.size(); ++i) {
    LcRun run;
    lc_Enter(&run, LcMode::kCompress);
    lc_SetMemIo(&run, corpus[i].block.data(), corpus[i].block.size());
    lc_Run(&run);
    size_t length = 0;
    unsigned char* block = lc_TakeBlock(&run, &length);
    runs[i].stream.assign(block, block + length);
    runs[i].fullAt = run.dictionaryFullAt;
    free(block);
    lc_Leave(&run);
    Write((dir / ("page" + std::to_string(i))).string(), corpus[i].block);
    Write((dir / ("page" + std::to_string(i) + ".Z")).string(), runs[i].stream);
  }
  const std::string empty = (dir / "empty").string();
  Write(empty, {});

  for (int round = 0; round < 5; ++round) {
    for (size_t i = 0; i < corpus.size(); ++i) {
      PageRun& r = runs[i];
      const Bytes& page = corpus[i].block;
      unsigned char* block = nullptr;
      int32_t length = 0;
      auto t0 = Clock::now();
      lc_CompressMem(page.data(), static_cast<int32_t>(page.size()), &block, &length);
      auto t1 = Clock::now();
      free(block);
      auto t2 = Clock::now();
      lc_DecompressMem(r.stream.data(), static_cast<int32_t>(r.stream.size()), &block, &length);
      auto t3 = Clock::now();
      if (round == 0) r.weReadTools = true;  // checked below on the program's stream
      free(block);
      r.ours[0] = std::min(r.ours[0], Seconds(t0, t1));
      r.ours[1] = std::min(r.ours[1], Seconds(t2, t3));
    }
  }
  for (int round = 0; round < 3; ++round) {
    for (size_t i = 0; i < corpus.size(); ++i) {
      PageRun& r = runs[i];
      const std::string pagePath = (dir / ("page" + std::to_string(i))).string();
      Bytes out;
      auto t0 = Clock::now();
      bool ran = RunCompress({"compress", "-c"}, pagePath, out);
      auto t1 = Clock::now();
      if (round == 0) {
        auto diff = std::mismatch(r.stream.begin(), r.stream.end(), out.begin(), out.end());
        r.identical = ran && (r.fullAt < 0 ? out == r.stream : diff.first - r.stream.begin() >= r.fullAt);
        unsigned char* block = nullptr;
        int32_t length = 0;
        r.weReadTools = lc_DecompressMem(out.data(), static_cast<int32_t>(out.size()), &block, &length) == 0 &&
                        Bytes(block, block + length) == corpus[i].block;
        free(block);
      }
      auto t2 = Clock::now();
      ran = RunCompress({"compress", "-d", "-c"}, pagePath + ".Z", out);
      auto t3 = Clock::now();
      if (round == 0) r.toolReadsOurs = ran && out == corpus[i].block;
      r.tool[0] = std::min(r.tool[0], Seconds(t0, t1));
      r.tool[1] = std::min(r.tool[1], Seconds(t2, t3));
    }
  }
  double startup = 1e9;
  for (int i = 0; i < 20; ++i) {
    Bytes out;
    auto t0 = Clock::now();
    RunCompress({"compress", "-c"}, empty, out);
    startup = std::min(startup, Seconds(t0, Clock::now()));
  }
  std::filesystem::remove_all(dir);

  struct Sum {
    int pages = 0, filled = 0, identical = 0, readable = 0;
    double bytes = 0, ours[2] = {0, 0}, tool[2] = {0, 0};
  };
  std::map<std::string, Sum> byKind;
  Sum all;
  for (size_t i = 0; i < corpus.size(); ++i) {
    for (Sum* s : {&byKind[FaxPageKindName(corpus[i].kind)], &all}) {
      const PageRun& r = runs[i];
      ++s->pages;
      s->filled += r.fullAt >= 0;
      s->identical += r.identical;
      s->readable += r.toolReadsOurs && r.weReadTools;
      s->bytes += static_cast<double>(corpus[i].block.size());
      for (int d = 0; d < 2; ++d) {
        s->ours[d] += r.ours[d];
        s->tool[d] += r.tool[d];
      }
    }
  }
  auto mbps = [](double bytes, double seconds) { return bytes / seconds / 1e6; };
  std::printf("compress program start-up (a run on empty input): %.2f ms\n", startup * 1e3);
  const char* directions[2] = {"compress", "decompress"};
  for (int d = 0; d < 2; ++d) {
    std::printf("\n%-11s %5s %10s %10s %7s %10s\n", directions[d], "pages", "ours MB/s", "tool MB/s", "ratio",
                "ratio w/o start-up");
    auto line = [&](const std::string& name, const Sum& s) {
      double toolNet = s.tool[d] - startup * s.pages;
      std::printf("%-11s %5d %10.1f %10.1f %6.2fx %9.2fx\n", name.c_str(), s.pages, mbps(s.bytes, s.ours[d]),
                  mbps(s.bytes, s.tool[d]), s.tool[d] / s.ours[d], toolNet / s.ours[d]);
    };
    for (const auto& [name, s] : byKind) line(name, s);
    line("all", all);
  }
  std::printf("\nstreams identical to compress -c: %d of %d pages (%d fill the dictionary: compared up to that\n"
              "point, after which the two test the ratio at slightly different moments)\n",
              all.identical, all.pages, all.filled);
  std::printf("each decoder reads the other's streams: %d of %d pages\n", all.readable, all.pages);
  return all.identical == all.pages && all.readable == all.pages ? 0 : 1;
}
