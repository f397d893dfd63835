// The trace object writes its levels to the files zentra.ini names.
#include "legacy/rpcclasses/ttrace.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/legacy/rpcclasses/class_fixture.h"
#include "tests/platform/base/scratch_folder.h"

namespace {

using ztlegacytest::ClassTest;

// Checks how the global TTrace object takes its level, file names and directory from the settings,
// and which messages then reach the trace file and the error file. Both tests call reload() before
// tracing, since that is the step that picks the settings up. One test names files in a scratch
// directory, the other leaves all of this unset and looks in the Windows directory.
class TraceTest : public ClassTest {
 protected:
  ScratchDir logs_{"zt-logs"};
};

TEST_F(TraceTest, WritesLevelsToTheNamedFiles) {
  Setting("Trace", "500");
  Setting("Tracefile", "client.log");
  Setting("Errorfile", "errors.log");
  Setting("LogDir", logs_.path().string());
  TTrace.reload();
  EXPECT_EQ(TTrace.traceFile(), logs_.PathOf("client.log"));
  TTrace.tracePrintf("dir/source.cpp", 12, "scope", 200, "info %d", 1);
  TTrace.tracePrintf("dir/source.cpp", 13, "scope", 900, "warning %s", "two");
  // No one is logged in, so logout() gives 12, yet it still traces the two arrow lines looked for
  // below.
  EXPECT_EQ(session_.logout(), 12);

  std::string trace = ReadFileBytes(logs_.PathOf("client.log"));
  std::string errors = ReadFileBytes(logs_.PathOf("errors.log"));
  EXPECT_EQ(trace.find("info 1"), std::string::npos) << "200 is below the level";
  EXPECT_NE(trace.find(" 900 source.cpp:13 scope: warning two\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("<-- ZENTRA::logout()"), std::string::npos) << trace;
  EXPECT_NE(trace.find("--> ZENTRA::logout"), std::string::npos) << trace;
  EXPECT_NE(errors.find("warning two"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("ZENTRA::logout"), std::string::npos) << "only warnings reach the error log";
}

TEST_F(TraceTest, DefaultsLieInTheWindowsDirectory) {
  TTrace.reload();
  EXPECT_EQ(TTrace.traceLevel(), 0);
  EXPECT_EQ(TTrace.traceFile(), windir_.File("FAXTRACE.LOG"));
  EXPECT_EQ(TTrace.errorFile(), windir_.File("FAXERROR.LOG"));
  TTrace.tracePrintf(__FILE__, __LINE__, "scope", 600, "not traced");
  // Level 0 keeps this message out of the trace file, but it still reaches the error file, so the
  // two are filtered separately.
  TTrace.tracePrintf(__FILE__, __LINE__, "scope", 900, "an error");
  EXPECT_EQ(windir_.Read("FAXTRACE.LOG"), "") << "no level, no trace file";
  EXPECT_NE(windir_.Read("FAXERROR.LOG").find("an error"), std::string::npos);
}

}  // namespace
