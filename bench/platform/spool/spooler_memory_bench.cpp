// The spooler program's memory before and after 20,000 jobs, each with a
// document name of 60,000 bytes, printed one after the other through the
// sample processor: its resident size idle, after the jobs, and their
// ratio (the spooler forgets ended jobs, so it should stay near 1). Also
// the figure while another user ("nobody", run as root) holds 1,000 idle
// connections, which the spooler bounds per user, and whether a job prints
// meanwhile. Meaningful in a build without AddressSanitizer, whose
// quarantine keeps freed memory resident.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/base/kernel_objects.h"
#include "platform/com/ansi.h"
#include "platform/spool/spool_client.h"

namespace {

constexpr int kJobs = 20000;
constexpr int kIdleConnections = 1000;

std::string Scratch(const char* name) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name + "_XXXXXX";
  return mkdtemp(pattern.data()) ? pattern : "";
}

long ResidentKb(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// A spooler program of its own folders, with one printer through the
// sample processor.
class Spooler {
 public:
  Spooler() {
    for (std::string* folder : {&runtime_, &registry_, &spool_}) *folder = Scratch("zt_spool_bench");
    setenv("ZT_RUNTIME_DIR", runtime_.c_str(), 1);
    setenv("ZT_REGISTRY_DIR", registry_.c_str(), 1);
    setenv("ZT_SPOOL_DIR", (spool_ + "/spool").c_str(), 1);
    // Other users reach the spooler through their group.
    setenv("ZT_RUNTIME_GROUP", "nogroup", 1);
    // The sample processor's record of its calls goes nowhere, rather than
    // growing in the spooler's memory.
    setenv("ZT_SAMPLE_PROCESSOR_LOG", "/dev/null", 1);
    chmod(runtime_.c_str(), 0755);
    std::ofstream(registry_ + "/HKEY_LOCAL_MACHINE.reg")
        << "[SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Print Processors\\InternalPPR]\n"
           "\"Driver\"=\"" ZT_SAMPLE_PROCESSOR "\"\n"
           "[SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\InternalFPR]\n"
           "\"Printer Driver\"=\"Internal Fax Driver\"\n\"Port\"=\"FILE:\"\n"
           "\"Print Processor\"=\"InternalPPR\"\n\"Datatype\"=\"RAW\"\n";
    HANDLE ready = CreateEvent(nullptr, FALSE, FALSE, "zt.bench.ready");
    host_ = ProcessCreate(ZT_SPOOLER, {"zt-spooler", "--ready-event", "zt.bench.ready"});
    const HANDLE either[] = {ready, host_};
    if (!host_ || WaitForMultipleObjects(2, either, FALSE, 60000) != WAIT_OBJECT_0) {
      std::fprintf(stderr, "the spooler did not start\n");
      std::exit(1);
    }
    CloseHandle(ready);
  }
  ~Spooler() {
    kill(static_cast<pid_t>(GetProcessId(host_)), SIGTERM);
    WaitForSingleObject(host_, 60000);
    CloseHandle(host_);
    for (const std::string& folder : {runtime_, registry_, spool_}) std::filesystem::remove_all(folder);
  }
  pid_t pid() const { return static_cast<pid_t>(GetProcessId(host_)); }
  std::string socket_path() const { return runtime_ + "/pipe/spooler"; }

 private:
  std::string runtime_, registry_, spool_;
  HANDLE host_ = nullptr;
};

bool Print(const std::u16string& document) {
  HANDLE printer = nullptr;
  if (!OpenPrinter("InternalFPR", &printer, nullptr)) return false;
  std::u16string name = document;
  DOC_INFO_1W info{reinterpret_cast<LPWSTR>(name.data()), nullptr, nullptr};
  const DWORD id = StartDocPrinterW(printer, 1, reinterpret_cast<LPBYTE>(&info));
  DWORD written = 0;
  const bool ok = id && WritePrinter(printer, "abc", 3, &written) && EndDocPrinter(printer);
  ClosePrinter(printer);
  return ok && SpoolerJobWait(id).end == JobEnd::kPrinted;
}

void BM_TwentyThousandEndedJobs(benchmark::State& state) {
  Spooler spooler;
  const std::u16string document(30000, u'\u00e9');  // 60,000 bytes as the spooler receives it
  Print(u"warm-up");
  const long idle = ResidentKb(spooler.pid());
  for (auto _ : state) {
    for (int i = 0; i < kJobs; ++i) {
      if (!Print(document)) {
        state.SkipWithError("a job did not print");
        return;
      }
    }
  }
  const long after = ResidentKb(spooler.pid());
  state.counters["idle_kB"] = static_cast<double>(idle);
  state.counters["after_kB"] = static_cast<double>(after);
  state.counters["ratio"] = static_cast<double>(after) / static_cast<double>(idle);
}
BENCHMARK(BM_TwentyThousandEndedJobs)->Iterations(1)->Unit(benchmark::kSecond);

void BM_OneUsersThousandIdleConnections(benchmark::State& state) {
  if (geteuid() != 0) {
    state.SkipWithError("needs root, to hold the connections as another user");
    return;
  }
  Spooler spooler;
  Print(u"warm-up");
  const long idle = ResidentKb(spooler.pid());
  int holding[2], release[2];
  if (pipe(holding) != 0 || pipe(release) != 0) return;
  const pid_t other = fork();
  if (other == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    std::vector<int> held;
    for (int i = 0; i < kIdleConnections; ++i) {
      const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      spooler.socket_path().copy(address.sun_path, sizeof address.sun_path - 1);
      if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) held.push_back(fd);
    }
    char byte = static_cast<char>(held.size() == kIdleConnections);
    if (write(holding[1], &byte, 1) != 1) _exit(3);
    _exit(read(release[0], &byte, 1) == 1 ? 0 : 4);
  }
  char connected = 0;
  if (read(holding[0], &connected, 1) != 1 || !connected) state.SkipWithError("the connections were not made");
  for (auto _ : state) {
    if (!Print(u"while they are held")) state.SkipWithError("a job did not print while they were held");
  }
  state.counters["idle_kB"] = static_cast<double>(idle);
  state.counters["holding_kB"] = static_cast<double>(ResidentKb(spooler.pid()));
  const char byte = 1;
  if (write(release[1], &byte, 1) != 1) kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  for (const int fd : {holding[0], holding[1], release[0], release[1]}) close(fd);
}
BENCHMARK(BM_OneUsersThousandIdleConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
