// Our compressor against the compress program as whole processes on the same
// files: each side started with its input and output redirected to files,
// in interleaved pairs, the order swapped every round; the median ratio of each pair's times is
// printed with its spread, in wall time, in processor time, and in user time
// alone (the kernel's part, writing the output file, is the same work on
// both sides and bounds the whole-process ratio); then each side's user and
// system time and the bound the kernel's part sets. Ours is the
// program bench_lzw_stream, as small as the compress program. The files are
// the fax pages, a few pages a file, and a mixed corpus of 32 MiB taken from
// the machine's headers and libraries. Checks the streams while at it.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/common/compress/page_corpus.h"
#include "bench/paired_runs.h"
#include "common/compress/lc_run.h"
#include "common/compress/lib_comp.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

constexpr int kRounds = 7;
constexpr int kPagesPerFile = 12;
constexpr size_t kMixedSize = size_t{32} << 20;

void Write(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

struct Timing {
  double wall = 0, cpu = 0, user = 0;
  int status = -1;
};

// Runs args with standard input from in and standard output into out.
Timing Run(const std::vector<std::string>& args, const fs::path& in, const fs::path& out) {
  Timing t;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return t;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return t;
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  auto seconds = [](const timeval& v) { return static_cast<double>(v.tv_sec) + static_cast<double>(v.tv_usec) * 1e-6; };
  t.user = seconds(usage.ru_utime);
  t.cpu = t.user + seconds(usage.ru_stime);
  t.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return t;
}

// compress exits with 2 when the stream is not smaller than its input.
bool Ran(const Timing& t) { return t.status == 0 || t.status == 2; }

// The mixed corpus: headers (text) and libraries (code and data) of this
// machine, taken in turn in name order until the size is reached.
Bytes MixedCorpus() {
  std::vector<fs::path> texts, binaries;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator("/usr/include", ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".h") texts.push_back(it->path());
  for (auto it = fs::directory_iterator("/usr/lib/x86_64-linux-gnu", ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().filename().string().find(".so") != std::string::npos)
      binaries.push_back(it->path());
  std::sort(texts.begin(), texts.end());
  std::sort(binaries.begin(), binaries.end());
  Bytes out;
  size_t t = 0, b = 0;
  while (out.size() < kMixedSize && (t < texts.size() || b < binaries.size())) {
    // About as many bytes of text as of code: many headers to a library.
    for (size_t textBytes = 0; t < texts.size() && textBytes < 256 * 1024; ++t) {
      Bytes file = Read(texts[t]);
      textBytes += file.size();
      out.insert(out.end(), file.begin(), file.end());
    }
    if (b < binaries.size()) {
      Bytes file = Read(binaries[b++]);
      out.insert(out.end(), file.begin(), file.begin() + static_cast<long>(std::min<size_t>(file.size(), 256 * 1024)));
    }
  }
  if (out.size() > kMixedSize) out.resize(kMixedSize);
  return out;
}

struct FileSet {
  std::string name;
  std::vector<fs::path> files;
  double bytes = 0;
};

// Where one direction's time goes on each side: median user and system
// milliseconds per file, and the processor-time ratio ours would reach if
// its own work took no time at all (the kernel's part alone left).
struct TimeSplit {
  std::string row;
  double oursUser = 0, oursSystem = 0, toolUser = 0, toolSystem = 0;
  zt::bench::Spread bound;
};

// One direction on one corpus: pairs over its files, both orders in turn.
void Compare(const std::string& ours, const FileSet& corpus, bool decompress, const fs::path& dir, int* failures,
             std::vector<TimeSplit>* splits) {
  std::vector<double> wall, cpu, user, oursWall, toolWall;
  std::vector<double> oursUser, oursSystem, toolUser, toolSystem, bound;
  for (int round = 0; round < kRounds; ++round) {
    for (const fs::path& file : corpus.files) {
      const fs::path in = decompress ? fs::path(file.string() + ".Z") : file;
      const std::vector<std::string> ourArgs = {ours, decompress ? "-dc" : "-c"};
      const std::vector<std::string> toolArgs = {"compress", decompress ? "-dc" : "-c"};
      Timing a, b;
      if (round % 2 == 0) {
        a = Run(ourArgs, in, dir / "ours.out");
        b = Run(toolArgs, in, dir / "tool.out");
      } else {
        b = Run(toolArgs, in, dir / "tool.out");
        a = Run(ourArgs, in, dir / "ours.out");
      }
      if (!Ran(a) || !Ran(b)) {
        ++*failures;
        continue;
      }
      if (round == 0 && decompress && Read(dir / "ours.out") != Read(file)) ++*failures;
      wall.push_back(b.wall / a.wall);
      cpu.push_back(b.cpu / std::max(a.cpu, 1e-4));
      user.push_back(b.user / std::max(a.user, 1e-4));
      oursWall.push_back(a.wall);
      toolWall.push_back(b.wall);
      oursUser.push_back(a.user);
      oursSystem.push_back(a.cpu - a.user);
      toolUser.push_back(b.user);
      toolSystem.push_back(b.cpu - b.user);
      bound.push_back(b.cpu / std::max(a.cpu - a.user, 1e-4));
    }
  }
  if (wall.empty()) return;
  using zt::bench::SpreadOf;
  const zt::bench::Spread w = SpreadOf(wall), c = SpreadOf(cpu), u = SpreadOf(user), o = SpreadOf(oursWall),
                          t = SpreadOf(toolWall);
  const double perFile = corpus.bytes / static_cast<double>(corpus.files.size());
  std::printf("%-10s %-10s %9.1f %9.1f %8.2fx %6.2f-%-6.2f %8.2fx %6.2f-%-6.2f %8.2fx %6.2f-%-6.2f\n",
              decompress ? "decompress" : "compress", corpus.name.c_str(), perFile / o.median / 1e6,
              perFile / t.median / 1e6, w.median, w.low, w.high, c.median, c.low, c.high, u.median, u.low, u.high);
  splits->push_back({std::string(decompress ? "decompress " : "compress   ") + corpus.name,
                     SpreadOf(oursUser).median * 1e3, SpreadOf(oursSystem).median * 1e3,
                     SpreadOf(toolUser).median * 1e3, SpreadOf(toolSystem).median * 1e3, SpreadOf(bound)});
}

}  // namespace

int RunVersusCompress(const char* ours) {
  char pattern[] = "/tmp/zt_versus_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 2;
  const fs::path dir = pattern;
  int failures = 0;

  // The pages: our streams must equal the program's up to where the
  // dictionary first fills, and each decoder must read the other's.
  const std::vector<CorpusPage>& pages = Corpus();
  int identical = 0, readable = 0;
  FileSet fax{"fax pages", {}, 0};
  std::vector<Bytes> fileBytes((pages.size() + kPagesPerFile - 1) / kPagesPerFile);
  for (size_t i = 0; i < pages.size(); ++i) {
    const Bytes& page = pages[i].block;
    LcRun run;
    lc_Enter(&run, LcMode::kCompress);
    lc_SetMemIo(&run, page.data(), page.size());
    lc_Run(&run);
    size_t length = 0;
    unsigned char* block = lc_TakeBlock(&run, &length);
    const Bytes ours(block, block + length);
    const int64_t fullAt = run.dictionaryFullAt;
    free(block);
    lc_Leave(&run);
    Write(dir / "page", page);
    Write(dir / "page.Z", ours);
    const bool ran = Ran(Run({"compress", "-c"}, dir / "page", dir / "tool.Z"));
    const Bytes tool = Read(dir / "tool.Z");
    auto diff = std::mismatch(ours.begin(), ours.end(), tool.begin(), tool.end());
    identical += ran && (fullAt < 0 ? ours == tool : diff.first - ours.begin() >= fullAt);
    unsigned char* decoded = nullptr;
    int32_t decodedLength = 0;
    const bool weRead = lc_DecompressMem(tool.data(), static_cast<int32_t>(tool.size()), &decoded, &decodedLength) == 0 &&
                        Bytes(decoded, decoded + decodedLength) == page;
    free(decoded);
    const bool toolReads = Ran(Run({"compress", "-dc"}, dir / "page.Z", dir / "tool.out")) && Read(dir / "tool.out") == page;
    readable += weRead && toolReads;
    // Pages of every kind in each file.
    Bytes& file = fileBytes[i % fileBytes.size()];
    file.insert(file.end(), page.begin(), page.end());
  }
  for (size_t f = 0; f < fileBytes.size(); ++f) {
    const fs::path path = dir / ("fax" + std::to_string(f));
    Write(path, fileBytes[f]);
    fax.files.push_back(path);
    fax.bytes += static_cast<double>(fileBytes[f].size());
  }
  FileSet mixed{"mixed", {dir / "mixed"}, 0};
  const Bytes mixedBytes = MixedCorpus();
  Write(mixed.files[0], mixedBytes);
  mixed.bytes = static_cast<double>(mixedBytes.size());
  for (const FileSet* corpus : {&fax, &mixed})
    for (const fs::path& file : corpus->files)
      if (!Ran(Run({"compress", "-c"}, file, file.string() + ".Z"))) ++failures;

  std::printf("whole processes, output to files; %d rounds, pairs interleaved; %zu fax files of %d pages (%.1f MB),\n"
              "a mixed corpus of %.1f MB; ratio = compress's time / ours (above 1: ours is faster)\n\n",
              kRounds, fax.files.size(), kPagesPerFile, fax.bytes / 1e6, mixed.bytes / 1e6);
  zt::bench::PrintLoad();
  std::printf("%-10s %-10s %9s %9s %9s %13s %9s %13s %9s %13s\n", "direction", "corpus", "ours MB/s", "tool MB/s",
              "wall", "wall spread", "cpu", "cpu spread", "user", "user spread");
  std::vector<TimeSplit> splits;
  for (bool decompress : {false, true})
    for (const FileSet* corpus : {&fax, &mixed}) Compare(ours, *corpus, decompress, dir, &failures, &splits);
  fs::remove_all(dir);
  zt::bench::PrintLoad();

  std::printf("\nwhere the time goes, median ms per file: user and system time of each side; bound = compress's\n"
              "processor time / our system time alone, the cpu ratio if our own work took no time\n");
  std::printf("%-21s %9s %9s %9s %9s %8s %13s\n", "", "ours usr", "ours sys", "tool usr", "tool sys", "bound",
              "bound spread");
  for (const TimeSplit& s : splits)
    std::printf("%-21s %9.1f %9.1f %9.1f %9.1f %7.2fx %6.2f-%-6.2f\n", s.row.c_str(), s.oursUser, s.oursSystem,
                s.toolUser, s.toolSystem, s.bound.median, s.bound.low, s.bound.high);

  std::printf("\nstreams identical to compress -c: %d of %zu pages (compared up to where the dictionary first\n"
              "fills, after which the two test the ratio at slightly different moments)\n",
              identical, pages.size());
  std::printf("each decoder reads the other's streams: %d of %zu pages; failed runs: %d\n", readable, pages.size(),
              failures);
  return identical == static_cast<int>(pages.size()) && readable == static_cast<int>(pages.size()) && failures == 0
             ? 0
             : 1;
}
