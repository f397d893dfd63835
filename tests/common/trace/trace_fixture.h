// The trace channel back in its state at load, with the clock fixed, debug
// output captured and no box or environment variable left from before.
#ifndef ZT_TESTS_COMMON_TRACE_TRACE_FIXTURE_H
#define ZT_TESTS_COMMON_TRACE_TRACE_FIXTURE_H

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "common/trace/trace.h"
#include "common/trace/trace_state.h"
#include "platform/base/clock.h"
#include "platform/base/debug_output.h"
#include "platform/base/message_box.h"
#include "tests/platform/base/fixed_clock.h"
#include "tests/platform/base/scratch_folder.h"

class TraceChannel : public ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    unsetenv("ZT_DEBUGFILE");
    unsetenv("ZT_DIALOGLEVEL");
    TraceResetState();
    FixClock(2026, 12, 31, 23, 59, 58);
    DebugOutputStartCapture();
    testing::internal::CaptureStderr();  // message boxes write there
    MessageBoxTakeRecords();
  }
  void TearDown() override {
    testing::internal::GetCapturedStderr();
    MessageBoxTakeRecords();
    DebugOutputStopCapture();
    ClockRelease();
    TraceResetState();
    unsetenv("ZT_DEBUGFILE");
    unsetenv("ZT_DIALOGLEVEL");
    ScratchFolder::TearDown();
  }

  static void FixClock(int year, int month, int day, int hour, int minute, int second) {
    ASSERT_TRUE(ClockFixLocal(LocalTimeAt(year, month, day, hour, minute, second)));
  }

  // What the debug output got since the last call.
  static std::string Debugged() { return DebugOutputTakeCaptured(); }
};

#endif
