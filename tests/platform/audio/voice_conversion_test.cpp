// Wave files that sox writes become the server's 8000 Hz mono u-law, within
// one quantisation step of sox's own conversion; GSM decodes as the GSM
// tools decode it.
#include "platform/audio/voice_conversion.h"

#include <cstring>

#include "platform/audio/g711.h"
#include "platform/audio/wave_decode.h"
#include "tests/platform/audio/audio_tools.h"

namespace zttest {
namespace {

class VoiceConversionTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const { return files_.PathOf(name); }
  ScratchDir files_{"zt-audio"};
};

struct Input {
  const char* name;
  std::vector<std::string> options;  // sox's output options
  int inputStep;                     // the input's own quantisation step on the 16-bit scale
};

const Input kInputs[] = {
    {"pcm16-44k-stereo.wav", {"-r", "44100", "-c", "2", "-b", "16", "-e", "signed-integer"}, 1},
    {"pcm8-11k-mono.wav", {"-r", "11025", "-c", "1", "-b", "8", "-e", "unsigned-integer"}, 256},
    {"pcm16-44101-mono.wav", {"-r", "44101", "-c", "1", "-b", "16", "-e", "signed-integer"}, 1},
    {"pcm16-16k-3ch.wav", {"-r", "16000", "-c", "3", "-b", "16", "-e", "signed-integer"}, 1},
    {"alaw-8k.wav", {"-r", "8000", "-c", "1", "-e", "a-law"}, 1},
    {"ulaw-22k-stereo.wav", {"-r", "22050", "-c", "2", "-e", "u-law"}, 1},
    {"ulaw-8k.wav", {"-r", "8000", "-c", "1", "-e", "u-law"}, 1},
    {"gsm-8k.wav", {"-r", "8000", "-c", "1", "-e", "gsm-full-rate"}, 1},
};

TEST_F(VoiceConversionTest, EveryCodingBecomesUlawWithinOneStepOfSoxsConversion) {
  for (const Input& input : kInputs) {
    const std::string wav = PathOf(input.name);
    ASSERT_TRUE(MakeTone(wav, input.options)) << input.name;
    const std::vector<uint8_t> bytes = BytesOfFile(wav);
    std::vector<uint8_t> ours;
    ASSERT_EQ(zt::audio::WaveToVoice(bytes.data(), bytes.size(), &ours), zt::audio::WaveError::kNone) << input.name;
    const std::vector<uint8_t> sox = SoxVoice(wav, PathOf(std::string(input.name) + ".ul"));
    // Half a second at 8000 Hz, give or take a block of the coding.
    EXPECT_NEAR(static_cast<double>(ours.size()), 4000.0, 160.0) << input.name;
    EXPECT_NEAR(static_cast<double>(ours.size()), static_cast<double>(sox.size()), 1.0) << input.name;
    // A coarser input's own steps are as far as the two filters may differ.
    size_t off = 0;
    for (size_t i = 0; i < std::min(ours.size(), sox.size()); ++i) {
      const int linear = std::abs(zt::audio::UlawToLinear(ours[i]) - zt::audio::UlawToLinear(sox[i]));
      if (std::abs(UlawRank(ours[i]) - UlawRank(sox[i])) > 1 && linear > input.inputStep) ++off;
    }
    EXPECT_EQ(off, 0u) << input.name;
  }
}

TEST_F(VoiceConversionTest, GsmDecodesAsUntoastDecodesTheSameAudioAsARawGsmFile) {
  const std::string wav = PathOf("voice.wav"), raw = PathOf("voice.gsm");
  ASSERT_TRUE(MakeTone(wav, {"-r", "8000", "-c", "1", "-e", "gsm-full-rate"}, 1.0));
  ASSERT_TRUE(MakeTone(raw, {"-r", "8000", "-c", "1"}, 1.0));
  const ToolResult untoasted = RunTool({"untoast", "-l", "-c", raw}, ProcessErrors::kDiscard);
  ASSERT_EQ(untoasted.status, 0);
  std::vector<int16_t> theirs(untoasted.output.size() / 2);
  std::memcpy(theirs.data(), untoasted.output.data(), theirs.size() * 2);

  const std::vector<uint8_t> bytes = BytesOfFile(wav);
  zt::audio::WaveFile parsed;
  ASSERT_EQ(zt::audio::ParseWave(bytes.data(), bytes.size(), &parsed), zt::audio::WaveError::kNone);
  EXPECT_EQ(parsed.format.tag, zt::audio::kWaveGsm610);
  std::vector<int16_t> ours;
  ASSERT_EQ(zt::audio::DecodeWave(parsed, &ours), zt::audio::WaveError::kNone);
  ASSERT_GE(ours.size(), 8000u);
  // The wave file's blocks hold two frames, the raw file's one: a last odd
  // frame only the raw file carries.
  ASSERT_GE(theirs.size(), ours.size());
  theirs.resize(ours.size());
  EXPECT_EQ(ours, theirs);
}

}  // namespace
}  // namespace zttest
