// The port monitor's trace: its prefix on a fixed clock, the level, the
// filter hook, the debug output and the last error kept.
#include "print/portmon/port_trace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/debug_output.h"
#include "platform/base/win_error.h"

namespace portmon {
namespace {

// The hook is a plain function with no context argument, so it reaches the running test's vector
// through this pointer; it is null except between SetUp and TearDown, and the hook dereferences it
// unchecked.
std::vector<std::string>* g_filtered = nullptr;

// Records the text before judging it, so a suppressed line still shows up in filtered; false keeps
// it from the debug output.
bool KeepAllButSecret(int, const char* text) {
  g_filtered->push_back(text);
  return std::string(text).find("secret") == std::string::npos;
}

class PortTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalTime at;
    at.year = 2026;
    at.month = 3;
    at.day = 4;
    at.hour = 5;
    at.minute = 6;
    at.second = 7;
    ASSERT_TRUE(ClockFixLocal(at));
    DebugOutputStartCapture();
    g_filtered = &filtered;
  }
  void TearDown() override {
    // The filter goes before g_filtered is cleared, or a later trace would push through a null
    // pointer. The level is put back because one test raises it to kTraceCall.
    PortTraceSetFilter(nullptr);
    PortTraceSetLevel(kTraceDebug);
    DebugOutputStopCapture();
    ClockRelease();
    g_filtered = nullptr;
  }
  static std::string Pid() {
    char pid[16];
    // Pads to four hex digits but does not cut: pid 255 gives 00ff, pid 70000 gives 11170.
    std::snprintf(pid, sizeof pid, "%04x", static_cast<unsigned>(getpid()));
    return pid;
  }
  std::vector<std::string> filtered;
};

TEST_F(PortTraceTest, ThePrefixIsExactForAFixedClock) {
  struct Case {
    int level;
    char letter;
  } cases[] = {{kTraceError, 'E'}, {kTraceWarning, 'W'}, {kTraceDebug, 'D'}, {kTraceCall, 'C'}};
  for (const Case& c : cases)
    EXPECT_EQ(PortTracePrefix(c.level, "portmon", 42),
              "05:06:07 03/04/2026\n" + Pid() + ":00:" + c.letter + ">portmon, 42:\r\n");
}

TEST_F(PortTraceTest, LinesUpToTheLevelPassTheHookToTheDebugOutput) {
  PortTraceSetFilter(&KeepAllButSecret);
  SetLastError(1234);
  PortTrace("portmon", 7, kTraceDebug, "EnumPorts(%d, Buf = %d)\n", 1, 1024);
  PortTrace("portmon", 8, kTraceError, "the secret line\n");
  // Needs the level at kTraceDebug, which TearDown restores; this line is then dropped before the
  // hook runs, so filtered holds three entries, with the secret line at index 1.
  PortTrace("portmon", 9, kTraceCall, "above the level\n");
  PortTracePlain(kTraceWarning, "plain %s\n", "text");
  EXPECT_EQ(GetLastError(), 1234u) << "kept across the calls";

  const std::string line = "05:06:07 03/04/2026\n" + Pid() + ":00:D>portmon, 7:\r\nEnumPorts(1, Buf = 1024)\n";
  ASSERT_EQ(filtered.size(), 3u) << "the line above the level reaches no output";
  EXPECT_EQ(filtered[0], line);
  EXPECT_EQ(filtered[2], "plain text\n");
  EXPECT_EQ(DebugOutputTakeCaptured(), line + "plain text\n") << "the hook suppressed the secret line";

  PortTraceSetLevel(kTraceCall);
  PortTrace("portmon", 9, kTraceCall, "now within\n");
  EXPECT_NE(DebugOutputTakeCaptured().find(":C>portmon, 9:\r\nnow within\n"), std::string::npos);
}

}  // namespace
}  // namespace portmon
