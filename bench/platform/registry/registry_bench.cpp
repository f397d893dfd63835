// Registering an in-process server of 53 classes and 4 interfaces the way
// its DllRegisterServer does (each value written by its own create, set and
// close, so every one of them reaches the file), into an empty registry
// folder per iteration (below $TMPDIR, else /tmp): about 500 keys and
// values. Also the cost of one
// value written into, and one read from, a root of that size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/registry/registry.h"

namespace {

constexpr int kClasses = 53;
constexpr int kInterfaces = 4;

// Only the first group varies, and the ranges used here stay apart: classes take 08A88400 to
// 08A88434, the type library 08A88451 and the interfaces 08A88500 to 08A88503.
std::string Guid(unsigned n) {
  char text[64];
  std::snprintf(text, sizeof text, "{%08X-E4B4-11D1-9275-00609786487D}", 0x08A88400u + n);
  return text;
}

// A null name writes the key's default value. The key is closed before the result of the write is
// looked at, so a failed write leaves no handle open.
bool SetText(const std::string& path, const char* name, const std::string& text) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                     nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  // The size of a REG_SZ value counts the terminating null, hence the 1 added: "both" is written
  // as 5 bytes.
  LONG rc = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>(text.size() + 1));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

// The keys and values a server of kClasses classes registers; the count of
// values written.
int RegisterServer(const std::string& module) {
  int written = 0;
  auto set = [&](const std::string& path, const char* name, const std::string& text) {
    if (!SetText(path, name, text)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      std::exit(1);
    }
    ++written;
  };
  for (int i = 0; i < kClasses; ++i) {
    const std::string clsid = Guid(static_cast<unsigned>(i));
    const std::string name = "Class" + std::to_string(i);
    const std::string description = name + " Class";
    const std::string independent = "ZentraAX." + name, versioned = independent + ".1";
    // Both forms of the ProgID, such as the one ending in Class0.1 and the one ending in Class0,
    // lead to the same class id. The keys below CLSID point back at them, so the three names have
    // to be built from the same i.
    for (const std::string& progId : {versioned, independent}) {
      set(progId, nullptr, description);
      set(progId + "\\CLSID", nullptr, clsid);
    }
    const std::string key = "CLSID\\" + clsid;
    set(key, nullptr, description);
    set(key + "\\ProgID", nullptr, versioned);
    set(key + "\\VersionIndependentProgID", nullptr, independent);
    set(key + "\\InprocServer32", nullptr, module);
    set(key + "\\InprocServer32", "ThreadingModel", "both");
  }
  // RegCreateKeyEx makes missing parent keys on the way, so the key named 0 above win32 needs no
  // call of its own.
  const std::string lib = "TypeLib\\" + Guid(0x51) + "\\1.0";
  set(lib, nullptr, "Zentra ActiveX 1.0 Type Library");
  set(lib + "\\0\\win32", nullptr, module);
  set(lib + "\\FLAGS", nullptr, "0");
  set(lib + "\\HELPDIR", nullptr, "/usr/lib/zentra");
  for (int i = 0; i < kInterfaces; ++i) {
    const std::string key = "Interface\\" + Guid(0x100u + static_cast<unsigned>(i));
    set(key, nullptr, "IInterface" + std::to_string(i));
    set(key + "\\ProxyStubClsid32", nullptr, "{00020424-0000-0000-C000-000000000046}");
    set(key + "\\TypeLib", nullptr, Guid(0x51));
    set(key + "\\TypeLib", "Version", "1.0");
  }
  // Each class writes 2 * 2 values under its ProgIDs and 5 under CLSID, the type library 4 and
  // each interface 4: 53 * 9 + 4 + 4 * 4 = 497.
  return written;
}

// A fresh registry folder for the benchmark's lifetime.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp writes the final name over the X characters in
    // place, so the pattern has to be a writable string of our own.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zt-registry-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      std::exit(1);
    }
    path_ = pattern;
    // The last argument replaces a value inherited from the environment. A Folder therefore has to
    // be constructed before the first registry call of a benchmark.
    setenv("ZT_REGISTRY_DIR", path_.c_str(), 1);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // The folder itself stays, so the path in ZT_REGISTRY_DIR remains valid between iterations. If
  // it cannot be opened, the iterator starts at its end and the loop does nothing.
  void Empty() const {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
      std::filesystem::remove(entry.path(), ignored);
  }

 private:
  std::string path_;
};

const std::string kModule = "/usr/lib/zentra/libZentraAX.so";

void BM_RegisterServer(benchmark::State& state) {
  Folder folder;
  int written = 0;
  for (auto _ : state) {
    // Emptying the folder is kept off the clock, so an iteration times the registration alone,
    // each time from nothing.
    state.PauseTiming();
    folder.Empty();
    state.ResumeTiming();
    written = RegisterServer(kModule);
  }
  state.counters["values"] = written;
  // The rate is values times iterations over the elapsed time, and kInvert turns it into time per
  // value: 497 values in 0.1 s come to about 201 microseconds each.
  state.counters["us_per_value"] =
      benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_SetValueInRegisteredRoot(benchmark::State& state) {
  Folder folder;
  RegisterServer(kModule);
  HKEY key = nullptr;
  // The key is opened once, before the loop, so the timing covers the write alone. Guid(7) has to
  // stay below kClasses, or RegisterServer has not made the key.
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, ("CLSID\\" + Guid(7) + "\\InprocServer32").c_str(), 0, KEY_WRITE,
                   &key) != ERROR_SUCCESS)
    return state.SkipWithError("key missing");
  for (auto _ : state) {
    if (RegSetValueEx(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("both"), 5) !=
        ERROR_SUCCESS)
      return state.SkipWithError("write failed");
  }
  RegCloseKey(key);
}

void BM_QueryValueInRegisteredRoot(benchmark::State& state) {
  Folder folder;
  RegisterServer(kModule);
  const std::string path = "CLSID\\" + Guid(7) + "\\InprocServer32";
  char buf[256];
  for (auto _ : state) {
    // RegQueryValue takes the room in buf through size and leaves the length of the data there, 31
    // for kModule with its null. Without the reset, the next call would offer only that much room.
    LONG size = sizeof buf;
    if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), buf, &size) != ERROR_SUCCESS)
      return state.SkipWithError("read failed");
  }
}

BENCHMARK(BM_RegisterServer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetValueInRegisteredRoot)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryValueInRegisteredRoot)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
