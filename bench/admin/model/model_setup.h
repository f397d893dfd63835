// What the object model's benchmarks share: the library registered into a
// registry folder of the run's own, and roots made by ProgID and logged on
// to a test server at 127.0.0.1, as a client of the library makes them.
#ifndef ZT_BENCH_ADMIN_MODEL_MODEL_SETUP_H
#define ZT_BENCH_ADMIN_MODEL_MODEL_SETUP_H

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "admin/model/interfaces/administrator_interface.h"
#include "common/rpc/rpc_runtime.h"
#include "platform/base/dynamic_library.h"
#include "platform/com/activation.h"
#include "platform/com/ansi.h"
#include "platform/com/com_ptr.h"
#include "tests/server/demo_seed.h"
#include "tests/server/test_server.h"

namespace zt::bench {

// The registry folder and the library for the run; Ready() tells whether
// the library could be registered.
class ModelSetup {
 public:
  ModelSetup() {
    char pattern[] = "/tmp/zt_model_bench_XXXXXX";
    if (!mkdtemp(pattern)) return;
    folder_ = pattern;
    setenv("ZT_REGISTRY_DIR", pattern, 1);
    zttest::UseProcessOffset();
    RpcInit();
    void* library = DynamicLibraryOpen(ZT_ZENTRAAX_PATH);
    auto reg = library ? reinterpret_cast<DllRegisterServerFunc>(DynamicLibrarySymbol(library, "DllRegisterServer"))
                       : nullptr;
    ready_ = reg && reg() == S_OK;
    if (!ready_) std::fprintf(stderr, "the object model cannot be registered: %s\n", DynamicLibraryError().c_str());
  }
  ~ModelSetup() {
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  ModelSetup(const ModelSetup&) = delete;
  ModelSetup& operator=(const ModelSetup&) = delete;
  bool Ready() const { return ready_; }

 private:
  std::string folder_;
  bool ready_ = false;
};

// A test server whose master at 127.0.0.1 takes the demo password; null,
// with the reason printed, when it does not start.
inline std::unique_ptr<zttest::TestServer> StartDemoMaster() {
  std::string error;
  auto server = zttest::TestServer::Start(zttest::ServerOptions{{"127.0.0.1"}, zttest::ProcessOffset()}, &error);
  if (!server) {
    std::fprintf(stderr, "the test server does not start: %s\n", error.c_str());
    return nullptr;
  }
  server->WithHost("127.0.0.1", [](zttest::HostState& h) { h.admin_password = zttest::kDemoAdminPassword; });
  return server;
}

// A new root for the master at 127.0.0.1 with the demo password; logged on
// when logOn is set (null when that fails).
inline zt::com::ComPtr<IAdministrator> NewRoot(bool logOn) {
  CLSID clsid{};
  zt::com::ComPtr<IAdministrator> root;
  if (CLSIDFromProgID(u"Zentra.Administrator", &clsid) != S_OK ||
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAdministrator, root.PutVoid()) != S_OK)
    return {};
  BSTR host = zt::com::AnsiToBstr("127.0.0.1"), password = zt::com::AnsiToBstr(zttest::kDemoAdminPassword);
  const bool set = root->put_HostName(host) == S_OK && root->put_Password(password) == S_OK;
  SysFreeString(host);
  SysFreeString(password);
  if (!set || (logOn && root->LogOn() != S_OK)) return {};
  return root;
}

}  // namespace zt::bench

#endif
