// What the tests of the providers' shared routines stand on: a catalog of
// the test's own, the trace at every level into a capture, and helpers to
// read back what was traced.
#ifndef ZT_TESTS_MAPI_PROVIDERS_PROVIDER_BASE_FIXTURE_H
#define ZT_TESTS_MAPI_PROVIDERS_PROVIDER_BASE_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "common/catalog/lang.h"
#include "common/trace/trace.h"
#include "common/trace/trace_state.h"
#include "platform/base/debug_output.h"
#include "tests/platform/base/scratch_folder.h"

namespace zttest {

// The catalog the tests load: texts in the 8-bit code page.
inline constexpr const char* kCatalog =
    "LabelTitle: Fax-Verbindung\n"
    "LabelMustRestart: Bitte neu starten (Ger\xE4t)\n"
    "LabelNetworkError: Netzwerkfehler\n"
    "LabelNoEntry: (- keiner -)\n"
    "PageLogin: Anmeldung\n"
    "LoginStatic1: Server:\n";

class ProviderBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeScratchDir("provider_base");
    const std::string catalog = (folder_ / "ztmapi32.apd").string();
    WriteFileBytes(catalog, kCatalog);
    ASSERT_EQ(LangLoad(catalog.c_str()), 0);
    TraceResetState();
    TraceSetLevel(TRACE_CALL);
    DebugOutputStartCapture();
  }
  void TearDown() override {
    DebugOutputStopCapture();
    TraceResetState();
    LangLoad("");
    RemoveScratchDir(folder_);
  }
  // What was traced since the last call.
  static std::string Traced() { return DebugOutputTakeCaptured(); }

  std::filesystem::path folder_;
};

}  // namespace zttest

#endif
