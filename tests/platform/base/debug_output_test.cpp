/*
 * Checks where debug text goes: into the capture while one is on, otherwise to stderr if
 * ZT_DEBUGOUTPUT asks for it, otherwise nowhere. The capture is state shared by all tests of the
 * process, so those that expect stderr or silence stop it first, and those that start it stop it
 * again.
 */
#include "platform/base/debug_output.h"

#include <gtest/gtest.h>

#include "tests/platform/base/scoped_env.h"

namespace {

TEST(DebugOutput, GoesToStderrUnchangedWithoutCaptureWhenAsked) {
  ScopedEnv listening("ZT_DEBUGOUTPUT", "1");
  DebugOutputStopCapture();
  testing::internal::CaptureStderr();
  OutputDebugStringA("no line end");
  // A null pointer adds nothing, so the texts around it join without a gap.
  OutputDebugStringA(nullptr);
  OutputDebugStringA(" second\n");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "no line end second\n");
}

TEST(DebugOutput, IsSilentUnlessSomeoneListens) {
  DebugOutputStopCapture();
  // The cast gives the list one element type, which a bare nullptr beside literals would not; null
  // stands for the variable being unset.
  for (const char* value : {static_cast<const char*>(nullptr), "", "0"}) {
    ScopedEnv listening("ZT_DEBUGOUTPUT", value);
    testing::internal::CaptureStderr();
    OutputDebugStringA("nobody hears this\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << (value ? value : "unset");
  }
}

TEST(DebugOutput, CaptureCollectsInsteadOfStderr) {
  ScopedEnv listening("ZT_DEBUGOUTPUT", "1");
  testing::internal::CaptureStderr();
  DebugOutputStartCapture();
  OutputDebugStringA("a\n");
  OutputDebugStringA("b\n");
  EXPECT_EQ(DebugOutputTakeCaptured(), "a\nb\n");
  OutputDebugStringA("c");
  EXPECT_EQ(DebugOutputTakeCaptured(), "c") << "taking empties the capture, which stays on";
  DebugOutputStopCapture();
  OutputDebugStringA("after");
  // Only the text sent after the stop is here: a, b and c went to the capture although the
  // variable asked for stderr.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "after");
  EXPECT_EQ(DebugOutputTakeCaptured(), "");
}

}  // namespace

namespace {

TEST(DebugOutput, WideTextIsCapturedAsUtf8) {
  DebugOutputStartCapture();
  OutputDebugStringW(L"zntdrv32: Pa\u00dfwort \u20ac\n");
  OutputDebugStringW(nullptr);
  // The sharp s takes two bytes in UTF-8 and the euro sign three; the null wide text before this
  // adds nothing.
  EXPECT_EQ(DebugOutputTakeCaptured(), "zntdrv32: Pa\xc3\x9fwort \xe2\x82\xac\n");
  DebugOutputStopCapture();
}

}  // namespace
