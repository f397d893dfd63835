// Any bytes as mapisvc.inf: every service it names is read or refused, and
// whatever a read definition holds encodes as a profile stores it.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/mapi/mapisvc.h"
#include "platform/mapi/profile_store.h"

namespace {

// Writes each fuzz input over one scratch mapisvc.inf, reads back the services it lists and
// encodes the properties of every definition that parses. The path is made once per process and
// shared by all runs.
const std::string& File() {
  static const std::string file = [] {
    char folder[] = "/tmp/zt_mapisvc_fuzz_XXXXXX";
    if (!mkdtemp(folder)) __builtin_trap();
    static std::string made = folder;
    // atexit takes a plain function pointer, so the lambda can capture nothing and the folder's
    // name has to be static.
    atexit([] { std::filesystem::remove_all(made); });
    return std::string(folder) + "/mapisvc.inf";
  }();
  return file;
}

void Encodes(const zt::mapi::PropList& props) {
  for (ULONG i = 0; i < props.Count(); ++i) {
    std::vector<BYTE> bytes;
    zt::mapi::EncodePropValue(props.Values()[i], &bytes);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // it is read below.
  std::ofstream(File(), std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
  for (const std::string& service : zt::mapi::InstalledServices(File().c_str())) {
    zt::mapi::ServiceDefinition definition;
    std::string problem;
    // A refused service is a normal outcome for random bytes; only a definition read in full goes
    // on to be encoded.
    if (zt::mapi::ReadServiceDefinition(service, &definition, &problem, File().c_str()) != S_OK) continue;
    Encodes(definition.props);
    for (const zt::mapi::ProviderDefinition& provider : definition.providers) Encodes(provider.props);
  }
  return 0;
}
