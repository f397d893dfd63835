// The connector's library as the MAPI host loads it: its load and unload
// steps run once for every load the host shares.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/debug_output.h"
#include "platform/mapi/provider_library.h"
#include "tests/mapi/providers/connector_dependencies.h"

namespace {

// Loads the connector library twice within one scope and then reads the captured debug output,
// where one attach line must come before one detach line. The counting helper moves on by one
// character after a hit, so overlapping hits would count too.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(ConnectorLibrary, LoadedTwiceItsStepsRunOnceEach) {
  zttest::KeepConnectorDependencies();
  // Capture starts before the first load and is read only after the inner scope has destroyed both
  // library objects, because the detach line is expected no earlier than that.
  DebugOutputStartCapture();
  {
    zt::mapi::ProviderLibrary first, second;
    ASSERT_EQ(zt::mapi::ProviderLibrary::Load("ztmapi.dll", &first, ZT_CONNECTOR_LIBDIR), S_OK);
    ASSERT_EQ(zt::mapi::ProviderLibrary::Load("ztmapi.dll", &second, ZT_CONNECTOR_LIBDIR), S_OK);
    EXPECT_EQ(first.Path(), std::string(ZT_CONNECTOR_LIBDIR) + "/libztmapi32.so");
    EXPECT_EQ(zt::mapi::ProviderLibrary::LoadCount(first.Path()), 2);
  }
  const std::string trace = DebugOutputTakeCaptured();
  DebugOutputStopCapture();
  EXPECT_EQ(Count(trace, "process attach"), 1u) << trace;
  EXPECT_EQ(Count(trace, "process detach"), 1u) << trace;
  EXPECT_LT(trace.find("process attach"), trace.find("process detach"));
}

}  // namespace
