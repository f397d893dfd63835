// Inputs made by sox and what the standard tools make of them: the wave
// conversion's tests hold its samples against these.
#ifndef ZT_TESTS_PLATFORM_AUDIO_AUDIO_TOOLS_H
#define ZT_TESTS_PLATFORM_AUDIO_AUDIO_TOOLS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/base/run_tool.h"
#include "tests/platform/base/scratch_folder.h"

namespace zttest {

inline std::vector<uint8_t> BytesOfFile(const std::string& path) {
  const std::string bytes = ReadFileBytes(path);
  return {bytes.begin(), bytes.end()};
}

// A tone of two sines (300 and 700 Hz) of the length in seconds, faded in
// and out (the resamplers' filters differ most at a hard edge), written by
// sox with the output options (rate, channels, encoding) into path.
inline bool MakeTone(const std::string& path, const std::vector<std::string>& options, double seconds = 0.5) {
  std::vector<std::string> args = {"sox", "-D", "-n"};
  args.insert(args.end(), options.begin(), options.end());
  args.insert(args.end(), {path, "synth", std::to_string(seconds), "sine", "300", "sine", "700", "gain", "-6",
                               "fade", "0.05", std::to_string(seconds), "0.05"});
  const ToolResult made = RunTool(args);
  EXPECT_EQ(made.status, 0) << made.output;
  return made.status == 0;
}

// sox's own conversion of the file to 8000 Hz mono u-law, raw, undithered.
inline std::vector<uint8_t> SoxVoice(const std::string& input, const std::string& output) {
  const ToolResult made = RunTool({"sox", "-D", input, "-t", "raw", "-r", "8000", "-c", "1", "-e", "u-law", output});
  EXPECT_EQ(made.status, 0) << made.output;
  return BytesOfFile(output);
}

// A u-law code's place on the scale from the most negative (0) to the most
// positive (254) value, so that neighbouring steps differ by one; the two
// codes of zero share a place.
inline int UlawRank(uint8_t code) {
  const int u = ~code & 0xFF;
  return (u & 0x80) ? 127 - (u & 0x7F) : 127 + (u & 0x7F);
}

}  // namespace zttest

#endif
