#include "platform/base/debug_output.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugOutput, GoesToStderrUnchangedWithoutCapture) {
  DebugOutputStopCapture();
  testing::internal::CaptureStderr();
  OutputDebugStringA("no line end");
  OutputDebugStringA(nullptr);
  OutputDebugStringA(" second\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no line end second\n");
}

TEST(DebugOutput, CaptureCollectsInsteadOfStderr) {
  testing::internal::CaptureStderr();
  DebugOutputStartCapture();
  OutputDebugStringA("a\n");
  OutputDebugStringA("b\n");
  EXPECT_EQ(DebugOutputTakeCaptured(), "a\nb\n");
  OutputDebugStringA("c");
  EXPECT_EQ(DebugOutputTakeCaptured(), "c") << "taking empties the capture, which stays on";
  DebugOutputStopCapture();
  OutputDebugStringA("after");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "after");
  EXPECT_EQ(DebugOutputTakeCaptured(), "");
}

}  // namespace
